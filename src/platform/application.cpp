// The application object: every handler and tick under the default error handler.
#include "platform/application.h"

#include <exception>

namespace platform {

void TApplication::Guard(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        // The default handler: tell the player, drop the rest of this handler, go on.
        system_.MessageBox(e.what());
    }
}

void TApplication::Create() {
    timer_.OnTimer = [this](int lagCount) { Guard([&] { form_.MDXTimerTimer(lagCount); }); };
    Guard([&] { form_.FormCreate(); });
    timer_.Start(system_.Milliseconds());
}

void TApplication::Activate(bool active) {
    if (active == active_) return;
    active_ = active;
    input_.SetActive(active);
    if (active) {
        timer_.Start(system_.Milliseconds());
    } else {
        timer_.Stop();
    }
}

bool TApplication::Idle() {
    if (!active_) return false;
    return timer_.Poll(system_.Milliseconds());
}

bool TApplication::CloseRequest() {
    bool canClose = true;
    Guard([&] { form_.FormCloseQuery(canClose); });
    return canClose;
}

} // namespace platform

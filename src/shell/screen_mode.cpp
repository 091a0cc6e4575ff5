// Window or full screen.
#include "shell/screen_mode.h"

#include "records/game_options.h"
#include "services/main_form.h"

namespace shell {

void ApplyScreenMode() {
    if (records::GameOptions.FullScreen) {
        SetFullScreenMode();
    } else {
        SetWindowedMode();
    }
}

// The display keeps the window's placement across the switch and restores it.
void SetFullScreenMode() {
    MForm->MDXDraw.Finalize();
    MForm->MDXDraw.Initialize(true);
}

void SetWindowedMode() {
    MForm->MDXDraw.Finalize();
    MForm->MDXDraw.Initialize(false);
}

} // namespace shell

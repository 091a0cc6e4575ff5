// The mouse cursor shown or hidden.
#include "services/mouse_cursor.h"

#include "services/main_form.h"

namespace shell {

void ShowMouseCursor() {
    platform::ISystem& system = *MForm->Backend().System;
    while (system.ShowCursor(true) <= 0) {}
}

void HideMouseCursor() {
    platform::ISystem& system = *MForm->Backend().System;
    while (system.ShowCursor(false) >= 0) {}
}

} // namespace shell

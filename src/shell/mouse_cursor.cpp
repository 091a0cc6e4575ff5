// The mouse cursor shown or hidden.
#include "shell/mouse_cursor.h"

#include "shell/main_form.h"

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

// The mouse cursor shown or hidden, whatever the display count was.
#pragma once

namespace shell {

// Leave the mouse cursor shown or hidden, whatever the display count was.
void ShowMouseCursor();
void HideMouseCursor();

} // namespace shell

// Window or full screen, as the options say.
#pragma once

namespace shell {

// Puts the display into the mode GameOptions.FullScreen names.
void ApplyScreenMode();
void SetFullScreenMode();
void SetWindowedMode();

} // namespace shell

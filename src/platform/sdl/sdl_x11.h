// What the loop needs to know of the X server behind a window.
#pragma once

struct SDL_Window;

namespace platform::sdl {

// The descriptor of the X server connection a window lives on, or -1 where it is not on
// X11. Kept apart: Xlib's headers define names (KeyPress, ...) that clash with ours.
int XConnectionOf(SDL_Window* window);

} // namespace platform::sdl

// What the game needs to know of the X server behind its window.
#pragma once

struct SDL_Window;

namespace platform::sdl {

// Kept apart: Xlib's headers define names (KeyPress, ...) that clash with ours. Where the
// window is not on X11 each of these says so and does nothing.

// The descriptor of the X server connection a window lives on, or -1.
int XConnectionOf(SDL_Window* window);

// The size of the X window itself, which is not always what SDL believes: a full screen
// that nobody carried out leaves SDL with the desktop's size. False where it cannot tell.
bool XWindowSize(SDL_Window* window, int& width, int& height);

// Full screen is a request to the window manager; with none running nobody answers it, so
// the window is moved over the given screen area itself. Nothing happens under a window
// manager, which does this better.
void CoverScreenWithoutWindowManager(SDL_Window* window, int x, int y, int width, int height);

} // namespace platform::sdl

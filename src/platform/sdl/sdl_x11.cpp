// The X server behind the game's window: its connection, its real size, full screen alone.
#include "platform/sdl/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace platform::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

bool X11Of(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The window a window manager names in its check property on w, or None.
Window CheckWindowOf(Display* display, Window w) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return named;
}

// A window manager marks the root with a window of its own that names itself; the mark of
// one that has ended names a window that is gone, or no longer itself.
bool WindowManagerRuns(Display* display, Window root) {
    const Window wm = CheckWindowOf(display, root);
    if (wm == None) return false;
    XSync(display, False);
    // A window that is gone is an error reply, expected here: not the end of the game.
    auto previous = XSetErrorHandler(IgnoreError);
    const Window self = CheckWindowOf(display, wm);
    XSync(display, False);
    XSetErrorHandler(previous);
    return self == wm;
}

} // namespace

int XConnectionOf(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    return X11Of(window, display, xwindow) ? ConnectionNumber(display) : -1;
}

bool XWindowSize(SDL_Window* window, int& width, int& height) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Of(window, display, xwindow)) return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

void CoverScreenWithoutWindowManager(SDL_Window* window, int x, int y, int width, int height) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Of(window, display, xwindow) || width <= 0 || height <= 0) return;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return;
    if (WindowManagerRuns(display, attributes.root)) return;
    XMoveResizeWindow(display, xwindow, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XRaiseWindow(display, xwindow);
    XFlush(display);
}

#else

int XConnectionOf(SDL_Window*) { return -1; }
bool XWindowSize(SDL_Window*, int&, int&) { return false; }
void CoverScreenWithoutWindowManager(SDL_Window*, int, int, int, int) {}

#endif

} // namespace platform::sdl

// Where the 800x600 picture lies in a window of any size.
#include "platform/sdl/sdl_letterbox.h"

#include "platform/surface.h"

namespace platform::sdl {

TRect LetterboxOf(int width, int height) {
    TRect r;
    if (width <= 0 || height <= 0) return r;
    const long long w = width, h = height;
    if (w * SurfaceHeight > h * SurfaceWidth) {
        // Wider than 4:3: full height, bars left and right.
        r.H = height;
        r.W = static_cast<int>(h * SurfaceWidth / SurfaceHeight);
        r.X = (width - r.W) / 2;
    } else {
        // Narrower (or exactly 4:3): full width, bars above and below.
        r.W = width;
        r.H = static_cast<int>(w * SurfaceHeight / SurfaceWidth);
        r.Y = (height - r.H) / 2;
    }
    return r;
}

TSize VisibleArea(TSize surface, TSize window) {
    // The surface beyond the window is never shown; a window beyond the surface shows
    // nothing of ours there.
    if (window.W > 0 && window.W < surface.W) surface.W = window.W;
    if (window.H > 0 && window.H < surface.H) surface.H = window.H;
    return surface;
}

bool WindowToSurface(int windowWidth, int windowHeight, int wx, int wy, int& sx, int& sy) {
    const TRect r = LetterboxOf(windowWidth, windowHeight);
    if (r.W <= 0 || r.H <= 0) return false;
    if (wx < r.X || wy < r.Y || wx >= r.X + r.W || wy >= r.Y + r.H) return false;
    // Nearest sampling: window pixel p shows surface pixel floor(p * 800 / W).
    sx = static_cast<int>(static_cast<long long>(wx - r.X) * SurfaceWidth / r.W);
    sy = static_cast<int>(static_cast<long long>(wy - r.Y) * SurfaceHeight / r.H);
    if (sx >= SurfaceWidth) sx = SurfaceWidth - 1;
    if (sy >= SurfaceHeight) sy = SurfaceHeight - 1;
    return true;
}

} // namespace platform::sdl

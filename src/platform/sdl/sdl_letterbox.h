// Where the 800x600 picture lies in a window of any size, and window points mapped back.
#pragma once

// Where the 800x600 picture lies in a window of another size: scaled by the same factor
// both ways and centred, with black bars filling the rest.
namespace platform::sdl {

struct TRect {
    int X = 0, Y = 0, W = 0, H = 0;
};

struct TSize {
    int W = 0, H = 0;
};

// The part of a window's surface that is on the screen, when the window the system really
// made has the size window (zero: not known).
TSize VisibleArea(TSize surface, TSize window);

// The picture's rectangle in an area of width x height pixels (all zero for an empty area).
TRect LetterboxOf(int width, int height);

// Maps a point of the window (window pixels) to surface pixels. False when the point is on
// a bar or outside the window; then sx and sy are left alone.
bool WindowToSurface(int windowWidth, int windowHeight, int wx, int wy, int& sx, int& sy);

} // namespace platform::sdl

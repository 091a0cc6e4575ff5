// Rectangles of pixels, and the RGB565 rows that drawing writes into.
#pragma once
#include <cstdint>

namespace platform {

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // right and bottom exclusive
};

// The pixels of a surface, Width to a row, Height rows: what a drawing call writes.
struct TPixelRows {
    uint16_t* Pixels = nullptr;
    int Width = 0, Height = 0;
    TRect Whole() const { return TRect{0, 0, Width, Height}; }
};

} // namespace platform

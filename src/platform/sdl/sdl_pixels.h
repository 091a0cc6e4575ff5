// Rows of the RGB565 back buffer in the window's own pixel format, at any width.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::sdl {

// Where the 8-bit channels lie in a 32-bit window pixel.
struct TPixelLayout {
    int RedShift = 16, GreenShift = 8, BlueShift = 0;
    uint32_t Fixed = 0; // set in every pixel: an alpha channel shows opaque
};

// Each channel widened to 8 bits as SDL does it: the top bits repeated into the bottom.
void ConvertRow(const uint16_t* src, int count, uint32_t* dst, const TPixelLayout& layout);

// The source column each of width output columns shows with nearest sampling, as the
// mouse mapping counts it: column p shows floor(p * sourceWidth / width).
std::vector<int> NearestColumns(int sourceWidth, int width);

// One row scaled through the columns of NearestColumns.
void ScaleRow(const uint16_t* src, const std::vector<int>& columns, uint16_t* dst);

} // namespace platform::sdl

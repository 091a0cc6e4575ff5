// Rows of the RGB565 back buffer in the window's own pixel format, at any width.
#pragma once
#include <cstddef>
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

// How many pixels at a time the pixel loops take: sixteen where the processor has AVX2,
// eight with SSE2, else one. The widest the processor has is the default; tests pick the
// narrower ways, which other machines take.
enum class TPixelLoop { OneAtATime, Sse2, Avx2 };
TPixelLoop WidestPixelLoop();

// A rectangle of the frame, the same rectangle of the copy of the frame on the screen, and
// where it lies in a window surface of 32-bit pixels.
struct TRowsToUpdate {
    const uint16_t* Frame = nullptr; // the rectangle's first pixel
    uint16_t* Shown = nullptr;       // the same pixel of the copy on the screen
    size_t Stride = 0;               // pixels from a row of either to the next
    uint8_t* Window = nullptr;       // the same pixel of the window surface
    size_t Pitch = 0;                // bytes from a row of it to the next
    int Width = 0, Height = 0;
};

// Brings the copy and the window up to the frame where they differ, in one pass, many
// pixels at a time: a block that differs anywhere is copied and converted whole, a block
// that is the same is left alone, its window pixels being right already. first and last
// are the first and last row (from 0) where something changed; last < first if none did.
void UpdateRows(const TRowsToUpdate& rows, const TPixelLayout& layout, int& first, int& last,
                TPixelLoop loop = WidestPixelLoop());

// The source column each of width output columns shows with nearest sampling, as the
// mouse mapping counts it: column p shows floor(p * sourceWidth / width).
std::vector<int> NearestColumns(int sourceWidth, int width);

// One row scaled through the columns of NearestColumns.
void ScaleRow(const uint16_t* src, const std::vector<int>& columns, uint16_t* dst);

} // namespace platform::sdl

// PNG payloads of the picture lists, decoded to RGB and encoded from it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// No picture of the game comes near this on a side; a PNG claiming more is refused before any
// memory is taken for its pixels.
constexpr uint32_t MaxPictureSide = 4096;

// 8-bit RGB picture, row by row, 3 bytes a pixel.
struct TRgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
};

// Decodes a PNG held in memory into 8-bit RGB (alpha dropped). Throws EError on bad data and
// on a picture larger than MaxPictureSide on either side.
TRgbImage DecodePng(const std::vector<uint8_t>& png);
// Encodes 8-bit RGB as PNG; the output is the same for the same input.
std::vector<uint8_t> EncodePng(const TRgbImage& image);
// Same, 8-bit RGBA (4 bytes a pixel), used only for review sheets.
std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba);

} // namespace platform

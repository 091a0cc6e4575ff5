#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// 8-bit RGB picture, row by row, 3 bytes a pixel.
struct TRgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
};

// Decodes a PNG held in memory into 8-bit RGB (alpha dropped). Throws EError on bad data.
TRgbImage DecodePng(const std::vector<uint8_t>& png);
// Encodes 8-bit RGB as PNG; the output is the same for the same input.
std::vector<uint8_t> EncodePng(const TRgbImage& image);
// Same, 8-bit RGBA (4 bytes a pixel), used only for review sheets.
std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba);

} // namespace platform

// A review sheet: every picture on a checkerboard (so the colour key shows as see-through)
// with its name, pattern size and count written above it.
#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

#include "made_picture.h"
#include "palette.h"
#include "picture_kit.h"
#include "text_ink.h"

namespace makedata {

namespace {

constexpr int SheetWidth = 1800;
constexpr int Gap = 12;
constexpr int LabelHeight = 18;

// Top left corner of a cell; the label takes the first LabelHeight rows and the picture starts
// below them.
struct TPlace {
    int X, Y;
};

// A pattern size of 0 stands for the whole image. A 19 by 26 pattern with count 4 reads "19x26 x4"
// after the name.
std::string LabelOf(const TMadePicture& p) {
    return p.Name + "  " +
           std::to_string(p.PatternWidth ? p.PatternWidth : uint32_t(p.Image.Width)) + "x" +
           std::to_string(p.PatternHeight ? p.PatternHeight : uint32_t(p.Image.Height)) + " x" +
           std::to_string(p.PatternCount);
}

} // namespace

// Works in two passes, because the sheet's height is known only once every picture has its place.
// The places keep the order of the pictures, so the same index serves both lists.
void WriteContactSheet(const std::string& path, const std::vector<TMadePicture>& pictures) {
    // Shelf packing, left to right; very wide pictures (the fonts) get a row of their own.
    std::vector<TPlace> places;
    int x = Gap, y = Gap, rowHeight = 0;
    for (const TMadePicture& p : pictures) {
        // A cell is at least as wide as its label, so that long names over narrow pictures do not
        // run into the next cell.
        const int w = std::max(p.Image.Width, LabelWidth(LabelOf(p), 12) + 6),
                  h = p.Image.Height + LabelHeight;
        // The test x > Gap stops a picture wider than the sheet from leaving an empty row before
        // it; what hangs over the right edge is dropped by Put.
        if (x + w + Gap > SheetWidth && x > Gap) {
            x = Gap;
            y += rowHeight + Gap;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += w + Gap;
        rowHeight = std::max(rowHeight, h);
    }
    // The last row was never added to y in the loop. An empty list still gives a sheet 24 pixels
    // high.
    const int height = y + rowHeight + Gap;
    TCanvas sheet(SheetWidth, height, TColour{0x30, 0x30, 0x38});
    for (size_t k = 0; k < pictures.size(); ++k) {
        const TMadePicture& p = pictures[k];
        const TPlace at = places[k];
        const std::string label = LabelOf(p);
        DrawLabel(sheet, label, 12, at.X, at.Y + 3, EAlign::Left, pal::White, pal::White,
                  pal::Black, 0);
        // The key is packed with red in bits 16 to 23, green in 8 to 15 and blue in the lowest
        // byte.
        const TColour key{uint8_t(p.ColourKey >> 16), uint8_t(p.ColourKey >> 8),
                          uint8_t(p.ColourKey)};
        // Falling back to the image width also keeps the remainder i % fw below away from zero.
        const int fw = p.PatternWidth ? int(p.PatternWidth) : p.Image.Width;
        for (int j = 0; j < p.Image.Height; ++j)
            for (int i = 0; i < p.Image.Width; ++i) {
                const size_t s = (size_t(j) * p.Image.Width + i) * 3;
                TColour c{p.Image.Pixels[s], p.Image.Pixels[s + 1], p.Image.Pixels[s + 2]};
                // The key test comes first, so boundary dashes appear only on painted pixels, two
                // rows out of every four.
                if (c == key)
                    c = ((i / 6 + j / 6) % 2) ? TColour{0x9A, 0x9A, 0xA4}
                                              : TColour{0xC4, 0xC4, 0xCC};
                else if (i % fw == 0 && fw < p.Image.Width && (j % 4) < 2)
                    c = TColour{0x00, 0xC0, 0xFF}; // pattern boundaries
                sheet.Put(at.X + i, at.Y + LabelHeight + j, c);
            }
    }
    // Alpha is 255 throughout, since see-through areas are already drawn as checks.
    std::vector<uint8_t> rgba(size_t(SheetWidth) * height * 4);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < SheetWidth; ++i) {
            const TColour c = sheet.Get(i, j);
            const size_t d = (size_t(j) * SheetWidth + i) * 4;
            rgba[d] = c.R;
            rgba[d + 1] = c.G;
            rgba[d + 2] = c.B;
            rgba[d + 3] = 255;
        }
    const std::vector<uint8_t> png = platform::EncodePngRgba(SheetWidth, height, rgba);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // A failed open leaves the stream in a failed state too, so this one test covers both opening
    // and writing.
    if (!file) throw std::runtime_error("cannot write " + path);
}

} // namespace makedata

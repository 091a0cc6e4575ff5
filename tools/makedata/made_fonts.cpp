// The four bitmap fonts: 44 glyphs "/" to "Z" side by side, cut from DejaVu Sans Bold and
// placed so that each glyph ends on the column the text routine expects.
#include <algorithm>
#include <string>

#include "glyph_columns.h"
#include "palette.h"
#include "picture_kit.h"
#include "text_ink.h"

namespace makedata {

namespace {

struct TFontStyle {
    const char* Name;
    int FrameWidth;
    int FrameHeight;
    int PixelSize;
    int LeftMargin; // columns kept free at the frame's left edge, the same for every glyph
    const std::array<int, GlyphCount>* Widths;
    TColour Top, Bottom, Outline;
};

// The margin is the gap between two letters: the pen steps by the full width for the small
// and medium fonts, and two pixels short of it for the big one, whose first two columns
// therefore lie under the letter before. The small font's HUD digits get a little more air.
const TFontStyle FontStyles[] = {
    {"Font_small", SmallFrameWidth, 20, 17, 2, &SmallGlyphWidths, pal::White, pal::Cream, pal::Ink},
    {"Font_medium_inactive", SmallFrameWidth, 22, 20, 1, &SmallGlyphWidths, pal::TextDim,
     Shade(pal::TextDim, 0.7), pal::Ink},
    {"Font_medium_active", SmallFrameWidth, 22, 20, 1, &SmallGlyphWidths, pal::FlameYellow,
     pal::FlameOrange, pal::Ink},
    {"Font_big", BigFrameWidth, 30, 27, 3, &BigGlyphWidths, pal::FlameWhite, pal::FlameOrange,
     pal::Ink},
};

// "@" only ever stands for an apostrophe in the game's texts ("TO WORLD@S").
std::string CharacterOfGlyph(int index) {
    return index == 17 ? std::string("\u2019") : std::string(1, char(47 + index));
}

TCanvas DrawGlyph(const TFontStyle& style, int index) {
    TCanvas frame(style.FrameWidth, style.FrameHeight, pal::Key);
    const int width = (*style.Widths)[index];
    // Every glyph is fitted to the same free space on its left, so the gap to the glyph
    // before it is the same everywhere: its ink spans from the margin to the box end.
    const int room = width - style.LeftMargin - 2; // ink columns left once the outline is added
    // A mark far narrower than its box (the apostrophe) is cut from a larger size first,
    // so that widening it keeps its shape instead of flattening it into a dash.
    int size = style.PixelSize;
    TInkMask ink = RenderInk(CharacterOfGlyph(index), size);
    TInkBounds b = BoundsOf(ink);
    while (2 * (b.Right - b.Left + 1) < room) {
        size += 2;
        ink = RenderInk(CharacterOfGlyph(index), size);
        b = BoundsOf(ink);
    }
    const int inkWidth = b.Right - b.Left + 1;
    if (inkWidth != room) {
        TInkMask cropped;
        cropped.Width = inkWidth;
        cropped.Height = ink.Height;
        cropped.On.assign(size_t(inkWidth) * ink.Height, 0);
        for (int y = 0; y < ink.Height; ++y)
            for (int x = 0; x < inkWidth; ++x)
                cropped.On[size_t(y) * inkWidth + x] = ink.At(b.Left + x, y);
        ink = SquashToWidth(cropped, room);
        b = BoundsOf(ink);
    }
    // Rightmost ink one column short of the box end: the outline lands on the last column.
    const int x = (width - 2) - b.Right;
    const int capTop = CapTopRow(style.PixelSize), base = BaselineRow(style.PixelSize);
    // A mark cut from a larger size starts at the capitals' top, in their colours.
    const int top = size == style.PixelSize ? capTop : b.Top;
    DrawInk(frame, ink, x, 1 - top, style.Top, style.Bottom, top, top + base - capTop,
            style.Outline, 1);
    // Nothing may stand right of the box; a clipped outline would move the edge.
    for (int yy = 0; yy < frame.Height(); ++yy)
        for (int xx = width; xx < frame.Width(); ++xx) frame.Put(xx, yy, pal::Key);
    return frame;
}

} // namespace

void AddFontPictures(std::vector<TMadePicture>& out) {
    for (const TFontStyle& style : FontStyles) {
        std::vector<TCanvas> glyphs;
        glyphs.reserve(GlyphCount);
        for (int i = 0; i < GlyphCount; ++i) glyphs.push_back(DrawGlyph(style, i));
        out.push_back(PictureOfFrames(style.Name, glyphs));
    }
}

} // namespace makedata

#pragma once
#include <array>

// The game's text routine advances its pen by fixed glyph widths, so every glyph of the
// bitmap fonts has to end exactly where these widths say: the glyph of index i (character
// code 47 + i, "/" to "Z") has its rightmost pixel at frame * i + width - 1.
namespace makedata {

constexpr int GlyphCount = 44;
constexpr int SmallFrameWidth = 24; // small and both medium fonts
constexpr int BigFrameWidth = 40;

//                                          /   0   1   2   3   4   5   6   7   8   9   :  ;   <   =
//                                          >   ?   @
constexpr std::array<int, GlyphCount> SmallGlyphWidths{
    11, 13, 11, 14, 13, 14, 14, 13, 14, 13, 13, 8, 7, 15, 15, 15, 14, 14,
    //  A   B   C   D   E   F   G   H  I   J   K   L   M   N   O   P   Q   R   S   T   U   V   W   X
    //  Y   Z
    17, 16, 16, 16, 15, 14, 17, 15, 8, 13, 17, 14, 19, 15, 17, 15, 18, 16, 15, 15, 16, 17, 22, 16,
    17, 15};

constexpr std::array<int, GlyphCount> BigGlyphWidths{
    11, 16, 13, 17, 16, 18, 17, 17, 17, 16, 16, 9,  8,  18, 18, 18, 18, 12, 21, 20, 21, 20,
    19, 18, 22, 20, 8,  16, 21, 17, 23, 19, 22, 19, 23, 21, 18, 19, 20, 22, 29, 20, 21, 19};

constexpr int GlyphRightColumn(int frameWidth, const std::array<int, GlyphCount>& widths,
                               int index) {
    return frameWidth * index + widths[index] - 1;
}

} // namespace makedata

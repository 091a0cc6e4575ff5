// Text in the game's four bitmap fonts.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace shell {

constexpr int GlyphCount = 44; // "/" to "Z"

// The four fonts, by their style number.
enum TFontStyle : uint8_t { fsSmall = 0, fsMediumInactive = 1, fsMediumActive = 2, fsBig = 3 };

extern uint8_t& FontStyle; // a TFontStyle
extern std::string& FontImageName;
extern int32_t& LastCharX;     // pen X after the last character drawn
extern int32_t& LastCharIndex; // its code minus 46; -14 for a space

// Stored as each glyph's rightmost pixel in the font picture; advances after InitFontWidths.
using TGlyphTable = std::array<int32_t, GlyphCount>;
extern TGlyphTable& SmallGlyphAdvances;
extern TGlyphTable& MediumGlyphAdvances;
extern TGlyphTable& BigGlyphAdvances;

void SetFontStyle(uint8_t style);
void DrawFontText(const std::string& text, int32_t x, int32_t y);
void InitFontWidths();
int32_t ExtraDigits(int32_t n);

// Puts TextCursor under the end of the last text drawn (in the big font), never left
// of minX and at minX for an empty text.
void PlaceTextCursor(double minX, const std::string& text);

void ResetFontGlobals();

} // namespace shell

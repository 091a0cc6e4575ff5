// Text in the bitmap fonts: glyph advances, drawing and the cursor's place.
#include "services/font_text.h"

#include <cmath>

#include "services/captions.h"
#include "services/main_form.h"

namespace shell {

namespace {

// Rightmost pixel of each glyph inside its font picture: 24 px frames for the small and
// medium fonts (one table for both), 40 px frames for the big one.
constexpr TGlyphTable StoredMediumEdges = {10,  36,  58,  85,  108, 133, 157, 180, 205, 228,  252,
                                           271, 294, 326, 350, 374, 397, 421, 448, 471, 495,  519,
                                           542, 565, 592, 614, 631, 660, 688, 709, 738, 758,  784,
                                           806, 833, 855, 878, 902, 927, 952, 981, 999, 1024, 1046};
constexpr TGlyphTable StoredBigEdges = {
    10,   55,   92,   136,  175,  217,  256,  296,  336,  375,  415,  448,  487,  537,  577,
    617,  657,  691,  740,  779,  820,  859,  898,  937,  981,  1019, 1047, 1095, 1140, 1176,
    1222, 1258, 1301, 1338, 1382, 1420, 1457, 1498, 1539, 1581, 1628, 1659, 1700, 1738};

constexpr const char* FontImageNames[fsBig + 1] = {"Font_small", "Font_medium_inactive",
                                                   "Font_medium_active", "Font_big"};
constexpr int MediumFrame = 24, BigFrame = 40;

// The pen moves by this part of the frame width for a space.
constexpr long double SpaceShare = 0.2L;
// The big font's glyphs sit this part of the frame width closer together.
constexpr long double BigTightening = 0.05L;

struct TFontState {
    uint8_t FontStyle = 0;
    std::string FontImageName;
    int32_t LastCharX = 0;
    int32_t LastCharIndex = 0;
    TGlyphTable SmallGlyphAdvances = StoredMediumEdges;
    TGlyphTable MediumGlyphAdvances = StoredMediumEdges;
    TGlyphTable BigGlyphAdvances = StoredBigEdges;
};

TFontState State;

int32_t Truncate(long double v) { return static_cast<int32_t>(std::trunc(v)); }

const TGlyphTable& AdvancesOf(uint8_t style) {
    switch (style) {
    case fsSmall: return SmallGlyphAdvances;
    case fsBig: return BigGlyphAdvances;
    default: return MediumGlyphAdvances;
    }
}

} // namespace

uint8_t& FontStyle = State.FontStyle;
std::string& FontImageName = State.FontImageName;
int32_t& LastCharX = State.LastCharX;
int32_t& LastCharIndex = State.LastCharIndex;
TGlyphTable& SmallGlyphAdvances = State.SmallGlyphAdvances;
TGlyphTable& MediumGlyphAdvances = State.MediumGlyphAdvances;
TGlyphTable& BigGlyphAdvances = State.BigGlyphAdvances;

void ResetFontGlobals() { State = TFontState{}; }

void SetFontStyle(uint8_t style) {
    if (style <= fsBig) FontImageName = FontImageNames[style];
    FontStyle = style;
}

void InitFontWidths() {
    for (int i = 0; i < GlyphCount; ++i) {
        SmallGlyphAdvances[i] = SmallGlyphAdvances[i] - MediumFrame * i + 1;
        MediumGlyphAdvances[i] = MediumGlyphAdvances[i] - MediumFrame * i + 1;
        BigGlyphAdvances[i] = BigGlyphAdvances[i] - BigFrame * i + 1;
    }
}

void DrawFontText(const std::string& text, int32_t x, int32_t y) {
    const platform::TPictureCollectionItem& font = MForm->MDXImageList.FindImage(FontImageName);
    const int w = font.PatternWidth();
    const long double k = FontStyle == fsBig ? -BigTightening * w : 0.0L;
    const TGlyphTable& advances = AdvancesOf(FontStyle);
    platform::TSurface& surface = MForm->MDXDraw.Surface();

    int32_t pen = x;
    for (char ch : text) {
        const int code = static_cast<unsigned char>(ch);
        if (code == 0) break;
        const int glyph = code - 47;
        if (glyph >= 0 && glyph < GlyphCount) {
            font.DrawPattern(surface, pen, y, glyph);
            pen = Truncate(pen + advances[glyph] + k);
        } else {
            // A space, or a character no font holds (only an edited save file brings
            // one): nothing is drawn and the pen moves by a space's gap.
            pen = Truncate(pen + SpaceShare * w);
        }
        LastCharX = pen;
        LastCharIndex = code - 46;
    }
}

int32_t ExtraDigits(int32_t n) {
    int32_t digits = 0;
    for (int32_t bound : {10, 100, 1000, 10000, 100000}) {
        if (n >= bound) ++digits;
    }
    return digits;
}

void PlaceTextCursor(double minX, const std::string& text) {
    // After a space (or a character without a glyph) the cursor measures a space's gap.
    int32_t a;
    if (LastCharIndex >= 1 && LastCharIndex <= GlyphCount) {
        a = BigGlyphAdvances[LastCharIndex - 1];
    } else {
        a = Truncate(SpaceShare *
                     MForm->MDXImageList.FindImage(FontImageNames[fsBig]).PatternWidth());
    }
    const double x = (LastCharX + 2) - a - (TextCursor->Width - a) / 2.0;
    TextCursor->X = (x >= minX && !text.empty()) ? x : minX;
}

} // namespace shell

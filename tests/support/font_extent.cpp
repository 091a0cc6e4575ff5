// Text extents measured with the game's own text routine.
#include "support/font_extent.h"

#include <algorithm>

#include "services/font_text.h"
#include "services/main_form.h"

namespace testsupport {

namespace {}

int32_t BigTextInkEnd(const std::string& text, int32_t x) {
    shell::SetFontStyle(shell::fsBig);
    int32_t pen = x, end = x;
    for (char c : text) {
        // One character at a time: the routine moves its pen the same way within a text.
        const int glyph = static_cast<unsigned char>(c) - 47;
        if (glyph >= 0 && glyph < shell::GlyphCount)
            end = std::max(end, pen + shell::BigGlyphAdvances[glyph]);
        shell::DrawFontText(std::string(1, c), pen, 0);
        pen = shell::LastCharX;
    }
    shell::MForm->MDXDraw.ClearBackBuffer();
    return end;
}

int32_t FarthestTypedInkEnd(int32_t limit) {
    int32_t widest = 0;
    for (char c = 'A'; c <= 'Z'; ++c) widest = std::max(widest, shell::BigGlyphAdvances[c - 47]);
    return limit - 1 + widest;
}

} // namespace testsupport

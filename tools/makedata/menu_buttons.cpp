/*
 * Paints a button plate as nested rounded rectangles, ink outside, then a rim, then a gradient
 * body, and finishes with the glint, the label and, when lit, a star at each end. The body is
 * built on its own key-filled canvas, so that blitting it with the key as transparent keeps the
 * rim visible at the rounded corners.
 */
#include "menu_buttons.h"

#include "motifs.h"
#include "palette.h"
#include "text_ink.h"

namespace makedata {

TCanvas DrawMenuButton(int w, int h, const std::string& label, bool lit) {
    TCanvas c(w, h, pal::Key);
    const int r = h / 2 - 2;
    c.FillRoundRect(0, 0, w, h, r, pal::Ink);
    c.FillRoundRect(2, 2, w - 4, h - 4, r - 1, lit ? pal::FlameYellow : pal::PanelLight);
    TCanvas body(w - 8, h - 8, pal::Key);
    body.FillRoundRect(0, 0, w - 8, h - 8, r - 3, pal::Panel);
    if (lit)
        body.GradientOver(0, 0, w - 8, h - 8, pal::Key, pal::FlameOrange, pal::Ember);
    else
        body.GradientOver(0, 0, w - 8, h - 8, pal::Key, pal::PanelLight, pal::PanelDeep);
    c.Blit(body, 4, 4, pal::Key);
    // A glint along the top edge.
    c.FillRect(r, 5, w - 2 * r, 2, lit ? pal::FlameYellow : pal::PanelRim);
    const int size = h >= 44 ? 21 : 19;
    // For h = 44 the size is 21, capHeight is 1533 / 100 = 15 and capY is 14.
    const int capHeight = size * 73 / 100;
    const int capY = (h - capHeight) / 2;
    if (lit)
        DrawLabel(c, label, size, w / 2, capY, EAlign::Centre, pal::White, pal::FlameWhite,
                  pal::Ink, 2);
    else
        DrawLabel(c, label, size, w / 2, capY, EAlign::Centre, pal::TextDim,
                  Shade(pal::TextDim, 0.75), pal::Ink, 2);
    if (lit) {
        DrawStar(c, 16, h / 2.0, 7, 3, pal::FlameYellow);
        DrawStar(c, w - 17, h / 2.0, 7, 3, pal::FlameYellow);
    }
    return c;
}

} // namespace makedata

/*
 * Draws recurring shapes straight onto the caller's canvas. Panel, flame and jet stack shrinking
 * shapes from the outside in, so later fills cover the middle of earlier ones. The titled panel
 * adds a label and two flames to the plain panel, and the lit bomb borrows the star for its spark.
 * Animation enters as a phase that goes through sines of whole turns, so phases 0 and 1 give the
 * same picture.
 */
#include "motifs.h"

#include <algorithm>
#include <cmath>

#include "palette.h"
#include "text_ink.h"

namespace makedata {

namespace {
constexpr double Pi = 3.14159265358979;
}

// The insets of 2, 4 and 5 pixels leave the ink, rim and bevel showing as thin rings. Width and
// height must exceed 10 for the body to have an area.
void DrawPanel(TCanvas& c, int x, int y, int w, int h, int r) {
    c.FillRoundRect(x, y, w, h, r, pal::Ink);
    c.FillRoundRect(x + 2, y + 2, w - 4, h - 4, r - 1, pal::PanelRim);
    c.FillRoundRect(x + 4, y + 4, w - 8, h - 8, r - 2, pal::Ink);
    // Inner body: a gentle top-to-bottom darkening.
    TCanvas body(w - 10, h - 10, pal::Key);
    // The radius shrinks with the inset to keep the corners roughly parallel, and the floor of 1
    // keeps it positive when r is 3 or less.
    body.FillRoundRect(0, 0, w - 10, h - 10, std::max(1, r - 3), pal::Panel);
    body.GradientOver(0, 0, w - 10, h - 10, pal::Key, pal::PanelLight, pal::PanelDeep);
    c.Blit(body, x + 5, y + 5, pal::Key);
}

void DrawTitledPanel(TCanvas& c, int x, int y, int w, int h, const std::string& title) {
    DrawPanel(c, x, y, w, h, 18);
    c.FillRect(x + 24, y + 56, w - 48, 3, pal::PanelRim);
    c.FillRect(x + 24, y + 59, w - 48, 1, pal::Ink);
    DrawLabel(c, title, 34, x + w / 2, y + 14, EAlign::Centre, pal::FlameWhite, pal::FlameOrange,
              pal::Ink, 3);
    // A flame at each end of the title band, the house mark.
    DrawFlame(c, x + 40, y + 50, 18, 32, 0.2);
    // Phases 0.2 and 0.7 lie half a turn apart, so the tips lean about 3.8 pixels in opposite
    // directions, towards each other.
    DrawFlame(c, x + w - 40, y + 50, 18, 32, 0.7);
}

void DrawFlame(TCanvas& c, double cx, double baseY, double w, double h, double phase) {
    // The sway is at most 22 percent of the width. The layers share it unscaled, so the inner tips
    // move as far as the outer one and the layers lean together.
    const double sway = std::sin(phase * 2 * Pi) * w * 0.22;
    auto layer = [&](double scale, TColour colour) {
        const double lw = w * scale, lh = h * scale;
        std::vector<TPoint> pts;
        // A teardrop: round bottom, tip swaying at the top.
        for (int k = 0; k <= 24; ++k) {
            const double a = Pi * k / 24.0; // lower half circle, right to left
            // With y growing downwards the sine pushes the arc down, and at its middle y is
            // exactly baseY, so the layers rest on the same point whatever their scale.
            pts.push_back({cx + std::cos(a) * lw / 2, baseY - lw / 2 + std::sin(a) * lw / 2});
        }
        pts.push_back({cx - lw / 2, baseY - lw / 2});
        pts.push_back({cx - lw * 0.3 + sway * 0.5, baseY - lh * 0.65});
        pts.push_back({cx + sway, baseY - lh});
        pts.push_back({cx + lw * 0.3 + sway * 0.5, baseY - lh * 0.65});
        pts.push_back({cx + lw / 2, baseY - lw / 2});
        c.FillPolygon(pts, colour);
    };
    layer(1.0, pal::FlameRed);
    layer(0.78, pal::FlameOrange);
    layer(0.55, pal::FlameYellow);
    layer(0.3, pal::FlameWhite);
}

void DrawJet(TCanvas& c, double bx, double by, double length, double width, double angleDeg,
             double phase) {
    const double a = angleDeg * Pi / 180.0;
    // Angle 0 gives (0, -1), which is up, and 90 gives (1, 0), which is right. The across vector
    // is this one turned a quarter, so the outline below can be written once for all directions.
    const double dx = std::sin(a), dy = -std::cos(a); // along the jet
    const double px = -dy, py = dx;                   // across it
    auto layer = [&](double ls, double ws, TColour colour) {
        // The length breathes between 70 and 100 percent of the request: full at phase 0.25,
        // shortest at 0.75.
        const double len = length * ls * (0.85 + 0.15 * std::sin(phase * 2 * Pi));
        const double wid = width * ws;
        std::vector<TPoint> pts;
        for (int k = 0; k <= 12; ++k) { // rounded root
            const double t = Pi * k / 12.0;
            // The minus sign puts the rounded root behind the base point by up to a third of the
            // layer's width.
            const double u = std::cos(t) * wid / 2, v = -std::sin(t) * wid / 3;
            pts.push_back({bx + px * u + dx * v, by + py * u + dy * v});
        }
        const double wob = std::sin(phase * 4 * Pi) * wid * 0.15;
        pts.push_back({bx - px * wid * 0.32 + dx * len * 0.55 + px * wob,
                       by - py * wid * 0.32 + dy * len * 0.55 + py * wob});
        // The tip moves twice as far sideways as the shoulders, which bends the jet instead of
        // shifting it.
        pts.push_back({bx + dx * len + px * wob * 2, by + dy * len + py * wob * 2});
        pts.push_back({bx + px * wid * 0.32 + dx * len * 0.55 + px * wob,
                       by + py * wid * 0.32 + dy * len * 0.55 + py * wob});
        // close back at the root's first point side
        c.FillPolygon(pts, colour);
    };
    layer(1.0, 1.0, pal::FlameRed);
    layer(0.8, 0.75, pal::FlameOrange);
    layer(0.55, 0.5, pal::FlameYellow);
    layer(0.3, 0.28, pal::FlameWhite);
}

void DrawBomb(TCanvas& c, double cx, double cy, double r, bool lit, double phase) {
    // Fuse cap and fuse first, so the body overlaps their roots.
    const double capX = cx + r * 0.55, capY = cy - r * 0.75;
    c.FillRect(int(capX - r * 0.25), int(capY - r * 0.25), int(r * 0.5) + 1, int(r * 0.45) + 1,
               pal::SteelDark);
    c.Line(capX, capY - r * 0.2, capX + r * 0.35, capY - r * 0.6, std::max(1.5, r * 0.14),
           pal::Cream);
    c.ShadedEllipse(cx, cy, r, r, pal::Steel, pal::Gunmetal, pal::Black);
    c.FillEllipse(cx - r * 0.38, cy - r * 0.4, r * 0.2, r * 0.14, pal::SteelLight);
    if (lit) {
        const double sx = capX + r * 0.38, sy = capY - r * 0.62;
        // The spark's outer radius pulses between 0.32 r and 0.52 r, so it stays larger than the
        // inner radius of 0.16 r.
        DrawStar(c, sx, sy, r * (0.42 + 0.1 * std::sin(phase * 2 * Pi)), r * 0.16,
                 pal::FlameOrange);
        c.FillCircle(sx, sy, r * 0.14, pal::FlameWhite);
    }
}

// The picture depends on the exact sequence of dice calls: x, y, kind, and one more for a faint
// star. Adding, dropping or reordering a call moves the stars that follow, even with the same
// seed.
void ScatterStars(TCanvas& c, uint32_t seed, int count, int maxY) {
    TDice dice(seed);
    for (int i = 0; i < count; ++i) {
        const int x = dice.Below(c.Width()), y = dice.Below(maxY);
        // Out of ten kinds, seven are faint single pixels, two are small blocks and one is a cross
        // with arms.
        const int kind = dice.Below(10);
        const TColour base = c.Get(x, y);
        if (kind < 7) {
            c.Put(x, y, Mix(base, pal::White, 0.5 + dice.Unit() * 0.5));
        } else if (kind < 9) {
            c.Put(x, y, pal::White);
            c.Put(x + 1, y, Mix(base, pal::White, 0.5));
            c.Put(x, y + 1, Mix(base, pal::White, 0.5));
            c.Put(x + 1, y + 1, Mix(base, pal::White, 0.3));
        } else {
            const TColour tw = Mix(pal::White, pal::FlameYellow, 0.3);
            c.Put(x, y, pal::White);
            for (int d = 1; d <= 2; ++d) {
                // The arms fade from 0.8 at one pixel to 0.4 at two. They blend with the colour
                // read at the centre before it was overwritten, and may reach two pixels below
                // maxY.
                c.Put(x + d, y, Mix(base, tw, 0.8 / d));
                c.Put(x - d, y, Mix(base, tw, 0.8 / d));
                c.Put(x, y + d, Mix(base, tw, 0.8 / d));
                c.Put(x, y - d, Mix(base, tw, 0.8 / d));
            }
        }
    }
}

void DrawStar(TCanvas& c, double cx, double cy, double ro, double ri, TColour colour) {
    std::vector<TPoint> pts;
    for (int k = 0; k < 10; ++k) {
        // Ten corners 36 degrees apart start straight up; even ones use the outer radius and odd
        // ones the inner.
        const double a = -Pi / 2 + Pi * k / 5.0;
        const double r = (k % 2) ? ri : ro;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    c.FillPolygon(pts, colour);
}

} // namespace makedata

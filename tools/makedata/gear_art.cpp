/*
 * Paints gear and pickups from plain canvas shapes, placed by an anchor point and sized by a scale
 * or radius. Parts are laid from back to front and later ones cover earlier ones, so the order of
 * the calls is part of each picture. Nothing is stored between calls, and clipping at the edges is
 * left to the canvas.
 */
#include "gear_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "palette.h"
#include "text_ink.h"

namespace makedata {

// Parts are given in local units, u running from the muzzle back to the grip and v downwards. With
// mx = 100 and s = 2, u = 14 lands on 128 when pointing left and on 72 when pointing right, so one
// list of parts serves both directions.
void DrawBlaster(TCanvas& c, double mx, double my, double s, bool right) {
    const double d = right ? -1.0 : 1.0; // from the muzzle back to the grip
    auto X = [&](double u) { return mx + d * u * s; };
    auto Y = [&](double v) { return my + v * s; };
    // Mirroring swaps the left and right ends, so they are sorted first: FillRect draws nothing
    // for a negative width.
    auto box = [&](double u0, double v0, double u1, double v1, TColour col) {
        const double xa = std::min(X(u0), X(u1)), xb = std::max(X(u0), X(u1));
        c.FillRect(int(xa), int(Y(v0)), int(std::lround(xb - xa)), int(std::lround((v1 - v0) * s)),
                   col);
    };
    box(0, -3, 14, 3, pal::SteelDark); // barrel
    box(0, -3, 14, -1, pal::SteelLight);
    box(0, -4, 3, 4, pal::Gunmetal);  // muzzle ring
    box(12, -6, 30, 5, pal::HeroRed); // body
    box(12, -6, 30, -3, Shade(pal::HeroRed, 1.3));
    box(16, -9, 26, -6, pal::SteelDark); // sight
    box(22, 5, 29, 14, pal::Gunmetal);   // grip
    box(15, 5, 18, 9, pal::Gunmetal);    // trigger guard
    c.FillCircle(X(20), Y(0), 2.2 * s, pal::Energo);
}

void DrawJetPack(TCanvas& c, double cx, double by, double s) {
    for (int side = -1; side <= 1; side += 2) {
        // The tanks are 10 units wide with centres 5 units either side of cx, so they touch in the
        // middle and span 20 units.
        const double tx = cx + side * 5 * s;
        c.FillRoundRect(int(tx - 5 * s), int(by - 28 * s), int(10 * s), int(24 * s), int(4 * s),
                        pal::Steel);
        c.FillRect(int(tx - 3 * s), int(by - 26 * s), int(2 * s + 1), int(18 * s), pal::SteelLight);
        c.FillRect(int(tx - 4 * s), int(by - 5 * s), int(8 * s), int(5 * s),
                   pal::Gunmetal); // nozzle
    }
    c.FillRect(int(cx - 9 * s), int(by - 20 * s), int(18 * s), int(4 * s),
               pal::HeroRedDark); // strap
    c.FillCircle(cx, by - 18 * s, 2 * s, pal::FlameYellow);
}

void DrawShieldCrest(TCanvas& c, double cx, double cy, double r) {
    // Scales the outline by k about the centre, so copies of shrinking size leave even borders of
    // the colours beneath; they must be drawn from largest to smallest.
    auto crest = [&](double k, TColour col) {
        c.FillPolygon({{cx - r * k, cy - r * 0.8 * k},
                       {cx, cy - r * k},
                       {cx + r * k, cy - r * 0.8 * k},
                       {cx + r * 0.85 * k, cy + r * 0.2 * k},
                       {cx, cy + r * k},
                       {cx - r * 0.85 * k, cy + r * 0.2 * k}},
                      col);
    };
    crest(1.0, pal::Ink);
    crest(0.86, pal::EnergoDark);
    crest(0.7, pal::Energo);
    c.FillPolygon({{cx + r * 0.15, cy - r * 0.6},
                   {cx - r * 0.3, cy + r * 0.08},
                   {cx - r * 0.02, cy + r * 0.08},
                   {cx - r * 0.15, cy + r * 0.62},
                   {cx + r * 0.32, cy - r * 0.1},
                   {cx + r * 0.04, cy - r * 0.1}},
                  pal::White);
}

void DrawCoin(TCanvas& c, double cx, double cy, double r, int value) {
    c.FillCircle(cx, cy, r, pal::Ink);
    c.FillCircle(cx, cy, r - 2, pal::GoldDark);
    // Shifting the shaded disc up and left by a pixel leaves a wider dark edge at the lower right.
    // At r = 3.5 or less this face is not drawn at all.
    c.ShadedEllipse(cx - 1, cy - 1, r - 3.5, r - 3.5, pal::GoldLight, pal::Gold, pal::GoldDark);
    c.Ring(cx, cy, r * 0.78, r * 0.72, pal::GoldDark);
    // Two-digit values get smaller type to fit the face: at r = 30 the size is 28 instead of 36.
    const int size = int(r * (value >= 10 ? 0.95 : 1.2));
    DrawLabel(c, std::to_string(value), size, int(cx), int(cy - size * 0.36), EAlign::Centre,
              pal::White, pal::GoldLight, pal::BronzeDark, std::max(1, int(r / 10)));
}

// The two discs overlap by a tenth of r in the middle, so no gap shows between them, and the
// triangle closes the shape down to the point. The shine comes last, on the left lobe.
void DrawHeart(TCanvas& c, double cx, double cy, double r, TColour col, TColour shine) {
    c.FillCircle(cx - r * 0.5, cy - r * 0.2, r * 0.55, col);
    c.FillCircle(cx + r * 0.5, cy - r * 0.2, r * 0.55, col);
    c.FillPolygon(
        {{cx - r * 1.02, cy - r * 0.05}, {cx + r * 1.02, cy - r * 0.05}, {cx, cy + r * 0.95}}, col);
    c.FillEllipse(cx - r * 0.55, cy - r * 0.35, r * 0.2, r * 0.14, shine);
}

} // namespace makedata

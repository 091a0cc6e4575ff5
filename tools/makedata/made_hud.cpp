// The game screen's frame: the two HUD panels, the energy stamp, the bonus icons, the
// ground tiles and the dialog windows.
#include <algorithm>
#include <cmath>

#include "gear_art.h"
#include "motifs.h"
#include "palette.h"
#include "picture_kit.h"
#include "text_ink.h"

namespace makedata {

namespace {

// Panels hang from the top edge of the screen: their upper rim is cut off.
void DrawHangingPanel(TCanvas& c) { DrawPanel(c, 0, -24, c.Width(), c.Height() + 24, 14); }

void DrawDigitWell(TCanvas& c, int x, int y, int w, int h) {
    c.FillRoundRect(x, y, w, h, 5, pal::Ink);
    c.FillRoundRect(x + 1, y + 1, w - 2, h - 2, 4, pal::PanelDeep);
}

// The numbers are drawn by the game at panel x 29 (level), 126 (score), 218 (lives), y 31.
TCanvas DrawLeftPanel() {
    TCanvas c(290, 55, pal::Key);
    DrawHangingPanel(c);
    struct TField {
        const char* Label;
        int WellX, WellW;
    };
    const TField fields[] = {{"LEVEL", 14, 54}, {"SCORE", 82, 108}, {"LIVES", 204, 60}};
    for (const TField& f : fields) {
        DrawLabel(c, f.Label, 11, f.WellX + f.WellW / 2, 10, EAlign::Centre, pal::FlameYellow,
                  pal::FlameOrange, pal::Ink, 1);
        DrawDigitWell(c, f.WellX, 27, f.WellW, 23);
    }
    DrawHeart(c, 262, 17, 6, pal::Danger, pal::White);
    return c;
}

// Energy bar full over panel columns 13..66 at y 34 (the game covers it from the right
// with "HealthBar" as energy is lost); bonus slot at (112, 20); seconds from x 149, y 23.
constexpr int BarX = 13, BarY = 34, BarW = 54, BarH = 10;

TCanvas DrawRightPanel() {
    TCanvas c(212, 58, pal::Key);
    DrawHangingPanel(c);
    DrawLabel(c, "ENERGY", 11, BarX, 17, EAlign::Left, pal::FlameYellow, pal::FlameOrange, pal::Ink,
              1);
    c.FillRect(BarX - 2, BarY - 2, BarW + 4, BarH + 4, pal::Ink);
    c.FillRect(BarX - 1, BarY - 1, BarW + 2, BarH + 2, pal::PanelRim);
    c.VerticalGradient(BarX, BarY, BarW, BarH, pal::GrassLight, pal::GrassDark);
    for (int lost = 11; lost <= 44; lost += 11) // one notch per point of energy
        c.FillRect(BarX + BarW - lost, BarY, 1, BarH, pal::SlimeDark);
    c.FillRect(BarX, BarY + 1, BarW, 1, pal::SlimeLight);
    DrawLabel(c, "BONUS", 11, 160, 6, EAlign::Centre, pal::FlameYellow, pal::FlameOrange, pal::Ink,
              1);
    c.FillRoundRect(108, 17, 38, 37, 6, pal::Ink);
    c.FillRoundRect(109, 18, 36, 35, 5, pal::PanelDeep);
    DrawDigitWell(c, 147, 21, 34, 22);
    return c;
}

TCanvas DrawHealthStamp() {
    TCanvas c(1, BarH, pal::Key);
    c.VerticalGradient(0, 0, 1, BarH, Mix(pal::PanelDeep, pal::DangerDark, 0.6), pal::PanelDeep);
    return c;
}

constexpr int IconSize = 30;

TCanvas IconDisc(TColour rim, TColour body) {
    TCanvas c(IconSize, IconSize, pal::Key);
    c.FillCircle(15, 15, 15, pal::Ink);
    c.FillCircle(15, 15, 13.5, rim);
    c.ShadedEllipse(15, 15, 12, 12, Shade(body, 1.3), body, Shade(body, 0.7));
    return c;
}

TCanvas DrawNoBonus() {
    TCanvas c(IconSize, IconSize, pal::Key);
    c.Ring(15, 15, 13, 11, pal::PanelLight);
    c.Line(10, 15, 20, 15, 2, pal::PanelLight);
    return c;
}

TCanvas DrawGunIcon() {
    TCanvas c = IconDisc(pal::FlameYellow, pal::FlameRed);
    DrawBlaster(c, 27, 13, 0.72, true);
    return c;
}

TCanvas DrawEngineIcon() {
    TCanvas c = IconDisc(pal::FlameYellow, pal::Teal);
    DrawJet(c, 11, 22, 7, 7, 180, 0.2);
    DrawJet(c, 19, 22, 7, 7, 180, 0.6);
    DrawJetPack(c, 15, 23, 0.72);
    return c;
}

TCanvas DrawEnergoIcon() {
    TCanvas c = IconDisc(pal::EnergoLight, pal::EnergoDark);
    DrawShieldCrest(c, 15, 15, 11);
    return c;
}

// Ground tiles are 100 x 34 at y 566; feet stand on row 19 (screen y 585), so the turf
// rises to just above that line and the background shows over it.
constexpr int TileW = 100, TileH = 34, Turf = 16;

void DrawSoil(TCanvas& c, int x0, int x1, uint32_t seed) {
    c.VerticalGradient(x0, Turf + 4, x1 - x0, TileH - Turf - 4, pal::Soil, pal::SoilDark);
    TDice dice(seed);
    for (int i = 0; i < (x1 - x0) / 8; ++i) {
        const double x = x0 + 3 + dice.Below(std::max(1, x1 - x0 - 6)),
                     y = Turf + 8 + dice.Below(TileH - Turf - 10);
        // One draw a statement: the order of a call's arguments is the compiler's to choose.
        const TColour stone = dice.Below(2) ? pal::StoneDark : pal::Stone;
        c.FillEllipse(x, y, 2.5 + dice.Below(2), 1.8, stone);
    }
}

void DrawTurf(TCanvas& c, int x0, int x1, uint32_t seed) {
    c.FillRect(x0, Turf, x1 - x0, 5, pal::Grass);
    c.FillRect(x0, Turf, x1 - x0, 1, pal::GrassLight);
    c.FillRect(x0, Turf + 5, x1 - x0, 1, pal::GrassDark);
    TDice dice(seed);
    for (int x = x0 + 1; x < x1 - 1; x += 3 + dice.Below(3)) {
        const int h = 3 + dice.Below(6);
        const TColour blade = dice.Below(3) ? pal::Grass : pal::GrassLight;
        c.Line(x + 0.5, Turf + 1, x + 0.5 + dice.Below(3) - 1, Turf + 1 - h, 1.6, blade);
    }
}

TCanvas DrawGrassTile() {
    TCanvas c(TileW, TileH, pal::Key);
    DrawSoil(c, 0, TileW, 3);
    DrawTurf(c, 0, TileW, 5);
    c.FillCircle(24, Turf - 1, 2, pal::FlameYellow); // a few flowers
    c.FillCircle(71, Turf - 2, 2, pal::Pink);
    c.Outline(pal::Key, pal::Ink, false);
    return c;
}

TCanvas DrawWaterTile() {
    constexpr int Bank = 17; // the player sinks only further in than this
    TCanvas c(TileW, TileH, pal::Key);
    DrawSoil(c, 0, Bank, 9);
    DrawSoil(c, TileW - Bank, TileW, 10);
    DrawTurf(c, 0, Bank - 2, 12);
    DrawTurf(c, TileW - Bank + 2, TileW, 13);
    c.VerticalGradient(Bank - 2, Turf + 5, TileW - 2 * Bank + 4, TileH - Turf - 5, pal::Water,
                       pal::WaterDark);
    for (int x = Bank; x < TileW - Bank; x += 12)
        c.FillRect(x + (x / 12 % 2) * 4, Turf + 8 + (x / 12 % 3) * 3, 6, 1, pal::WaterLight);
    c.FillRect(Bank - 2, Turf + 5, TileW - 2 * Bank + 4, 1, pal::WaterLight);
    c.Outline(pal::Key, pal::Ink, false);
    return c;
}

TCanvas DrawWindowFrame(int w, int h) {
    TCanvas c(w, h, pal::Key);
    DrawPanel(c, 0, 0, w, h, 16);
    // Rivets in the corners, and a flame over the top edge.
    for (int k = 0; k < 4; ++k) {
        const double x = (k % 2) ? w - 14 : 14, y = (k / 2) ? h - 14 : 14;
        c.FillCircle(x, y, 3, pal::Ink);
        c.FillCircle(x, y, 2, pal::PanelRim);
    }
    return c;
}

struct TWindowArt {
    const char* Name;
    int Width, Height;
};
// Wide enough that every text a dialog writes keeps as much room on its right as on its
// left: the windows stand where the game puts them, so they grow to the right.
const TWindowArt Windows[] = {{"WindowSmall", 226, 116},
                              {"Window", 294, 166},
                              {"WindowMedium", 283, 116},
                              {"WindowBig", 413, 200}};

} // namespace

void AddHudPictures(std::vector<TMadePicture>& out) {
    out.push_back(PictureOf("LeftPanel", DrawLeftPanel()));
    out.push_back(PictureOf("RightPanel", DrawRightPanel()));
    out.push_back(PictureOf("HealthBar", DrawHealthStamp()));
    out.push_back(PictureOf("None", DrawNoBonus()));
    out.push_back(PictureOf("PanelGunBonus", DrawGunIcon()));
    out.push_back(PictureOf("PanelEngineBonus", DrawEngineIcon()));
    out.push_back(PictureOf("PanelEnergoBonus", DrawEnergoIcon()));
    out.push_back(PictureOf("Green", DrawGrassTile()));
    out.push_back(PictureOf("Water", DrawWaterTile()));
    for (const TWindowArt& w : Windows)
        out.push_back(PictureOf(w.Name, DrawWindowFrame(w.Width, w.Height)));
}

} // namespace makedata

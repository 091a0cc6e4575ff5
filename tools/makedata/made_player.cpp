// The hero: a little fire-proof sapper whose helmet carries a burning wick. 90 x 85
// patterns (drawn at 0.8), eight walking frames, with the blaster or the jet pack.
#include <algorithm>
#include <cmath>
#include <string>

#include "gear_art.h"
#include "motifs.h"
#include "palette.h"
#include "picture_kit.h"

namespace makedata {

namespace {

constexpr double Pi = 3.14159265358979;
constexpr int HeroW = 90, HeroH = 85;
constexpr int WalkFrames = 8;
// The game's body box is the middle of the pattern (x 31..59); the hero stands on row 84.
constexpr double MidX = 45;

enum class EGear { None, Gun, Engine };

void Limb(TCanvas& c, double x0, double y0, double angleDeg, double length, double width,
          TColour colour) {
    const double a = angleDeg * Pi / 180.0;
    c.Line(x0, y0, x0 + std::sin(a) * length, y0 + std::cos(a) * length, width, colour);
}

// Facing right; the left-facing pictures are mirror images.
TCanvas DrawHero(double phase, EGear gear) {
    TCanvas c(HeroW, HeroH, pal::Key);
    const double swing = std::sin(phase * 2 * Pi);
    const double bob = std::fabs(std::cos(phase * 2 * Pi)) * 2.0; // up when the legs pass
    const double hipY = 58 - bob, hipX = MidX;

    if (gear == EGear::Engine) DrawJetPack(c, 24, 56 - bob, 1.0);

    // Back leg and arm, in shadow.
    const double legA = swing * 28, armA = -swing * 30;
    // Which way the front leg swings: forward (+1) to back (-1). A leg swinging forward
    // trails its foot, so the way out and the way back are different poses.
    const double towards = std::cos(phase * 2 * Pi);
    auto leg = [&](double angle, double forward, TColour trouser, TColour boot) {
        const double a = angle * Pi / 180.0;
        const double kx = hipX + std::sin(a) * 11, ky = hipY + std::cos(a) * 11;
        // The back foot lifts, and a leg on its way forward bends at the knee.
        const double shin = (angle > 0 ? angle * 0.3 : angle * 1.2) - 16 * std::max(0.0, forward);
        const double sa = shin * Pi / 180.0;
        const double fx = kx + std::sin(sa) * 11, fy = std::min(80.0, ky + std::cos(sa) * 11);
        c.Line(hipX, hipY, kx, ky, 9, trouser);
        c.Line(kx, ky, fx, fy, 8, trouser);
        c.FillRoundRect(int(fx - 5), int(fy - 1), 13, 6, 2, boot);
    };
    leg(-legA, -towards, pal::HeroPantsDark, Shade(pal::Boot, 0.7));
    if (gear != EGear::Gun) Limb(c, MidX - 2, 38 - bob, armA + 8, 18, 7, pal::HeroRedDark);

    // Torso: jacket with a reflective band.
    c.FillRoundRect(int(MidX - 12), int(34 - bob), 24, 27, 7, pal::HeroRed);
    c.FillRect(int(MidX - 11), int(50 - bob), 22, 4, pal::FlameYellow);
    c.FillRect(int(MidX - 12), int(56 - bob), 24, 5, pal::HeroPants);
    c.FillRect(int(MidX - 10), int(36 - bob), 3, 12, Shade(pal::HeroRed, 1.25));
    leg(legA, towards, pal::HeroPants, pal::Boot);

    // Head under a round helmet, eye and nose to the right.
    const double hy = 24 - bob;
    c.FillCircle(MidX + 2, hy, 11, pal::Skin);
    c.FillCircle(MidX + 11, hy + 4, 3, pal::Skin);           // nose
    c.FillEllipse(MidX - 5, hy + 3, 2.5, 3, pal::SkinShade); // ear
    c.FillRect(int(MidX + 5), int(hy + 1), 3, 4, pal::Ink);  // eye, under the brim
    c.Put(int(MidX + 6), int(hy + 1), pal::White);
    c.FillRect(int(MidX + 4), int(hy + 8), 5, 1, pal::SkinShade); // mouth
    c.FillEllipse(MidX + 1, hy - 7, 14, 7, pal::HeroHelmetDark);
    c.FillEllipse(MidX, hy - 8, 12.5, 6, pal::HeroHelmet);
    c.FillRect(int(MidX - 14), int(hy - 3), 31, 3, pal::HeroHelmetDark); // brim
    c.FillEllipse(MidX - 4, hy - 10, 4, 2, Shade(pal::HeroHelmet, 1.4));
    // The wick on top of the helmet and its little flame, flickering with the walk. Even
    // at the top of a step its tip stays below the first row, which holds its outline.
    c.FillRect(int(MidX), int(hy - 16), 2, 4, pal::Cream);
    DrawFlame(c, MidX + 1, hy - 13, 6.5, 7 + (phase < 0.5 ? 1 : 0), phase);

    if (gear == EGear::Gun) {
        // Both hands on the blaster; its muzzle at the right edge, level with the row
        // the shots leave from (row 37 of the pattern).
        DrawBlaster(c, 88, 37 - bob * 0.5, 1.0, true);
        Limb(c, MidX + 4, 38 - bob, -80, 18, 7, pal::HeroRed);
        c.FillCircle(MidX + 21, 42 - bob, 3.5, pal::Skin);
    } else {
        Limb(c, MidX + 2, 38 - bob, -armA - 8, 18, 7, pal::HeroRed);
        const double a = (-armA - 8) * Pi / 180.0;
        c.FillCircle(MidX + 2 + std::sin(a) * 18, 38 - bob + std::cos(a) * 18, 3.5, pal::Skin);
    }
    c.Outline(pal::Key, pal::Ink);
    return c;
}

std::vector<TCanvas> WalkCycle(EGear gear, bool left) {
    std::vector<TCanvas> frames;
    for (int i = 0; i < WalkFrames; ++i) {
        const TCanvas f = DrawHero(double(i) / WalkFrames, gear);
        frames.push_back(left ? f.Mirrored() : f);
    }
    return frames;
}

// The shield is drawn beneath the hero, so it has to reach out past his outline.
TCanvas DrawEnergoAura() {
    TCanvas c(HeroW, HeroH, pal::Key);
    c.FillEllipse(MidX, 46, 36, 40, pal::EnergoDark);
    c.FillEllipse(MidX, 46, 33, 37, pal::Energo);
    c.FillEllipse(MidX, 46, 29, 33, pal::EnergoLight);
    c.FillEllipse(MidX, 46, 25, 29, Mix(pal::EnergoLight, pal::White, 0.5));
    for (int k = 0; k < 8; ++k) {
        const double a = 2 * Pi * k / 8;
        DrawStar(c, MidX + std::cos(a) * 35, 46 + std::sin(a) * 39, 4, 1.5, pal::White);
    }
    return c;
}

TCanvas DrawIceBlock() {
    TCanvas c(HeroW, HeroH, pal::Key);
    const std::vector<TPoint> block{{12, 84}, {8, 40},  {18, 10}, {34, 2},
                                    {60, 4},  {76, 14}, {82, 46}, {78, 84}};
    c.FillPolygon(block, pal::IceDark);
    std::vector<TPoint> inner;
    inner.reserve(block.size());
    for (const TPoint& p : block)
        inner.push_back({MidX + (p.X - MidX) * 0.9, 44 + (p.Y - 44) * 0.92});
    c.FillPolygon(inner, pal::IceBlue);
    c.FillPolygon({{20, 20}, {34, 8}, {40, 10}, {24, 30}}, pal::Ice); // facets
    c.FillPolygon({{66, 20}, {74, 30}, {72, 50}, {66, 40}}, pal::Ice);
    c.FillPolygon({{14, 60}, {20, 50}, {22, 74}, {16, 80}}, pal::Ice);
    for (const TPoint& p : std::vector<TPoint>{{6, 26}, {84, 30}, {10, 70}, {84, 72}, {46, 2}})
        DrawStar(c, p.X, p.Y, 5, 1.8, pal::White);
    c.Outline(pal::Key, pal::Ink);
    return c;
}

struct THeroArt {
    const char* Name;
    EGear Gear;
    bool Left;
};
const THeroArt Heroes[] = {
    {"PlayerLeft", EGear::None, true},         {"PlayerRight", EGear::None, false},
    {"PlayerLeftGun", EGear::Gun, true},       {"PlayerRightGun", EGear::Gun, false},
    {"PlayerLeftEngine", EGear::Engine, true}, {"PlayerRightEngine", EGear::Engine, false},
};

} // namespace

void AddPlayerPictures(std::vector<TMadePicture>& out) {
    for (const THeroArt& h : Heroes)
        out.push_back(PictureOfFrames(h.Name, WalkCycle(h.Gear, h.Left)));
    out.push_back(PictureOf("PlayerEnergo", DrawEnergoAura()));
    const TCanvas ice = DrawIceBlock();
    out.push_back(PictureOf("PlayerFreezeRight", ice));
    out.push_back(PictureOf("PlayerFreezeLeft", ice.Mirrored()));
}

} // namespace makedata

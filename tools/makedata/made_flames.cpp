// Flames and explosions: every jet, muzzle flash, fuse spark and blast of the game.
#include <cmath>
#include <functional>

#include "motifs.h"
#include "palette.h"
#include "picture_kit.h"

namespace makedata {

namespace {

constexpr double Pi = 3.14159265358979;

std::vector<TCanvas> Frames(int count, int w, int h,
                            const std::function<void(TCanvas&, int, double)>& draw) {
    std::vector<TCanvas> frames;
    for (int i = 0; i < count; ++i) {
        TCanvas c(w, h, pal::Key);
        draw(c, i, double(i) / count);
        frames.push_back(c);
    }
    return frames;
}

struct TBlastColours {
    TColour Core, Hot, Warm, Rim, Smoke, SmokeLight;
};
const TBlastColours BombBlast{pal::FlameWhite, pal::FlameYellow, pal::FlameOrange,
                              pal::FlameRed,   pal::Smoke,       pal::SmokeLight};
const TBlastColours MonsterBlast{pal::White,      pal::VioletLight, pal::Pink,
                                 pal::VioletDark, pal::Smoke,       pal::SmokeLight};

// One moment (t from 0 to 1) of an explosion: flash, fireball, then a thinning smoke puff.
void DrawBlast(TCanvas& c, double cx, double cy, double radius, double t, const TBlastColours& col,
               uint32_t seed) {
    TDice dice(seed);
    struct TLobe {
        double Dx, Dy, R;
    };
    std::vector<TLobe> lobes;
    for (int k = 0; k < 7; ++k) {
        const double a = 2 * Pi * k / 7 + dice.Unit() * 0.5;
        lobes.push_back({std::cos(a) * 0.5, std::sin(a) * 0.45 - 0.1, 0.45 + dice.Unit() * 0.2});
    }
    const double grow = 1 - std::pow(1 - std::min(1.0, t * 1.6), 2); // fast swell, then hold
    const double r = radius * (0.35 + 0.65 * grow);
    const double rise = t * radius * 0.35; // hot gas rises
    // Sparks flying out.
    for (int k = 0; k < 10; ++k) {
        const double a = 2 * Pi * k / 10 + 0.3;
        const double d0 = r * (0.6 + 0.5 * t), d1 = d0 + radius * 0.25 * (1 - t);
        if (t < 0.8)
            c.Line(cx + std::cos(a) * d0, cy + std::sin(a) * d0, cx + std::cos(a) * d1,
                   cy + std::sin(a) * d1, 2, col.Hot);
    }
    auto lobesAt = [&](double scale, TColour colour) {
        c.FillCircle(cx, cy - rise, r * 0.62 * scale, colour);
        for (const TLobe& l : lobes)
            c.FillCircle(cx + l.Dx * r, cy + l.Dy * r - rise, l.R * r * scale, colour);
    };
    if (t < 0.55) {
        lobesAt(1.0, col.Rim);
        lobesAt(0.8, col.Warm);
        lobesAt(0.55 - t * 0.4, col.Hot);
        if (t < 0.3) lobesAt(0.35 - t, col.Core);
    } else {
        const double fade = (t - 0.55) / 0.45; // smoke thins and breaks up
        lobesAt(1.0 - fade * 0.35, col.Smoke);
        lobesAt(0.75 - fade * 0.35, col.SmokeLight);
        if (fade < 0.5) lobesAt(0.35 - fade * 0.5, col.Warm);
    }
}

TCanvas Outlined(TCanvas c) {
    c.Outline(pal::Key, pal::Ink);
    return c;
}

} // namespace

void AddFlamePictures(std::vector<TMadePicture>& out) {
    // Downward thrust under platforms, monsters and the hero's jet pack: 19 px wide.
    out.push_back(PictureOfFrames("EngineFire", Frames(4, 19, 26, [](TCanvas& c, int, double p) {
                                      DrawJet(c, 9.5, 1, 24, 15, 180, p);
                                  })));
    // Sideways jets behind the flying monsters.
    out.push_back(PictureOfFrames(
        "EngineFireLeft",
        Frames(4, 20, 20, [](TCanvas& c, int, double p) { DrawJet(c, 19, 10, 19, 14, -90, p); })));
    out.push_back(PictureOfFrames(
        "EngineFireRight",
        Frames(4, 22, 20, [](TCanvas& c, int, double p) { DrawJet(c, 1, 10, 21, 14, 90, p); })));
    // The kick of the jump boots; the high jump shows the same frames, bigger.
    out.push_back(PictureOfFrames("PlayerJump", Frames(4, 56, 24, [](TCanvas& c, int, double p) {
                                      DrawJet(c, 21, 1, 18, 12, 180, p);
                                      DrawJet(c, 35, 1, 18, 12, 180, p + 0.5);
                                  })));
    out.push_back(PictureOfFrames(
        "PlayerHighJump", Frames(4, 56, 34, [](TCanvas& c, int i, double p) {
            DrawJet(c, 20, 1, 30, 16, 180, p);
            DrawJet(c, 36, 1, 30, 16, 180, p + 0.5);
            for (int k = 0; k < 4; ++k)
                DrawStar(c, 6 + k * 15 + (i % 2) * 4, 22 + (k % 2) * 7, 3, 1.2, pal::FlameYellow);
        })));
    // Muzzle flash: a burst that blooms and fades over its three frames.
    const auto flash = [](TCanvas& c, int i, double) {
        const double k = i == 0 ? 1.0 : (i == 1 ? 0.8 : 0.5);
        DrawJet(c, 1, 7, 20 * k, 13 * k, 90, 0.25);
        DrawStar(c, 4, 7, 7 * k, 2.5 * k, pal::FlameYellow);
        c.FillCircle(4, 7, 2.5 * k, pal::FlameWhite);
    };
    const std::vector<TCanvas> right = Frames(3, 22, 14, flash);
    std::vector<TCanvas> left;
    left.reserve(right.size());
    for (const TCanvas& f : right) left.push_back(f.Mirrored());
    out.push_back(PictureOfFrames("ShootFireRight", right));
    out.push_back(PictureOfFrames("ShootFireLeft", left));
    // The fuse spark: it sits behind the fuse tip of the bomb and the dynamite.
    out.push_back(
        PictureOfFrames("Bomb_Dynamit_Burning", Frames(4, 14, 14, [](TCanvas& c, int i, double) {
                            const double r = (i % 2) ? 6.5 : 5.0;
                            DrawStar(c, 7, 7, r, r * 0.4, pal::FlameOrange);
                            DrawStar(c, 7, 7, r * 0.6, r * 0.25, pal::FlameYellow);
                            c.FillCircle(7, 7, 1.5, pal::FlameWhite);
                            c.Put(1 + i * 3, 1 + (i * 5) % 12, pal::FlameYellow);
                        })));
    // The big blast of bombs, mines and dynamite: 84 x 84, eight frames at 20 a second.
    std::vector<TCanvas> blast = Frames(
        8, 84, 84, [](TCanvas& c, int, double t) { DrawBlast(c, 42, 50, 34, t, BombBlast, 5); });
    for (TCanvas& f : blast) f = Outlined(f);
    out.push_back(PictureOfFrames("Bomb_Player_Explode", blast));
    std::vector<TCanvas> pop = Frames(8, 60, 68, [](TCanvas& c, int i, double t) {
        DrawBlast(c, 30, 36, 25, t, MonsterBlast, 9);
        if (i < 6)
            for (int k = 0; k < 5; ++k) {
                const double a = 2 * Pi * k / 5 + i * 0.3, d = 8 + i * 4.0;
                DrawStar(c, 30 + std::cos(a) * d, 36 + std::sin(a) * d, 4, 1.6, pal::FlameYellow);
            }
    });
    for (TCanvas& f : pop) f = Outlined(f);
    out.push_back(PictureOfFrames("MonsterExplode", pop));
}

} // namespace makedata

// The level's furniture: stone wall blocks, the still and the flying platforms, clouds.
#include "motifs.h"
#include "palette.h"
#include "picture_kit.h"

namespace makedata {

namespace {

// A wall fills its whole 80 x 94 cell: the player stands on it and bumps its sides.
TCanvas DrawWall() {
    const int w = 80, h = 94;
    TCanvas c(w, h, pal::Mortar);
    TDice dice(21);
    const int rowH = 13;
    for (int row = 0; row * rowH < h; ++row) {
        const int y = 9 + row * rowH;
        const int offset = (row % 2) ? -13 : 0;
        for (int x = offset; x < w; x += 26) {
            const TColour base = dice.Below(4) == 0 ? pal::BrickDark : pal::Brick;
            c.FillRect(x + 1, y + 1, 24, rowH - 2, base);
            c.FillRect(x + 1, y + 1, 24, 2, Shade(base, 1.25));
            c.FillRect(x + 1, y + rowH - 3, 24, 2, Shade(base, 0.75));
        }
    }
    // Capstone: the surface the player walks on.
    c.FillRect(0, 0, w, 10, pal::StoneDark);
    c.FillRect(0, 0, w, 8, pal::Stone);
    c.FillRect(0, 0, w, 3, pal::StoneLight);
    for (int x = 6; x < w; x += 19) c.FillRect(x, 3, 1, 5, pal::StoneDark);
    c.FrameRect(0, 0, w, h, 2, pal::Ink);
    c.FillRect(2, 2, 1, h - 4, Shade(pal::Mortar, 1.1));
    return c;
}

void DrawGirder(TCanvas& c, int x, int y, int w, int h, TColour top, TColour body, TColour dark) {
    c.FillRoundRect(x, y, w, h, 5, pal::Ink);
    c.FillRoundRect(x + 1, y + 1, w - 2, h - 2, 4, body);
    c.FillRect(x + 3, y + 1, w - 6, 4, top);
    c.FillRect(x + 3, y + h - 5, w - 6, 3, dark);
    for (int rx = x + 10; rx < x + w - 6; rx += 18) {
        c.FillCircle(rx, y + h / 2.0 + 1, 2, dark);
        c.Put(rx - 1, y + h / 2 - 1, top);
    }
}

TCanvas DrawStillPlatform() {
    TCanvas c(150, 19, pal::Key);
    DrawGirder(c, 0, 0, 150, 19, pal::WoodLight, pal::Wood, pal::WoodDark);
    for (int x = 30; x < 150; x += 30) c.FillRect(x, 5, 1, 10, pal::WoodDark); // plank joints
    return c;
}

// The flying platform: a deck with an engine pod under each end, whose nozzles end at
// row 31, where the engine flames hang (at x 0 and 152, each 19 wide).
TCanvas DrawFlyingPlatform() {
    TCanvas c(171, 31, pal::Key);
    for (int pod : {0, 152}) {
        c.FillRoundRect(pod, 10, 19, 18, 6, pal::Ink);
        c.FillRoundRect(pod + 1, 11, 17, 16, 5, pal::Steel);
        c.FillRect(pod + 4, 12, 3, 12, pal::SteelLight);
        c.FillRect(pod + 2, 27, 15, 4, pal::Ink);
        c.FillRect(pod + 3, 27, 13, 3, pal::Gunmetal);
    }
    DrawGirder(c, 0, 0, 171, 17, pal::SteelLight, pal::Teal, pal::TealDark);
    for (int x = 40; x < 140; x += 30)
        c.FillCircle(x, 8.5, 2.5, pal::FlameYellow); // running lights
    return c;
}

TCanvas DrawCloud() {
    TCanvas c(191, 56, pal::Key);
    struct TPuff {
        double X, Y, R;
    };
    const TPuff puffs[] = {{30, 36, 18},  {62, 26, 24},  {98, 22, 27},
                           {134, 27, 23}, {162, 36, 17}, {96, 40, 14}};
    const TColour shade = Mix(pal::White, pal::VioletLight, 0.55), light = pal::White,
                  mid = Mix(pal::White, pal::VioletLight, 0.25);
    for (const TPuff& p : puffs) c.FillCircle(p.X, p.Y, p.R + 2, pal::Ink);
    c.FillRect(30, 38, 132, 16, pal::Ink);
    for (const TPuff& p : puffs) c.FillCircle(p.X, p.Y, p.R, mid);
    c.FillRect(30, 40, 132, 12, shade);
    for (const TPuff& p : puffs) // shadowed undersides, then the sunlit tops
        c.FillEllipse(p.X + 2, p.Y + p.R * 0.45, p.R * 0.8, p.R * 0.4, shade);
    c.FillRect(24, 44, 144, 8, shade);
    for (const TPuff& p : puffs) c.FillCircle(p.X - p.R * 0.2, p.Y - p.R * 0.25, p.R * 0.6, light);
    return c;
}

} // namespace

void AddSceneryPictures(std::vector<TMadePicture>& out) {
    out.push_back(PictureOf("Wall", DrawWall()));
    out.push_back(PictureOf("Platform1", DrawStillPlatform()));
    out.push_back(PictureOf("Platform2", DrawFlyingPlatform()));
    out.push_back(PictureOf("Cloud", DrawCloud()));
}

} // namespace makedata

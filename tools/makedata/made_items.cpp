// Level items: the three hazards to pick up before they blow, the bonuses in their
// bubbles, and the sparkle they appear from.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "gear_art.h"
#include "motifs.h"
#include "palette.h"
#include "picture_kit.h"
#include "text_ink.h"

namespace makedata {

namespace {

// Paints the pickups from simple shapes and appends them to the picture list. The hazards are
// drawn directly, each on its own canvas with its own outline. The bonuses come from a table that
// pairs a name with a drawing function: Bubble paints the tinted discs, calls back for the art
// inside and adds the glints, and Outlined finishes the result. The sparkle is computed frame by
// frame from a time running from 0 to 1. Paint order matters throughout, since later shapes cover
// earlier ones. The help pages find several of these pictures by name, so AddItemPictures has to
// run before them.
constexpr double Pi = 3.14159265358979;

// Hazards fill their test boxes exactly: bomb 24 x 45, mine 29 x 21, dynamite 55 x 40.
// The fuse spark hangs behind the fuse tip, at (5, 0) on the bomb and (46, 0) on the
// dynamite, so the tips sit near the top there and the area around them stays clear.
TCanvas DrawHazardBomb() {
    TCanvas c(24, 45, pal::Key);
    c.Line(12, 24, 14, 15, 2, pal::Cream);
    c.Line(14, 15, 12, 7, 2, pal::Cream);
    // The collar covers the lower end of the fuse, and the body drawn next covers the lower part
    // of the collar, so neither joint shows.
    c.FillRect(8, 20, 8, 5, pal::SteelDark);
    // Radius 10.5 around (12, 33) reaches from x 1.5 to 22.5 and down to y 43.5, which leaves a
    // narrow free edge for the outline.
    c.ShadedEllipse(12, 33, 10.5, 10.5, pal::Steel, pal::Gunmetal, pal::Black);
    c.FillEllipse(8, 29, 2.5, 1.8, pal::SteelLight);
    c.Outline(pal::Key, pal::Ink);
    return c;
}

// Both frames share the same body and canvas size, so only the lamp and its sparks change when
// they alternate.
TCanvas DrawMine(bool lampOn) {
    TCanvas c(29, 21, pal::Key);
    c.FillRect(1, 16, 27, 4, pal::SteelDark);
    c.FillRect(1, 16, 27, 1, pal::Steel);
    c.ShadedEllipse(14.5, 16, 11, 10, pal::Slime, pal::SlimeDark, Shade(pal::SlimeDark, 0.6));
    c.FillRect(3, 15, 23, 2, Shade(pal::SlimeDark, 0.6));
    for (int x : {6, 14, 22}) c.FillRect(x, 12, 2, 2, pal::GoldDark); // studs
    c.FillCircle(14.5, 6, 3.5, lampOn ? pal::Danger : pal::LampOff);
    if (lampOn) {
        c.FillCircle(13.5, 5, 1.4, pal::White);
        c.Put(8, 3, pal::FlameYellow);
        c.Put(21, 3, pal::FlameYellow);
        c.Put(14, 0, pal::FlameYellow);
    }
    // The outline comes after all the drawing, so that it follows the finished shape, lamp and
    // sparks included.
    c.Outline(pal::Key, pal::Ink);
    return c;
}

TCanvas DrawDynamite() {
    TCanvas c(55, 40, pal::Key);
    c.Line(44, 24, 50, 14, 2, pal::Cream);
    c.Line(50, 14, 52, 6, 2, pal::Cream);
    for (int k = 0; k < 3; ++k) {
        // Sticks start at rows 17, 24 and 31. They are 8 high but 7 apart, so each lower one
        // covers the last row of the one above and no gap shows. The first also hides the foot of
        // the fuse.
        const int y = 17 + k * 7;
        c.FillRoundRect(1, y, 45, 8, 3, pal::HeroRedDark);
        c.FillRect(3, y + 1, 41, 4, pal::HeroRed);
        c.FillRect(3, y + 1, 41, 1, Shade(pal::HeroRed, 1.3));
        c.FillRect(43, y + 1, 3, 6, pal::Cream); // stick ends
    }
    // The straps go on after the sticks, so they lie across all three, from the row above the
    // bundle to the canvas bottom.
    c.FillRect(12, 16, 6, 24, pal::WoodDark);
    c.FillRect(30, 16, 6, 24, pal::WoodDark);
    c.FillRect(13, 16, 2, 24, pal::Wood);
    c.FillRect(31, 16, 2, 24, pal::Wood);
    c.Outline(pal::Key, pal::Ink);
    return c;
}

// Bonus items: 74 x 74 (59 x 59 on screen), 30 px more than the appearing sparkle so
// that both look centred on the same spot.
constexpr int BonusSize = 74;
constexpr int SparkSize = 44;

// The callback draws in canvas coordinates, not relative to the bubble. The art below is placed
// around the literal centre 37, so a new BonusSize would move the discs but leave the art where it
// is.
TCanvas Bubble(TColour tint, const std::function<void(TCanvas&)>& inside) {
    TCanvas c(BonusSize, BonusSize, pal::Key);
    const double m = BonusSize / 2.0;
    c.FillCircle(m, m, 34, pal::Ink);
    c.FillCircle(m, m, 32, Shade(tint, 0.8));
    c.FillCircle(m, m, 29, Mix(tint, pal::PanelDeep, 0.55));
    c.FillCircle(m, m, 26, Mix(tint, pal::PanelDeep, 0.3));
    // The art goes between the discs and the glints, so the glints lie over it like a reflection
    // on glass. The innermost disc has radius 26, which is the room the art has.
    inside(c);
    c.FillEllipse(m - 14, m - 18, 7, 4, Mix(tint, pal::White, 0.7)); // glint
    c.FillCircle(m + 19, m + 17, 2, Mix(tint, pal::White, 0.6));
    return c;
}

// Takes its canvas by value, so a freshly drawn one can be passed straight in and the outlined one
// handed back.
TCanvas Outlined(TCanvas c) {
    c.Outline(pal::Key, pal::Ink);
    return c;
}

struct TBonusArt {
    const char* Name;
    std::function<TCanvas()> Draw;
};

// Built on the first call and kept for the rest of the run. It holds only functions, so no bonus
// is drawn until Draw is called, and the table's order is the order of the pictures.
const std::vector<TBonusArt>& Bonuses() {
    static const std::vector<TBonusArt> Table{
        {"LevelGun",
         [] {
             return Bubble(pal::FlameOrange, [](TCanvas& c) { DrawBlaster(c, 62, 34, 1.5, true); });
         }},
        {"LevelMoney10",
         [] { return Bubble(pal::Gold, [](TCanvas& c) { DrawCoin(c, 37, 37, 20, 10); }); }},
        {"LevelMoney20",
         [] {
             return Bubble(pal::Gold, [](TCanvas& c) {
                 DrawCoin(c, 29, 42, 15, 20);
                 // Drawn second, so it overlaps the first: the centres are about 18.6 apart and
                 // the radii add up to 32.
                 DrawCoin(c, 44, 31, 17, 20);
             });
         }},
        {"LevelMoney50",
         [] {
             return Bubble(pal::Gold, [](TCanvas& c) {
                 // A money bag.
                 c.FillEllipse(37, 44, 20, 17, pal::Ink);
                 c.ShadedEllipse(37, 44, 18, 15, pal::WoodLight, pal::Wood, pal::WoodDark);
                 // The neck narrows from 18 pixels to 8 and ends at y 30, just inside the body,
                 // whose top is at y 29. The cord drawn next hides the join.
                 c.FillPolygon({{28, 20}, {46, 20}, {41, 30}, {33, 30}}, pal::Wood);
                 c.FillRect(31, 28, 12, 3, pal::GoldDark);
                 DrawLabel(c, "50", 17, 37, 38, EAlign::Centre, pal::GoldLight, pal::Gold,
                           pal::BronzeDark, 2);
             });
         }},
        {"LevelEngine",
         [] {
             return Bubble(pal::Teal, [](TCanvas& c) {
                 DrawJet(c, 29, 52, 13, 9, 180, 0.2);
                 DrawJet(c, 45, 52, 13, 9, 180, 0.7);
                 // The pack comes after the jets, so that it lies over the flames where they meet.
                 DrawJetPack(c, 37, 54, 1.4);
             });
         }},
        {"LevelMegaBomb",
         [] {
             return Bubble(pal::Danger, [](TCanvas& c) {
                 DrawBomb(c, 35, 40, 18, true, 0.3);
                 DrawStar(c, 35, 40, 9, 4, pal::FlameYellow);
             });
         }},
        {"LevelEnergo",
         [] { return Bubble(pal::Energo, [](TCanvas& c) { DrawShieldCrest(c, 37, 37, 21); }); }},
        {"LevelLife",
         [] {
             return Bubble(pal::Pink, [](TCanvas& c) {
                 DrawHeart(c, 37, 36, 18, pal::Danger, pal::White);
                 DrawLabel(c, "1UP", 13, 37, 30, EAlign::Centre, pal::White, pal::Cream,
                           pal::DangerDark, 1);
             });
         }},
    };
    return Table;
}

// The appearing sparkle: a ring of stars that swirls open, then closes into a flash.
std::vector<TCanvas> DrawItemStart() {
    std::vector<TCanvas> frames;
    constexpr int Count = 8;
    for (int i = 0; i < Count; ++i) {
        TCanvas c(SparkSize, SparkSize, pal::Key);
        // Dividing by Count - 1 makes the last frame land exactly on t = 1; Count must therefore
        // stay above 1.
        const double t = double(i) / (Count - 1), m = SparkSize / 2.0;
        // The radius is 6 in the first and last frames and peaks at about 19.6 in the two middle
        // ones, t = 3/7 and 4/7.
        const double r = 6 + 14 * std::sin(t * Pi);
        c.Ring(m, m, r + 1.5, std::max(0.0, r - 1.5), Mix(pal::EnergoLight, pal::FlameYellow, t));
        for (int k = 0; k < 6; ++k) {
            // Six stars stand 60 degrees apart, and the whole ring turns 2.5 radians over the
            // animation, about 20 degrees a frame.
            const double a = 2 * Pi * k / 6 + t * 2.5;
            DrawStar(c, m + std::cos(a) * r, m + std::sin(a) * r, 4.5, 1.8,
                     k % 2 ? pal::White : pal::FlameYellow);
        }
        // This star grows steadily from radius 4 to 12 while the ring closes again, which makes
        // the final flash.
        DrawStar(c, m, m, 4 + 8 * t, 1.5 + 3 * t, pal::White);
        frames.push_back(c);
    }
    return frames;
}

} // namespace

void AddItemPictures(std::vector<TMadePicture>& out) {
    out.push_back(PictureOf("Bomb", DrawHazardBomb()));
    // Frame 0 has the lamp off, and that is the one the help page shows.
    out.push_back(PictureOfFrames("Mine", {DrawMine(false), DrawMine(true)}));
    out.push_back(PictureOf("Dynamit", DrawDynamite()));
    for (const TBonusArt& b : Bonuses()) out.push_back(PictureOf(b.Name, Outlined(b.Draw())));
    out.push_back(PictureOfFrames("ItemStartAnim", DrawItemStart()));
}

} // namespace makedata

// The five backdrops of the levels, one mood each: dusk hills, night city, summer day,
// volcano, polar aurora. Kept a step darker and softer than the sprites so that the
// outlined figures stand out in front of them.
#include <cmath>
#include <functional>

#include "motifs.h"
#include "palette.h"
#include "picture_kit.h"

namespace makedata {

namespace {

// The scenes below use fixed positions chosen for this size, so changing it would not rescale
// them.
constexpr int W = 800, H = 600;

// A hill or mountain line from left to right, filled down to the bottom.
void Ridge(TCanvas& c, double baseY, double amp, double f1, double f2, double phase,
           TColour colour) {
    // Starting and ending in the bottom corners closes the outline around the ground below the
    // line.
    std::vector<TPoint> pts{{0, double(H)}};
    // The wave weights add up to 1, so the line stays within amp of baseY: base 400 with amp 40
    // keeps between rows 360 and 440. The step of 8 divides 800 evenly, so the last point meets
    // the right edge.
    for (int x = 0; x <= W; x += 8)
        pts.push_back({double(x), baseY - amp * (0.6 * std::sin(x * f1 + phase) +
                                                 0.4 * std::sin(x * f2 + phase * 2.3))});
    pts.push_back({double(W), double(H)});
    c.FillPolygon(pts, colour);
}

// Draws one triangle per top on a shared foot line, later mountains covering earlier ones. Passing
// the same colour for snow leaves the caps out.
void Peaks(TCanvas& c, double baseY, const std::vector<TPoint>& tops, TColour colour,
           TColour snow) {
    for (const TPoint& t : tops) {
        // Sides have a fixed slope: a top at 270 over a foot at 440 is 170 high and reaches 221
        // pixels to either side.
        const double half = (baseY - t.Y) * 1.3;
        c.FillPolygon({{t.X - half, baseY}, {t.X, t.Y}, {t.X + half, baseY}}, colour);
        if (snow != colour) {
            // The cap uses the same 1.3 slope, so its edges lie exactly on the mountain's sides;
            // its last two points make the lower edge ragged.
            const double s = (baseY - t.Y) * 0.28;
            c.FillPolygon({{t.X - s * 1.3, t.Y + s},
                           {t.X, t.Y},
                           {t.X + s * 1.3, t.Y + s},
                           {t.X + s * 0.4, t.Y + s * 0.75},
                           {t.X - s * 0.3, t.Y + s * 1.1}},
                          snow);
        }
    }
    // Fills everything below the foot line, so nearer ground has to be drawn after the peaks.
    c.FillRect(0, int(baseY), W, H - int(baseY), colour);
}

void Pine(TCanvas& c, double x, double baseY, double h, TColour colour) {
    c.FillRect(int(x - 2), int(baseY - h * 0.2), 4, int(h * 0.2) + 1, colour);
    for (int k = 0; k < 3; ++k) {
        // Every tier starts a quarter of the height lower and is wider than the one above. The
        // lowest ends 0.12 h above the foot, which leaves that much trunk showing: 6 pixels for a
        // pine of 50.
        const double top = baseY - h + k * h * 0.25, w = h * (0.22 + k * 0.09);
        c.FillPolygon({{x - w, top + h * 0.38}, {x, top}, {x + w, top + h * 0.38}}, colour);
    }
}

// All four shapes share one opaque colour, so their overlaps do not show and the cloud reads as a
// single mass.
void SoftCloud(TCanvas& c, double x, double y, double s, TColour colour) {
    c.FillEllipse(x, y, 60 * s, 14 * s, colour);
    c.FillCircle(x - 22 * s, y - 8 * s, 18 * s, colour);
    c.FillCircle(x + 10 * s, y - 14 * s, 24 * s, colour);
    c.FillCircle(x + 36 * s, y - 4 * s, 15 * s, colour);
}

TCanvas DuskHills() {
    TCanvas c(W, H, pal::DuskTop);
    // The two gradients meet at row 420 in the same colour, which hides the seam.
    c.VerticalGradient(0, 0, W, 420, pal::DuskTop, pal::DuskLow);
    c.VerticalGradient(0, 420, W, 180, pal::DuskLow, pal::FlameRed);
    // Stars go in before the sun and hills, which then cover any that fall behind them.
    ScatterStars(c, 31, 70, 160);
    c.FillCircle(560, 390, 80, Mix(pal::DuskLow, pal::FlameYellow, 0.5));
    c.FillCircle(560, 390, 64, Mix(pal::DuskLow, pal::FlameWhite, 0.7));
    // The bands run 40 pixels past the halo on both sides, so they streak the sky as well as the
    // disc.
    for (int y = 330; y < 470; y += 14)
        c.FillRect(440, y, 240, 3, Mix(pal::DuskLow, pal::FlameOrange, 0.5)); // sun bands
    // Ridges are laid from far to near, each with a lower base line; the farthest takes in some
    // sky colour as haze.
    Ridge(c, 400, 40, 0.006, 0.017, 0.5, Mix(pal::VioletDark, pal::DuskLow, 0.35));
    Ridge(c, 470, 30, 0.009, 0.023, 2.0, Mix(pal::VioletDark, pal::Ink, 0.3));
    Ridge(c, 540, 22, 0.012, 0.031, 4.0, Mix(pal::Ink, pal::VioletDark, 0.3));
    // The foot follows the main wave of the front ridge, with the same 0.012 and 4, but lower
    // down. It stays at least 8 pixels below the crest, so no pine floats above the ground.
    for (int x = 30; x < W; x += 95)
        Pine(c, x + (x % 3) * 11, 560 - 10 * std::sin(x * 0.012 + 4), 46 + (x % 5) * 6, pal::Ink);
    return c;
}

TCanvas NightCity() {
    TCanvas c(W, H, pal::NightTop);
    c.VerticalGradient(0, 0, W, H, pal::NightTop, Mix(pal::NightLow, pal::TealDark, 0.4));
    ScatterStars(c, 41, 320, 380);
    c.FillCircle(140, 150, 38, Mix(pal::NightTop, pal::Cream, 0.3));
    c.FillCircle(140, 150, 33, pal::Cream);
    c.FillCircle(130, 142, 6, Shade(pal::Cream, 0.85));
    c.FillCircle(152, 160, 4, Shade(pal::Cream, 0.85));
    // Both layers draw from this one dice, so an added or removed call changes all the buildings
    // and windows that come after it.
    TDice dice(43);
    const TColour far = Mix(pal::NightLow, pal::NightTop, 0.4),
                  near = Mix(pal::Ink, pal::NightTop, 0.3);
    // The far layer comes first and has taller buildings, so its skyline still shows above the
    // near one.
    for (int layer = 0; layer < 2; ++layer) {
        const TColour body = layer ? near : far;
        // The step to the next building is drawn separately from the width, so neighbours may
        // overlap or leave a gap. Starting at -10 lets the first one run off the left edge.
        for (int x = -10; x < W; x += 30 + dice.Below(30)) {
            const int bw = 30 + dice.Below(40),
                      bh = (layer ? 80 : 150) + dice.Below(layer ? 120 : 160);
            const int top = 600 - bh;
            c.FillRect(x, top, bw, bh, body);
            if (dice.Below(4) == 0) c.FillRect(x + bw / 2 - 1, top - 20, 2, 20, body); // antenna
            // Windows sit on a 10 by 14 grid, and the limit on wx keeps them inside the wall: a
            // building 30 wide has two columns, at 5 and 15.
            for (int wy = top + 8; wy < 590; wy += 14)
                for (int wx = x + 5; wx + 6 < x + bw; wx += 10)
                    if (dice.Below(layer ? 4 : 6) == 0)
                        c.FillRect(wx, wy, 5, 6,
                                   Mix(body, dice.Below(3) ? pal::FlameYellow : pal::EnergoLight,
                                       layer ? 0.8 : 0.45));
        }
    }
    return c;
}

TCanvas SummerDay() {
    TCanvas c(W, H, pal::DayTop);
    c.VerticalGradient(0, 0, W, 460, pal::DayTop, pal::DayLow);
    c.FillCircle(660, 120, 44, Mix(pal::DayLow, pal::FlameYellow, 0.4));
    c.FillCircle(660, 120, 36, pal::GoldLight);
    // The cloud size comes from its x position: 170 leaves a remainder of 2 and gives 1.1, while
    // the other three are multiples of 3 and give 0.9.
    for (const TPoint& p : std::vector<TPoint>{{170, 140}, {420, 90}, {330, 230}, {720, 260}})
        SoftCloud(c, p.X, p.Y, 0.9 + std::fmod(p.X, 3.0) * 0.1, Mix(pal::White, pal::DayLow, 0.3));
    Peaks(c, 440, {{120, 270}, {300, 230}, {520, 290}, {700, 250}},
          Mix(pal::Steel, pal::DayLow, 0.45), Mix(pal::White, pal::DayLow, 0.2));
    Ridge(c, 470, 26, 0.007, 0.019, 1.0, Mix(pal::Grass, pal::DayLow, 0.35));
    Ridge(c, 530, 22, 0.011, 0.027, 3.0, Mix(pal::GrassDark, pal::Grass, 0.4));
    // These pines follow the front ridge's main wave too, here 0.011 and 3, which keeps their feet
    // below its crest.
    for (int x = 40; x < W; x += 130)
        Pine(c, x, 548 - 8 * std::sin(x * 0.011 + 3), 50, Shade(pal::GrassDark, 0.8));
    return c;
}

TCanvas Volcano() {
    TCanvas c(W, H, pal::Ember);
    c.VerticalGradient(0, 0, W, 380, Mix(pal::Ink, pal::Ember, 0.4), pal::FlameRed);
    c.VerticalGradient(0, 380, W, 220, pal::FlameRed, pal::FlameOrange);
    // The volcano, its glowing crater and a lava tongue.
    c.FillPolygon({{140, 600}, {330, 250}, {470, 250}, {680, 600}},
                  Mix(pal::Ink, pal::Ember, 0.35));
    // The glow spans columns 328 to 472, just enough to hide the flat top of the cone between 330
    // and 470.
    c.FillEllipse(400, 252, 72, 10, pal::FlameYellow);
    c.FillPolygon({{380, 252}, {420, 252}, {440, 360}, {410, 460}, {395, 360}}, pal::FlameOrange);
    // A narrower, shorter tongue inside the first gives the lava a bright core with a darker edge.
    c.FillPolygon({{396, 256}, {410, 256}, {420, 340}, {405, 420}}, pal::FlameYellow);
    // A plume of ash.
    for (int k = 0; k < 7; ++k)
        c.FillCircle(400 + std::sin(k * 1.3) * 30 + k * 16, 210 - k * 28, 26 + k * 6,
                     Mix(pal::Smoke, pal::Ember, 0.3 + k * 0.06));
    Ridge(c, 520, 24, 0.01, 0.03, 2.5, Mix(pal::Ink, pal::Ember, 0.2));
    TDice dice(53);
    // Sparks come last, so they pass in front of the cone and the plume as well as the sky.
    for (int i = 0; i < 120; ++i) { // drifting sparks
        const int x = dice.Below(W), y = dice.Below(520);
        c.FillRect(x, y, 2, 2, dice.Below(3) ? pal::FlameOrange : pal::FlameYellow);
    }
    return c;
}

TCanvas PolarAurora() {
    TCanvas c(W, H, pal::NightTop);
    c.VerticalGradient(0, 0, W, H, Mix(pal::NightTop, pal::Black, 0.3),
                       Mix(pal::TealDark, pal::NightTop, 0.3));
    ScatterStars(c, 61, 260, 420);
    // Aurora curtains along a few waving bands, fading downwards, with broad rays (tens of
    // pixels wide, so that they stay smooth when the picture is scaled).
    for (int band = 0; band < 3; ++band) {
        const TColour col =
            band == 1 ? pal::Energo : (band == 0 ? pal::SlimeLight : pal::VioletLight);
        for (int x = 0; x < W; ++x) {
            // The bands hang 55 pixels apart and sway by up to 54. With a length of at most 80,
            // the curtains stay between rows 36 and 334, which matters because Get below does not
            // check its coordinates.
            const double top = 90 + band * 55 + 40 * std::sin(x * 0.008 + band * 1.7) +
                               14 * std::sin(x * 0.031 + band);
            const double len = 50 + 30 * std::sin(x * 0.02 + band * 2.1);
            // The strength varies between 0.21 and 0.51, so even the brightest ray lets about half
            // of the sky through.
            const double rays =
                0.36 + 0.1 * std::sin(x * 0.09 + band * 2.9) + 0.05 * std::sin(x * 0.23 + band);
            for (int y = int(top); y < top + len; ++y) {
                const double t = (y - top) / len;
                // Blends with what is already there, so stars and earlier bands shine through; a
                // curtain is strongest at its top and fades to nothing at its lower end.
                c.Put(x, y, Mix(c.Get(x, y), col, (1 - t) * rays));
            }
        }
    }
    Peaks(c, 470, {{90, 330}, {260, 290}, {450, 340}, {640, 300}, {790, 350}},
          Mix(pal::IceDark, pal::NightTop, 0.5), Mix(pal::Ice, pal::IceBlue, 0.3));
    Ridge(c, 520, 18, 0.01, 0.025, 0.7, Mix(pal::IceBlue, pal::NightTop, 0.55));
    // The remainder of x by 4 alternates between 0 and 2 at this spacing, so heights alternate
    // between 40 and 56. The fixed foot at 560 is below the ridge, which never dips past 538.
    for (int x = 20; x < W; x += 70)
        Pine(c, x, 560, 40 + (x % 4) * 8, Mix(pal::Ink, pal::TealDark, 0.35));
    return c;
}

struct TBackdrop {
    const char* Name;
    TCanvas (*Draw)();
};
// Pairs a picture name with the function that draws it; a new backdrop needs only its function and
// a row here.
const TBackdrop Backdrops[] = {{"Background1", DuskHills},
                               {"Background2", NightCity},
                               {"Background3", SummerDay},
                               {"Background4", Volcano},
                               {"Background5", PolarAurora}};

} // namespace

// Draws all the backdrops at once and appends them in table order, leaving what is already in the
// list alone.
void AddBackgroundPictures(std::vector<TMadePicture>& out) {
    for (const TBackdrop& b : Backdrops) out.push_back(PictureOf(b.Name, b.Draw()));
}

} // namespace makedata

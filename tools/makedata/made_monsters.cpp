// The monsters and every bullet, bomb and spit they (and the hero) fire.
#include <cmath>

#include "motifs.h"
#include "palette.h"
#include "picture_kit.h"

namespace makedata {

namespace {

// Paints the walkers, flyers and shots as small canvases and appends them to the caller's picture
// list. Each drawing starts on a canvas of the key colour and is painted back to front, so later
// shapes cover the joints of earlier ones, and the ink outline goes on last. Walk runs a walking
// monster's draw function at four phases and mirrors the frames for the left-facing set, while the
// other drawings take no phase and give a single frame. Nothing is shared between the drawings
// except the palette and the small helpers for eyes, teeth, thrusters and outline.
constexpr double Pi = 3.14159265358979;

// lookX runs from -1 (left) through 0 (straight ahead) to 1 (right). At full tilt the pupil
// reaches 0.35r + 0.5r = 0.85r, so it stays inside the white. The glint is put last because it
// sits on the pupil, up and to the left of its centre.
void Eye(TCanvas& c, double x, double y, double r, double lookX) {
    c.FillCircle(x, y, r, pal::White);
    c.FillCircle(x + lookX * r * 0.35, y, r * 0.5, pal::Ink);
    c.Put(int(x + lookX * r * 0.35 - r * 0.2), int(y - r * 0.25), pal::White);
}

// Splits x0..x1 into equal teeth that hang from y. From 24 to 40 with 4 teeth, each is 4 wide and
// its tip is 3.6 below y.
void Teeth(TCanvas& c, double x0, double x1, double y, int count) {
    const double w = (x1 - x0) / count;
    for (int k = 0; k < count; ++k)
        c.FillPolygon({{x0 + k * w, y}, {x0 + (k + 1) * w, y}, {x0 + (k + 0.5) * w, y + w * 0.9}},
                      pal::White);
}

// Takes the canvas by value, so the caller's own is not outlined. Call it after the last shape:
// anything painted later could cover the outline or stick out past it.
TCanvas Finished(TCanvas c) {
    c.Outline(pal::Key, pal::Ink);
    return c;
}

// Kind 1: a horned violet blob that waddles along its platform. Facing right.
TCanvas DrawWalker(double phase) {
    TCanvas c(48, 44, pal::Key);
    const double s = std::sin(phase * 2 * Pi);
    // The feet move in opposite directions: at phase 0.25 they stand at x 17 and 22, at 0.75 at x
    // 9 and 30.
    c.FillRoundRect(int(13 + s * 4), 34, 10, 9, 3, pal::VioletDark); // feet
    c.FillRoundRect(int(26 - s * 4), 34, 10, 9, 3, pal::VioletDark);
    // The absolute value lifts the body on both strides, by 1.5 at phases 0.25 and 0.75. Rows
    // count downwards, so bob is subtracted.
    const double bob = std::fabs(s) * 1.5;
    c.FillPolygon({{10, 16 - bob}, {6, 1}, {18, 10 - bob}}, pal::Cream); // horns
    c.FillPolygon({{36, 10 - bob}, {42, 1}, {40, 17 - bob}}, pal::Cream);
    c.ShadedEllipse(24, 23 - bob, 20, 15, pal::VioletLight, pal::Violet, pal::VioletDark);
    Eye(c, 30, 18 - bob, 6, 1);
    c.FillEllipse(32, 30 - bob, 9, 4, pal::Ink);
    Teeth(c, 24, 40, 27 - bob, 4);
    return Finished(c);
}

// Kind 4: a green cyclops with a cannon on its head (it fires from its upper front).
TCanvas DrawShooter(double phase) {
    TCanvas c(50, 50, pal::Key);
    const double s = std::sin(phase * 2 * Pi);
    c.FillRoundRect(int(12 + s * 4), 40, 11, 9, 3, pal::SlimeDark);
    c.FillRoundRect(int(27 - s * 4), 40, 11, 9, 3, pal::SlimeDark);
    c.FillRect(28, 6, 20, 7, pal::Gunmetal); // cannon
    c.FillRect(28, 6, 20, 2, pal::Steel);
    c.FillRect(44, 5, 4, 9, pal::SteelDark);
    c.ShadedEllipse(24, 28, 19, 17, pal::SlimeLight, pal::Slime, pal::SlimeDark);
    // Painted after the body, whose top is at row 11, so that the mount overlaps it and joins the
    // cannon to the head.
    c.FillRect(20, 8, 14, 6, pal::SteelDark); // mount
    Eye(c, 28, 25, 8, 1);
    c.FillRect(20, 37, 18, 3, pal::Ink);
    return Finished(c);
}

// Thrusters under a flyer: flames hang at x-4 and x+30 (each 19 wide).
void Thrusters(TCanvas& c, int bottom) {
    // Each nozzle is centred under its flame: 1 + 4.5 and -3 - 1 + 9.5 both give 5.5, and the
    // right pair meets at 39.5. Callers pass the canvas height as bottom and draw the body
    // afterwards, over the nozzle tops.
    for (int x : {1, 35}) {
        c.FillRect(x, bottom - 7, 9, 7, pal::SteelDark);
        c.FillRect(x + 1, bottom - 3, 7, 3, pal::Gunmetal);
    }
}

// Kind 2: a one-eyed bouncing drone.
TCanvas DrawBouncer() {
    TCanvas c(44, 42, pal::Key);
    Thrusters(c, 42);
    c.ShadedEllipse(22, 20, 19, 17, pal::SteelLight, pal::Teal, pal::TealDark);
    c.FillRect(4, 21, 36, 3, pal::TealDark);
    Eye(c, 22, 17, 8, 0);
    c.FillRect(20, 0, 3, 4, pal::SteelDark);
    c.FillCircle(21.5, 1.5, 1.5, pal::Danger);
    return Finished(c);
}

// Kind 5: the chaser, a horned red imp on thrusters.
TCanvas DrawChaser() {
    TCanvas c(44, 44, pal::Key);
    Thrusters(c, 44);
    c.FillPolygon({{6, 14}, {2, 0}, {15, 8}}, pal::Cream);
    c.FillPolygon({{38, 14}, {42, 0}, {29, 8}}, pal::Cream);
    c.ShadedEllipse(22, 21, 19, 17, Shade(pal::Danger, 1.3), pal::Danger, pal::DangerDark);
    // The pupils turn towards each other, which keeps the face symmetric, so one picture serves
    // without a mirrored twin.
    Eye(c, 15, 18, 5, 0.5);
    Eye(c, 29, 18, 5, -0.5);
    c.FillPolygon({{9, 11}, {20, 15}, {19, 12}}, pal::Ink); // angry brows
    c.FillPolygon({{35, 11}, {24, 15}, {25, 12}}, pal::Ink);
    c.FillEllipse(22, 30, 8, 4, pal::Ink);
    Teeth(c, 15, 29, 27, 4);
    return Finished(c);
}

// Kind 6: a pink spitter with a wide mouth at its upper left.
TCanvas DrawSpitter() {
    TCanvas c(45, 41, pal::Key);
    Thrusters(c, 41);
    c.ShadedEllipse(23, 19, 20, 16, Shade(pal::Pink, 1.3), pal::Pink, pal::PinkDark);
    Eye(c, 30, 11, 5, 0.6);
    Eye(c, 39, 15, 4, 0.6);
    c.FillEllipse(14, 13, 8, 6, pal::Ink); // the spit leaves from (13, 7)
    c.FillEllipse(14, 15, 5, 3, pal::DangerDark);
    c.FillCircle(9, 21, 2, pal::Slime); // a drip
    return Finished(c);
}

// Kind 3: a rocket fish flying right, its nozzle at the left (flame at x-11, y+0).
TCanvas DrawRocketFish() {
    TCanvas c(64, 36, pal::Key);
    c.FillRect(0, 4, 8, 12, pal::SteelDark);
    c.FillRect(0, 6, 3, 8, pal::Gunmetal);
    c.FillPolygon({{18, 10}, {8, 0}, {26, 8}}, pal::TealDark); // fins
    c.FillPolygon({{20, 26}, {10, 35}, {30, 26}}, pal::TealDark);
    // Painted over the roots of the fins and the front end of the nozzle, so they seem to grow out
    // of the body.
    c.ShadedEllipse(34, 17, 28, 13, pal::SteelLight, pal::Teal, pal::TealDark);
    c.FillPolygon({{52, 20}, {62, 19}, {54, 25}}, pal::Ink); // jaw
    Teeth(c, 48, 60, 19, 3);
    Eye(c, 48, 12, 4.5, 1);
    for (int x = 22; x < 42; x += 7) c.FillRect(x, 14, 2, 8, pal::TealDark); // gills
    return Finished(c);
}

// Kind 7: a bomber airship flying left; hatch under (20, 40), exhaust at x 78.
TCanvas DrawBomber() {
    TCanvas c(100, 48, pal::Key);
    c.FillRect(72, 5, 8, 11, pal::SteelDark); // exhaust pipe, flame hangs from x 78
    c.FillRect(76, 6, 4, 9, pal::Gunmetal);
    c.FillPolygon({{60, 8}, {76, 0}, {74, 14}}, pal::VioletDark); // tail fins
    c.FillPolygon({{60, 26}, {76, 34}, {72, 20}}, pal::VioletDark);
    c.ShadedEllipse(38, 17, 36, 15, pal::VioletLight, pal::Violet, pal::VioletDark);
    for (int x = 14; x < 64; x += 12)
        c.FillRect(x, 5, 2, 24, Shade(pal::Violet, 0.85)); // envelope seams
    c.FillRoundRect(10, 31, 30, 11, 4, pal::Gunmetal);     // gondola
    c.FillRect(16, 34, 4, 4, pal::FlameYellow);
    c.FillRect(26, 34, 4, 4, pal::FlameYellow);
    c.FillRect(18, 42, 8, 4, pal::SteelDark); // bomb hatch
    // Looks left, as the nose is on the left; this drawing is added without a mirrored copy.
    Eye(c, 12, 15, 5, -1);
    c.FillPolygon({{4, 21}, {16, 22}, {6, 25}}, pal::Ink); // grin
    return Finished(c);
}

// Both directions come from the same drawing, so their frames stay in step.
std::vector<TCanvas> Walk(TCanvas (*draw)(double), bool left) {
    std::vector<TCanvas> frames;
    for (int i = 0; i < 4; ++i) {
        // Dividing by 4.0 keeps the fraction: the phases are 0, 0.25, 0.5 and 0.75. Phase 1 is
        // left out because it would repeat the pose of phase 0.
        const TCanvas f = draw(i / 4.0);
        frames.push_back(left ? f.Mirrored() : f);
    }
    return frames;
}

// Returns the bolt without an outline; AddMonsterPictures adds it through Finished.
TCanvas DrawPlayerBolt() {
    TCanvas c(16, 8, pal::Key); // symmetric: it flies both ways
    c.FillEllipse(8, 4, 7.5, 3.5, pal::FlameOrange);
    c.FillEllipse(8, 4, 5.5, 2.2, pal::FlameYellow);
    c.FillEllipse(8, 4, 3, 1.2, pal::FlameWhite);
    return c;
}

// The flat dark disc is one pixel larger in radius than the shaded ball, which leaves a dark rim.
// For size 11 the centre is 5.5 and the radii are 5 and 4. The size must exceed 3, or the ball's
// radius is no longer positive.
TCanvas DrawOrb(int size, TColour light, TColour mid, TColour dark) {
    TCanvas c(size, size, pal::Key);
    const double m = size / 2.0;
    c.FillCircle(m, m, m - 0.5, dark);
    c.ShadedEllipse(m, m, m - 1.5, m - 1.5, light, mid, dark);
    return Finished(c);
}

// The small drop overlaps the large one (centres about 6 apart, radii adding up to 7.7), so the
// two form one shape.
TCanvas DrawSpit(TColour light, TColour mid, TColour dark) {
    TCanvas c(14, 14, pal::Key);
    c.FillCircle(8, 8, 5.5, mid);
    c.FillCircle(3.5, 4, 2.2, mid);
    c.FillCircle(7, 7, 3, light);
    c.FillCircle(10, 10, 2, dark);
    return Finished(c);
}

// The body colour comes first here, whereas DrawOrb and DrawSpit take the light one first; swapped
// arguments would still compile.
TCanvas DrawFallingBomb(TColour body, TColour light, TColour dark) {
    TCanvas c(16, 22, pal::Key);
    c.FillPolygon({{4, 0}, {12, 0}, {10, 7}, {6, 7}}, pal::SteelDark); // tail fins up: it falls
    c.FillRect(7, 0, 2, 8, pal::Steel);
    c.ShadedEllipse(8, 14, 7, 7.5, light, body, dark);
    return Finished(c);
}

} // namespace

// Only appends, so pictures already in out keep their places. The names travel with the pictures
// into the packed list.
void AddMonsterPictures(std::vector<TMadePicture>& out) {
    out.push_back(PictureOfFrames("Monster1Right", Walk(DrawWalker, false)));
    out.push_back(PictureOfFrames("Monster1Left", Walk(DrawWalker, true)));
    out.push_back(PictureOf("Monster2", DrawBouncer()));
    const TCanvas fish = DrawRocketFish();
    out.push_back(PictureOf("Monster3Right", fish));
    out.push_back(PictureOf("Monster3Left", fish.Mirrored()));
    out.push_back(PictureOfFrames("Monster4Right", Walk(DrawShooter, false)));
    out.push_back(PictureOfFrames("Monster4Left", Walk(DrawShooter, true)));
    out.push_back(PictureOf("Monster5", DrawChaser()));
    out.push_back(PictureOf("Monster6", DrawSpitter()));
    out.push_back(PictureOf("Monster7", DrawBomber()));
    out.push_back(PictureOf("BulletPlayer", Finished(DrawPlayerBolt())));
    out.push_back(
        PictureOf("BulletEnemy", DrawOrb(11, pal::FlameYellow, pal::Danger, pal::DangerDark)));
    out.push_back(PictureOf("Spittle1", DrawSpit(pal::Ice, pal::IceBlue, pal::IceDark)));
    out.push_back(PictureOf("Spittle2", DrawSpit(pal::SlimeLight, pal::Slime, pal::SlimeDark)));
    out.push_back(
        PictureOf("Monster7_Bomb1", DrawFallingBomb(pal::Gunmetal, pal::Steel, pal::Black)));
    out.push_back(
        PictureOf("Monster7_Bomb2", DrawFallingBomb(pal::IceBlue, pal::Ice, pal::IceDark)));
}

} // namespace makedata

// The head-up display: the panel numbers, the energy bar and the bonus seconds.
#include <gtest/gtest.h>

#include <vector>

#include "services/font_text.h"
#include "services/main_form.h"
#include "world/built_game.h"
#include "world/game_dialog.h"
#include "world/game_state.h"
#include "world/hud.h"
#include "world/player.h"

namespace {

using namespace worldtest;
using namespace world;

// Checks the head-up display by drawing it alone on an empty back buffer and reading pixels back,
// so whatever is not black belongs to it. SetUp brings a new game past the level intro; each test
// then sets the score, energy, bonus or level directly and draws without a tick in between.
// Drawing is not free of side effects: each DrawHud also moves the energy blink timer on, so the
// number of draws matters.
class Hud : public BuiltGameTest {
protected:
    void SetUp() override {
        BuiltGameTest::SetUp();
        StartWithBuiltData();
        PickNewGame();
        TickUntil([] { return GameDialog == gdNone; }, 100);
    }
    // The HUD alone on a cleared back buffer.
    void DrawAlone() {
        form->MDXDraw.ClearBackBuffer();
        DrawHud();
    }
    // The leftmost drawn column within a box, or -1.
    int LeftmostDrawn(int x0, int x1, int y0, int y1) {
        // Columns are the outer loop, so the first hit is the leftmost. The right and lower bounds
        // are exclusive.
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (Pixel(x, y) != 0) return x;
        return -1;
    }
};

TEST_F(Hud, CoveredColumnsShowTheEnergyLost) {
    // 370 is a timer value at which the bar shows its true length instead of flashing.
    const int32_t covered[] = {54, 44, 33, 22, 11, 0}; // energy 0 to 5
    for (int32_t e = 0; e <= 5; ++e) EXPECT_EQ(CoveredEnergyColumns(e, 370), covered[e]) << e;
}

TEST_F(Hud, TheBarFlashesAtLowEnergyInA15TickPattern) {
    struct TCase {
        int32_t Energy;
        std::vector<int32_t> Covered;
    };
    // Each draw takes 30 off the timer: 400 gives 54, 370 to 310 give 33, 280 to 220 give 54, 190
    // to 100 give 33, and 70 to -20 give 54 again. At 54 the whole bar is covered, at 33 it shows
    // energy 2.
    const std::vector<int32_t> two = {54, 33, 33, 33, 54, 54, 54, 33, 33, 33, 33, 54, 54, 54, 54};
    const TCase cases[] = {
        {2, two}, {3, std::vector<int32_t>(15, 22)}, {0, std::vector<int32_t>(15, 54)}};
    for (const TCase& c : cases) {
        Player->Energy = c.Energy;
        // From 0 the first draw restarts the timer at 400. The fifteenth leaves 400 - 14 x 30 =
        // -20, and the next restarts it.
        Player->EnergyBlinkTimer = 0;
        std::vector<int32_t> seen;
        std::vector<int32_t> counters;
        for (int i = 0; i < 30; ++i) {
            DrawAlone();
            counters.push_back(Player->EnergyBlinkTimer);
            // Uses the timer as the draw left it, so seen[0] belongs to 400.
            if (i < 15) seen.push_back(CoveredEnergyColumns(c.Energy, Player->EnergyBlinkTimer));
        }
        EXPECT_EQ(seen, c.Covered) << c.Energy;
        EXPECT_EQ(counters[0], 400);
        EXPECT_EQ(counters[14], -20);
        EXPECT_EQ(counters[15], 400);
    }
}

TEST_F(Hud, TheBarIsCoveredFromItsRightEnd) {
    uint16_t colour = 0;
    ASSERT_TRUE(form->MDXImageList.FindImage("HealthBar").PatternPixel(0, 0, 0, colour));
    struct TCase {
        int32_t Energy;
        int Covered;
    };
    for (const TCase& c : {TCase{5, 0}, TCase{0, 54}, TCase{3, 22}}) {
        Player->Energy = c.Energy;
        Player->EnergyBlinkTimer = 380; // the bar shows its value
        DrawAlone();
        for (int x = 590; x <= 660; ++x) {
            // Energy 3 covers 22 columns, 633 to 654; energy 0 covers 601 to 654. The columns on
            // either side of the bar are checked too.
            const bool coveredColumn = x <= 654 && x > 654 - c.Covered;
            EXPECT_EQ(Pixel(x, 34) == colour, coveredColumn) << "energy " << c.Energy << " x " << x;
        }
    }
}

TEST_F(Hud, NumbersAreRightAlignedUpToSixDigits) {
    ASSERT_EQ(PanelY, 0);
    const int y0 = 31, y1 = 31 + 12;
    struct TCase {
        int32_t Score;
        int Shift; // left of the one-digit place
    };
    // Each digit is 6 pixels wide, so five digits start 4 x 6 = 24 further left. From the seventh
    // digit on the start stays at 30 and the number grows to the right.
    const TCase cases[] = {{1, 0},       {10, 6},       {10000, 24},
                           {100000, 30}, {1000000, 30}, {10000000, 30}};
    GameScore = 1;
    DrawAlone();
    const int oneDigit = LeftmostDrawn(100, 240, y0, y1);
    // Also rules out -1, and leaves room in the box for the largest shift.
    ASSERT_GE(oneDigit, 150);
    for (const TCase& c : cases) {
        GameScore = c.Score;
        DrawAlone();
        EXPECT_EQ(LeftmostDrawn(100, 240, y0, y1), oneDigit - c.Shift) << c.Score;
    }
}

TEST_F(Hud, BonusSecondsShowTwentyWhenTakenAndNineteenAfter) {
    // Where the small font's pen ends after a text drawn at a place.
    auto penAfter = [](const std::string& text, int32_t x) {
        shell::SetFontStyle(0);
        shell::DrawFontText(text, x, 23);
        return std::make_pair(shell::LastCharX, shell::LastCharIndex);
    };
    // The pen position is left by the last text drawn, so this works only while the bonus seconds
    // are what DrawHud writes last.
    auto hud = [&] {
        DrawAlone();
        return std::make_pair(shell::LastCharX, shell::LastCharIndex);
    };
    EXPECT_EQ(hud(), penAfter("0", 737)); // without a bonus
    Player->GiveBonus(bkGun);
    // Two digits start at 731, 6 pixels left of the single digit's 737.
    EXPECT_EQ(hud(), penAfter("20", 731));
    Tick(); // the bonus countdown runs before the frame
    // One tick takes 30 off 20000, and only whole seconds are shown, so 19970 reads 19.
    EXPECT_EQ(Player->BonusTime, 19970);
    EXPECT_EQ(hud(), penAfter("19", 731));
}

TEST_F(Hud, NumbersRestAtY31WithThePanel) {
    auto topmost = [&] {
        for (int y = 0; y < 80; ++y)
            for (int x = 40; x < 270; ++x)
                if (Pixel(x, y) != 0) return y;
        return -1;
    };
    DrawAlone();
    const int resting = topmost();
    // Lifting the panel by 15 must lift the numbers by the same 15, which shows that their place
    // is taken from PanelY.
    PanelY = -15;
    DrawAlone();
    EXPECT_EQ(topmost(), resting - 15);
    EXPECT_GE(resting, 31);
}

TEST_F(Hud, TheLevelIntroShowsTheLevelNumberKeptCentred) {
    ShowGameDialog(gdLevelIntro);
    const int y0 = 284, y1 = 284 + 20;
    struct TCase {
        int32_t Level;
        int Shift;
    };
    CurrentLevel = 1;
    DrawAlone();
    const int one = LeftmostDrawn(280, 520, y0, y1);
    ASSERT_GE(one, 326);
    // The number grows to both sides, so each further digit moves its left edge by 8 pixels: 12 by
    // 8, 100 by 16.
    for (const TCase& c : {TCase{2, 0}, TCase{12, 8}, TCase{100, 16}}) {
        CurrentLevel = c.Level;
        DrawAlone();
        EXPECT_EQ(LeftmostDrawn(280, 520, y0, y1), one - c.Shift) << c.Level;
    }
    // Dialogs without a caption of their own draw none.
    CloseGameDialog();
    // The same box is empty once the dialog is closed, so the number measured above came from the
    // dialog.
    DrawAlone();
    EXPECT_EQ(LeftmostDrawn(280, 520, y0, y1), -1);
}

} // namespace

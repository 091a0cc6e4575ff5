/*
 * Opens the high score and help screens from the main menu and works them by clicks and arrow
 * keys, checking the shell's globals, the drawn pixels, the engine's sprites and what the
 * simulated machine recorded. The shared fixture starts the game and draws one frame, so the tests
 * begin on the main menu. Its Open helper selects an item by number and clicks it; the number
 * belongs to whichever screen is current, so the same call enters a screen, presses its buttons
 * and leaves it. Pixels are read only after a Tick has drawn the change.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>

#include "platform/keys.h"
#include "records/game_options.h"
#include "records/high_scores.h"
#include "services/audio.h"
#include "services/menu.h"
#include "services/screens.h"
#include "services/web.h"
#include "shell/help_screen.h"
#include "shell/high_score_screen.h"
#include "shell/main_menu.h"
#include "support/game_fixture.h"

namespace {

using namespace platform::vk;
using testsupport::GlyphColour;
using testsupport::PictureColour;

class MenuScreens : public testsupport::GameTest {
protected:
    // The data files must be in place before StartUp, which reads them and stops with a message
    // when it cannot use one.
    void SetUp() override {
        GameTest::SetUp();
        WriteDataFiles();
        GameTest::StartUp();
        Tick();
    }
    // Sets the selection directly, without moving the pointer, and the click then acts on that
    // item. The closing Tick draws the result.
    void Open(int item) {
        shell::MenuSelected = item;
        Click();
        Tick();
    }
    // Glyphs are counted from '/' (47) as 0, so '1' is glyph 2 and 'A' is glyph 18.
    uint16_t Medium(char c) { return GlyphColour(2, c - 47); }
};

class HighScoreScreen : public MenuScreens {};

TEST_F(HighScoreScreen, DrawsRankNameAndScoreOfTheTenEntries) {
    records::ResetHighScores();
    records::HighScores[4].Name = "";
    records::HighScores[10].Score = -7;
    Open(shell::miHighScores);
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
    EXPECT_EQ(shell::MenuSelected, shell::hiBack);
    // Rows are 24 pixels apart: entry 1 at 224, entry 4 at 224 + 3 * 24 = 296, entry 10 at 224 + 9
    // * 24 = 440.
    EXPECT_EQ(Pixel(55, 224), Medium('1'));
    EXPECT_EQ(Pixel(190, 224), Medium('A')); // "ANONYMOUS"
    EXPECT_EQ(Pixel(466, 224), Medium('1')); // 1000
    EXPECT_EQ(Pixel(466 + 11, 224), Medium('0'));
    // Entry 4 has no name: its column shows the title picture or background only.
    EXPECT_EQ(Pixel(55, 296), Medium('4'));
    EXPECT_NE(Pixel(190, 296), Medium('A'));
    EXPECT_EQ(Pixel(466, 296), Medium('7'));
    EXPECT_EQ(Pixel(55, 440), Medium('1'));
    EXPECT_EQ(Pixel(55 + 11, 440), Medium('0'));
    // The fonts hold no "-": it moves the pen like a space.
    EXPECT_EQ(Pixel(466 + 4, 440), Medium('7'));
}

TEST_F(HighScoreScreen, ClearResetsTheTableInMemoryOnly) {
    records::HighScores[1] = {"BOB", 5};
    Open(shell::miHighScores);
    EXPECT_EQ(Pixel(190, 224), Medium('B'));
    Open(shell::hiClear);
    EXPECT_EQ(records::HighScores[1].Name, "ANONYMOUS");
    EXPECT_EQ(Pixel(190, 224), Medium('A'));
    // The click alone writes no file; only the table in memory has changed.
    EXPECT_FALSE(folder->Exists("Data/Save/hs"));
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
}

TEST_F(HighScoreScreen, ViewOpensTheWorldPageAndTheScreenStays) {
    Open(shell::miHighScores);
    Open(shell::hiView);
    EXPECT_EQ(machine.System.OpenedURLs,
              (std::vector<std::string>{"http://" + shell::WebServiceHost +
                                        "/cgi/version.pl?prg=Pyrewick&type=0&show"}));
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
    EXPECT_EQ(shell::MenuSelected, shell::hiView);
}

TEST_F(HighScoreScreen, BackReturnsToTheMainMenuOnItsItem) {
    Open(shell::miHighScores);
    Open(shell::hiBack);
    EXPECT_EQ(shell::CurrentScreen, shell::scMainMenu);
    EXPECT_EQ(shell::MenuSelected, shell::miHighScores);
    // The frame drawn inside Open still shows bare background here; the pointer appears beside the
    // item with the next one.
    EXPECT_EQ(Pixel(224, 289), PictureColour("MainMenuBackground"));
    Tick();
    EXPECT_EQ(Pixel(224, 289), PictureColour("BombPointer"));
}

struct TKeyCase {
    uint16_t key;
    int32_t from, to;
};

// GoogleTest prints a failing parameter through this operator, and would show raw bytes without
// it. It has to stay in the namespace of TKeyCase to be found.
std::ostream& operator<<(std::ostream& out, const TKeyCase& c) {
    return out << "key " << c.key << " from " << c.from << " to " << c.to;
}

class HighScoreKeys : public MenuScreens, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(HighScoreKeys, MoveBetweenTheButtonsOrDoNothing) {
    Open(shell::miHighScores);
    shell::MenuSelected = GetParam().from;
    KeyDown(GetParam().key);
    EXPECT_EQ(shell::MenuSelected, GetParam().to);
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
}

// Covers all twelve pairs of four arrow keys and three buttons. Buttons 1 and 2 form a row with 3
// below it: Down from either reaches 3, but Up from 3 goes to 1 even if Down had come from 2.
INSTANTIATE_TEST_SUITE_P(Table, HighScoreKeys,
                         ::testing::Values(TKeyCase{Left, 2, 1}, TKeyCase{Right, 1, 2},
                                           TKeyCase{Up, 3, 1}, TKeyCase{Down, 1, 3},
                                           TKeyCase{Down, 2, 3},
                                           // and the keys that do nothing
                                           TKeyCase{Left, 1, 1}, TKeyCase{Right, 2, 2},
                                           TKeyCase{Left, 3, 3}, TKeyCase{Right, 3, 3},
                                           TKeyCase{Up, 1, 1}, TKeyCase{Up, 2, 2},
                                           TKeyCase{Down, 3, 3}));

class HelpScreen : public MenuScreens {};

TEST_F(HelpScreen, OpensOnPageOneWithNextSelectedAndWrapsBothWays) {
    Open(shell::miHelp);
    EXPECT_EQ(shell::CurrentScreen, shell::scHelp);
    EXPECT_EQ(shell::HelpPage, 1);
    EXPECT_EQ(shell::MenuSelected, shell::heiNext);
    EXPECT_EQ(Pixel(26, 126), PictureColour("Help1"));
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i) {
        Click();
        pages.push_back(shell::HelpPage);
    }
    EXPECT_EQ(pages, (std::vector<int>{2, 3, 1}));
    shell::MenuSelected = shell::heiPrevious;
    Click();
    EXPECT_EQ(shell::HelpPage, 3);
    // The click itself swaps the caption's picture, so the width is right before any frame is
    // drawn; the pixel below needs the Tick.
    EXPECT_EQ(shell::HelpPageCaption->Width, 320); // sized from the new page's picture
    Tick();
    EXPECT_EQ(Pixel(26 + 315, 126 + 215), PictureColour("Help3"));
}

// Left and Right have two uses: they move between Previous and Next, and turn the page when the
// button on that side is already selected.
TEST_F(HelpScreen, ArrowKeysSelectAndTurnPages) {
    Open(shell::miHelp);
    KeyDown(Right); // Right on Next turns the page
    EXPECT_EQ(shell::HelpPage, 2);
    KeyDown(Left); // on Next: selects Previous
    EXPECT_EQ(shell::MenuSelected, shell::heiPrevious);
    KeyDown(Left); // on Previous: turns back
    EXPECT_EQ(shell::HelpPage, 1);
    KeyDown(Down);
    EXPECT_EQ(shell::MenuSelected, shell::heiBack);
    KeyDown(Right); // on Back: nothing
    EXPECT_EQ(shell::MenuSelected, shell::heiBack);
    // Left from Back goes to Next, while Up from Back goes to Previous, as checked below.
    KeyDown(Left);
    EXPECT_EQ(shell::MenuSelected, shell::heiNext);
    KeyDown(Down);
    KeyDown(Up);
    EXPECT_EQ(shell::MenuSelected, shell::heiPrevious);
    EXPECT_EQ(shell::HelpPage, 1);
}

TEST_F(HelpScreen, BackReturnsToTheMainMenuOnTheHelpItemAndReopensOnPageOne) {
    Open(shell::miHelp);
    Click();
    Open(shell::heiBack);
    EXPECT_EQ(shell::CurrentScreen, shell::scMainMenu);
    EXPECT_EQ(shell::MenuSelected, shell::miHelp);
    // Leaving keeps the page number; it is opening the screen that sets it back to 1.
    EXPECT_EQ(shell::HelpPage, 2);
    Open(shell::miHelp);
    EXPECT_EQ(shell::HelpPage, 1);
}

TEST_F(MenuScreens, EveryScreenHighlightsItsFirstSelectionOnItsFirstFrame) {
    const int before = CountSounds("Button_Activated");
    // The highlight is counted by its sound, so sound has to be on before the screen opens. The
    // second frame adds none because the selection has not changed.
    records::GameOptions.SoundOn = true;
    Open(shell::miHelp);
    EXPECT_EQ(CountSounds("Button_Activated"), before + 1);
    Tick();
    EXPECT_EQ(CountSounds("Button_Activated"), before + 1);
}

// Each screen holds only its own buttons; the ones it left are gone from the engine too.
TEST_F(MenuScreens, AScreenLeftReleasesItsButtonsAndTheNextHoldsOnlyItsOwn) {
    const int mainMenuSprites = form->MDXSpriteEngine.Count(); // background, pointer, 6 buttons
    EXPECT_EQ(mainMenuSprites, 8);
    // Kept only to compare addresses. Opening the next screen releases this button, so it must not
    // be read through afterwards.
    const shell::TMenuButton* leftBehind = shell::MenuButtons[6];
    Open(shell::miHighScores);
    EXPECT_EQ(shell::MenuButtonCount, 3);
    for (int i = 1; i <= 3; ++i) EXPECT_NE(shell::MenuButtons[i], nullptr) << i;
    for (int i = 4; i <= shell::MaxMenuButtons; ++i) EXPECT_EQ(shell::MenuButtons[i], nullptr) << i;
    EXPECT_EQ(form->MDXSpriteEngine.Count(), 5); // background, title, 3 buttons
    for (int i = 0; i < form->MDXSpriteEngine.Count(); ++i)
        EXPECT_NE(form->MDXSpriteEngine.Item(i), leftBehind);

    // Closed directly, with no screen opened after it, so the state between two screens can be
    // seen: no buttons, no background, no title.
    shell::CloseHighScores();
    for (const shell::TMenuButton* b : shell::MenuButtons) EXPECT_EQ(b, nullptr);
    EXPECT_EQ(shell::ScreenBackground, nullptr);
    EXPECT_EQ(shell::HighScoreTitle, nullptr);
    EXPECT_EQ(shell::CurrentScreen, shell::scNone);
}

} // namespace

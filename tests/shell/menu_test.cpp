/*
 * Works the main menu with simulated keys, mouse moves and clicks, and checks the selection, the
 * pixels, the button sounds and the screen that opens. Input changes the shared selection or the
 * mouse position; the next tick turns that into a highlight and a sound, and the pointer picture
 * follows one tick later. Tests that look at pixels or hovering therefore tick between input and
 * check, while keys and clicks act at once.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/keys.h"
#include "records/game_options.h"
#include "services/audio.h"
#include "services/input_flags.h"
#include "services/menu.h"
#include "services/screens.h"
#include "services/web.h"
#include "shell/main_menu.h"
#include "support/game_fixture.h"

namespace {

using namespace platform::vk;
using testsupport::PictureColour;

class MainMenu : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteDataFiles();
        // The tests count button sounds, which are played only while sound is on.
        folder->Write("Data/Save/options", "0\r\n0\r\n1\r\n\r\n\r\n"); // sound on, music off
        GameTest::StartUp();
    }
    int Activated() const { return CountSounds("Button_Activated"); }
    int Pressed() const { return CountSounds("Button_Pressed"); }
};

TEST_F(MainMenu, FirstFrameHighlightsItemOneAndThePointerFollowsAFrameLater) {
    Tick();
    EXPECT_EQ(Activated(), 1);
    EXPECT_TRUE(shell::MenuButtons[1]->Highlighted);
    // On the main menu the highlighted item shows the "_Inactive" picture.
    EXPECT_EQ(Pixel(270, 190), PictureColour("MainMenuButtons_Inactive", 0));
    EXPECT_EQ(Pixel(270, 238), PictureColour("MainMenuButtons_Active", 1));
    EXPECT_EQ(Pixel(224, 191), PictureColour("MainMenuBackground")); // no pointer yet
    Tick();
    EXPECT_EQ(Pixel(224, 191), PictureColour("BombPointer"));
    // The sound belongs to a change of the highlight, so a second frame on the same item adds
    // none.
    EXPECT_EQ(Activated(), 1);

    KeyDown(Down);
    Tick();
    EXPECT_EQ(Activated(), 2);
    EXPECT_EQ(Pixel(224, 191), PictureColour("BombPointer")); // the pointer lags one frame
    EXPECT_EQ(Pixel(270, 238), PictureColour("MainMenuButtons_Inactive", 1));
    Tick();
    // Items are 48 pixels apart, so the pointer moves from y 191 to 239.
    EXPECT_EQ(Pixel(224, 239), PictureColour("BombPointer"));
    EXPECT_EQ(Activated(), 2);
}

TEST_F(MainMenu, ArrowKeysStopAtTheEndsAndLeftRightDoNothing) {
    KeyDown(Up);
    EXPECT_EQ(shell::MenuSelected, 1);
    // Eight presses for five steps: the selection stops at 6 and does not wrap round.
    for (int i = 0; i < 8; ++i) KeyDown(Down);
    EXPECT_EQ(shell::MenuSelected, 6);
    KeyDown(Left);
    KeyDown(Right);
    EXPECT_EQ(shell::MenuSelected, 6);
}

TEST_F(MainMenu, HoverIncludesEveryEdgeAndOutsideKeepsTheSelection) {
    const shell::TMenuButton* b = shell::MenuButtons[3]; // 260 x 40 at 270, 286
    MouseMove(270 + b->Width, 286 + b->Height);          // bottom-right corner, inclusive
    Tick();
    EXPECT_EQ(shell::MenuSelected, 3);
    // One pixel left of the buttons' edge at 270.
    MouseMove(269, 300);
    Tick();
    EXPECT_EQ(shell::MenuSelected, 3);
    Click(); // outside every button: the selected one acts
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
}

TEST_F(MainMenu, AKeyHandsTheSelectionToTheKeysUntilTheMouseMoves) {
    MouseMove(300, 200); // over item 1
    Tick();
    KeyDown(Down);
    // The mouse still rests over item 1; two ticks show that a resting mouse does not take the
    // selection back.
    Tick();
    Tick();
    EXPECT_EQ(shell::MenuSelected, 2);
    // A move of one pixel is enough to give the selection back to the mouse.
    MouseMove(301, 200);
    Tick();
    EXPECT_EQ(shell::MenuSelected, 1);
}

TEST_F(MainMenu, EnterAndClicksPlayTheClickOnEveryScreen) {
    KeyDown(Down);
    KeyDown(Down);
    KeyDown(Return); // high scores
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
    EXPECT_EQ(Pressed(), 1);
    // Set directly, without starting a game, to show that Enter clicks outside the menus too.
    shell::CurrentScreen = shell::scGame;
    KeyDown(Return);
    EXPECT_EQ(Pressed(), 2);
}

TEST_F(MainMenu, ADoubleClickActsTwice) {
    // The help item opens help with Next selected; the second click turns the page.
    shell::MenuSelected = shell::miHelp;
    Click();
    Click();
    EXPECT_EQ(shell::CurrentScreen, shell::scHelp);
    EXPECT_EQ(Pressed(), 2);
}

TEST_F(MainMenu, AltEnterSwitchesTheModeAndActsAsEnter) {
    shell::MenuSelected = shell::miHighScores;
    // One key press does both: it switches the mode and opens the selected item.
    KeyDown(Return, platform::ssAlt);
    EXPECT_TRUE(records::GameOptions.FullScreen);
    EXPECT_TRUE(machine.Display.IsFullScreen());
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
}

TEST_F(MainMenu, HomePageOpensTheBrowserAndTheMenuStays) {
    shell::MenuSelected = shell::miHomePage;
    Click();
    EXPECT_EQ(machine.System.OpenedURLs,
              (std::vector<std::string>{"http://" + shell::WebServiceHost + "/"}));
    EXPECT_EQ(shell::CurrentScreen, shell::scMainMenu);
    EXPECT_EQ(shell::MenuSelected, shell::miHomePage);
}

TEST_F(MainMenu, ExitSavesAndEnds) {
    shell::MenuSelected = shell::miExit;
    // On the simulated machine, ending the program is an exception, so it leaves through the
    // click. The files must be written before that.
    EXPECT_THROW(Click(), platform::headless::THalted);
    EXPECT_EQ(machine.System.ExitCode, 0);
    // Written back in the form it was read in, unchanged.
    EXPECT_EQ(folder->Read("Data/Save/options"), "0\r\n0\r\n1\r\n\r\n\r\n");
    EXPECT_TRUE(folder->Exists("Data/Save/hs"));
}

TEST_F(MainMenu, CtrlRaisesOneRequestAndItsRepeatOrReleaseClearsIt) {
    KeyDown(Control);
    EXPECT_TRUE(shell::CtrlFire);
    KeyDown(Control); // keyboard repeat
    // The repeat withdraws the request although the key is still down, so holding Ctrl does not
    // ask again.
    EXPECT_FALSE(shell::CtrlFire);
    EXPECT_TRUE(shell::CtrlHeld);
    KeyUp(Control);
    EXPECT_FALSE(shell::CtrlHeld);
    KeyDown(Control);
    Tick(); // menu ticks leave the request alone
    EXPECT_TRUE(shell::CtrlFire);
    // Letting go drops a request that nothing has used yet.
    KeyUp(Control);
    EXPECT_FALSE(shell::CtrlFire);
}

TEST_F(MainMenu, TheMenuMusicStartsOnceAndRunsOnAcrossMenuScreens) {
    records::GameOptions.MusicOn = true;
    mkdir("Data/Music", 0755);
    folder->Write("Data/Music/Menu.xm", std::string("Extended Module: menu"));
    // Start-up has already shown the menu with music off. Clearing the flag lets the next opening
    // count as the first and start the song.
    shell::MenuMusicStarted = false;
    shell::CloseMainMenu();
    shell::ShowMainMenu(1);
    EXPECT_EQ(machine.Music.Log.size(), 2u); // load, play
    shell::MenuSelected = shell::miHighScores;
    Click();
    shell::MenuSelected = 3; // Back
    Click();
    shell::MenuSelected = shell::miHelp;
    Click();
    // Still only the load and the play: moving between high scores, the menu and help did not
    // restart the song.
    EXPECT_EQ(machine.Music.Log.size(), 2u);
    EXPECT_EQ(machine.System.CursorCount, 2); // shown at start-up and at this first start
}

} // namespace

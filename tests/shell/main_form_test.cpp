/*
 * Takes the main form through its life on a simulated machine: creation, start-up, timer ticks,
 * system commands and the request to close. Creating the form opens the window; start-up then
 * loads the data and save files and opens the main menu, or shows a message and leaves no screen.
 * Later behaviour depends on that result, since a close saves the files only after a good start.
 * Tests steer the machine through its clock, keys and failure switches, and read back its
 * messages, exit code and frame count.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/errors.h"
#include "records/game_options.h"
#include "records/high_scores.h"
#include "services/font_text.h"
#include "services/input_flags.h"
#include "services/menu.h"
#include "services/mouse_cursor.h"
#include "services/screens.h"
#include "support/game_fixture.h"
#include "world/game_dialog.h"

namespace {

using testsupport::GameTest;

// Adds no set-up, so each test decides which files exist before the form is made. The class name
// hides the base method StartUp, which is why calls to it are written GameTest::StartUp().
class StartUp : public GameTest {};

TEST_F(StartUp, OpensTheMainMenuWithItsFirstItemAndNothingIsShownYet) {
    WriteDataFiles();
    CreateForm();
    EXPECT_TRUE(machine.Display.IsOpen()); // the surface opens with the window
    GameTest::StartUp();
    EXPECT_TRUE(machine.System.Messages.empty());
    EXPECT_TRUE(form->StartedUp());
    EXPECT_EQ(shell::CurrentScreen, shell::scMainMenu);
    EXPECT_EQ(shell::MenuSelected, 1);
    EXPECT_FALSE(machine.Display.IsFullScreen());
    EXPECT_TRUE(shell::JumpArmed);
    EXPECT_EQ(shell::MediumGlyphAdvances[1], 13); // the glyph tables now hold advances
    // Both save files were missing: an empty table passes its check and nothing plays.
    EXPECT_EQ(records::HighScores[1].Name, "");
    EXPECT_FALSE(records::GameOptions.SoundOn);
    EXPECT_EQ(machine.Display.Presents, 0);
}

TEST_F(StartUp, AWindowThatCannotOpenLeavesNoInstanceBehind) {
    WriteDataFiles();
    // Fails a single open: the second CreateForm below succeeds without resetting it.
    machine.Display.FailNextOpen = true;
    EXPECT_THROW(CreateForm(), platform::EError);
    // The global pointer must not be left aimed at a form whose constructor threw.
    EXPECT_EQ(shell::MForm, nullptr);
    CreateForm();
    EXPECT_EQ(shell::MForm, form.get());
}

TEST_F(StartUp, AppliesFullScreenFromTheOptionsFile) {
    WriteDataFiles();
    folder->Write("Data/Save/options", "1\r\n1\r\n1\r\n\r\n\r\n");
    GameTest::StartUp();
    EXPECT_TRUE(machine.Display.IsFullScreen());
    EXPECT_TRUE(records::GameOptions.MusicOn);
}

TEST_F(StartUp, AMissingDataFileStopsStartUpAndTheSaveFilesAreNeverWritten) {
    WriteDataFiles();
    ASSERT_EQ(std::remove("Data/Res/Sounds.dxw"), 0);
    // Known contents, compared byte for byte after the close, so that any write to the files
    // shows.
    const std::string hs = "BOB\r\n5\r\n", options = "0\r\n1\r\n1\r\nHELLO\r\nxyz\r\n";
    folder->Write("Data/Save/hs", hs);
    folder->Write("Data/Save/options", options);
    folder->Write("play.url", "[InternetShortcut]\r\nURL=http://example.invalid/\r\n");
    GameTest::StartUp();
    ASSERT_EQ(machine.System.Messages.size(), 1u);
    EXPECT_NE(machine.System.Messages[0].find("Data/Res/Sounds.dxw"), std::string::npos);
    EXPECT_FALSE(form->StartedUp());
    EXPECT_EQ(shell::CurrentScreen, shell::scNone);
    EXPECT_TRUE(machine.Display.IsOpen());

    // Ticks still read the input and the speed divisor, and draw nothing.
    shell::SpeedDivisor = 0;
    machine.Input.Keys = {'P'};
    Tick();
    EXPECT_TRUE(shell::PausePressed);
    EXPECT_GT(shell::SpeedDivisor, 0);
    EXPECT_EQ(machine.Display.Presents, 0);

    EXPECT_TRUE(CloseRequest());
    // A failed start ends with 1, where an ordinary close ends with 0.
    EXPECT_EQ(machine.System.ExitCode, 1);
    EXPECT_EQ(folder->Read("Data/Save/hs"), hs);
    EXPECT_EQ(folder->Read("Data/Save/options"), options);
}

TEST_F(StartUp, ACorruptPictureListNamesTheFile) {
    WriteDataFiles();
    // The list ends after five bytes, so the file is found but reading it fails, and the message
    // must still name it.
    folder->Write("Data/Res/Images2.dxg", "PWPL\x01");
    GameTest::StartUp();
    ASSERT_EQ(machine.System.Messages.size(), 1u);
    EXPECT_NE(machine.System.Messages[0].find("Data/Res/Images2.dxg"), std::string::npos);
    EXPECT_FALSE(form->StartedUp());
}

// Begins each test after a good start-up, with the main menu open. The name hides the base method
// Tick, so tests here qualify that call too.
class Tick : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteDataFiles();
        GameTest::StartUp();
    }
};

TEST_F(Tick, ScreensWithoutATickReadInputAndDrawNothing) {
    for (uint8_t screen : {uint8_t{0}, uint8_t{6}, uint8_t{255}}) {
        shell::CurrentScreen = screen;
        const int presents = machine.Display.Presents;
        const int refreshes = machine.Input.Refreshes;
        // Zeroed so that the value checked below can come only from this tick.
        shell::SpeedDivisor = 0;
        GameTest::Tick();
        // The cast prints the screen as a number; a uint8_t would be printed as a character.
        EXPECT_EQ(machine.Display.Presents, presents) << int(screen);
        EXPECT_EQ(machine.Input.Refreshes, refreshes + 1);
        EXPECT_DOUBLE_EQ(shell::SpeedDivisor, 1000.0 / 30);
    }
}

TEST_F(Tick, TheApplicationTicksOnlyWhileActive) {
    machine.System.Now = 0;
    form->MDXTimer.Start(0);
    const int presents = machine.Display.Presents;
    machine.System.Now = 30;
    EXPECT_TRUE(form->Application().Idle());
    form->Application().Activate(false);
    machine.System.Now = 300;
    EXPECT_FALSE(form->Application().Idle());
    form->Application().Activate(true);
    // Activating at 300 starts the 30 ms wait afresh: at 329 only 29 have passed, and at 330 the
    // tick is due.
    machine.System.Now = 329;
    EXPECT_FALSE(form->Application().Idle());
    machine.System.Now = 330;
    EXPECT_TRUE(form->Application().Idle());
    // One tick before the pause and one after it; the time spent inactive is not made up.
    EXPECT_EQ(machine.Display.Presents, presents + 2);
}

TEST_F(Tick, AnErrorInATickIsShownAndTheNextTickRuns) {
    form->MDXImageList.Clear(); // every picture gone: the menu tick cannot find its buttons
    machine.System.Now = 30;
    form->MDXTimer.Start(0);
    EXPECT_TRUE(form->Application().Idle());
    ASSERT_EQ(machine.System.Messages.size(), 1u);
    EXPECT_EQ(machine.System.Messages[0], "Image 'MainMenuButtons_Active' not found");
    machine.System.Now = 60;
    EXPECT_TRUE(form->Application().Idle());
    // The second tick failed in the same way, which shows that the first error did not stop the
    // timer.
    EXPECT_EQ(machine.System.Messages.size(), 2u);
}

class CloseQuery : public Tick {};

TEST_F(CloseQuery, OnEveryMenuScreenSavesBothFilesAndEnds) {
    for (uint8_t screen :
         {shell::scNone, shell::scMainMenu, shell::scOptions, shell::scHighScores, shell::scHelp}) {
        // Both files are removed in each round, so finding them afterwards proves that this round
        // wrote them.
        std::remove("Data/Save/hs");
        std::remove("Data/Save/options");
        shell::CurrentScreen = screen;
        EXPECT_TRUE(CloseRequest()) << int(screen);
        EXPECT_EQ(machine.System.ExitCode, 0);
        EXPECT_TRUE(folder->Exists("Data/Save/hs")) << int(screen);
        EXPECT_TRUE(folder->Exists("Data/Save/options")) << int(screen);
    }
    EXPECT_TRUE(machine.System.OpenedFiles.empty()); // no play.url here
}

TEST_F(CloseQuery, OpensTheLinkFileWhenThereIsOne) {
    folder->Write("play.url", "[InternetShortcut]\r\nURL=http://example.invalid/\r\n");
    EXPECT_TRUE(CloseRequest());
    EXPECT_EQ(machine.System.OpenedFiles, (std::vector<std::string>{"play.url"}));
}

TEST_F(CloseQuery, DuringAGameAsksToFinishOnlyWhenNoDialogIsOpen) {
    shell::CurrentScreen = shell::scGame;
    EXPECT_FALSE(CloseRequest());
    EXPECT_EQ(world::GameDialog, world::gdFinishQuery);
    EXPECT_FALSE(world::GameRunning);
    // Kept to show that a second request leaves the same window open and does not build a new one.
    shell::TCaption* query = world::GameDialogWindow;
    EXPECT_FALSE(CloseRequest()); // asked again: nothing changes
    EXPECT_EQ(world::GameDialogWindow, query);

    world::ShowGameDialog(world::gdPause);
    EXPECT_FALSE(CloseRequest());
    EXPECT_EQ(world::GameDialog, world::gdPause);
    // A refused close must not save anything.
    EXPECT_FALSE(folder->Exists("Data/Save/hs"));
}

TEST_F(Tick, MaximiseSwitchesTheDisplayModeButATitleBarDoubleClickDoesNot) {
    // Windows uses the low four bits of a system command itself: the maximise button sends 0xF030,
    // a double click on the title bar 0xF032. Masking those bits would make both switch the mode.
    form->Application().SysCommand(0xF032);
    EXPECT_FALSE(records::GameOptions.FullScreen);
    EXPECT_FALSE(machine.Display.IsFullScreen());
    form->Application().SysCommand(0xF030);
    EXPECT_TRUE(records::GameOptions.FullScreen);
    EXPECT_TRUE(machine.Display.IsFullScreen());
    form->Application().SysCommand(0xF030);
    EXPECT_FALSE(machine.Display.IsFullScreen());
}

TEST_F(Tick, AModeThatCannotBeSetIsShownAndTheOptionKeepsItsNewValue) {
    // Changing the mode opens the display again, so this makes the switch fail.
    machine.Display.FailNextOpen = true;
    form->Application().SysCommand(platform::SC_MAXIMIZE);
    EXPECT_EQ(machine.System.Messages.size(), 1u);
    // The option is not rolled back, so it can differ from the mode on screen.
    EXPECT_TRUE(records::GameOptions.FullScreen);
}

TEST_F(Tick, CursorCallsRepeatUntilTheCountSaysShownOrHidden) {
    // The main menu showed the cursor: 0 -> 1.
    EXPECT_EQ(machine.System.CursorCount, 1);
    shell::ShowMouseCursor(); // already shown: one more
    EXPECT_EQ(machine.System.CursorCount, 2);
    shell::HideMouseCursor();
    // Three calls take the count from 2 to -1, the first value at which Windows hides the cursor.
    EXPECT_EQ(machine.System.CursorCount, -1);
    machine.System.CursorCount = -5;
    shell::ShowMouseCursor();
    // Six calls, from -5 up to 1.
    EXPECT_EQ(machine.System.CursorCount, 1);
}

} // namespace

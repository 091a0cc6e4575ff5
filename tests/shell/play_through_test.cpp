#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/keys.h"
#include "records/game_options.h"
#include "records/high_scores.h"
#include "services/menu.h"
#include "services/screens.h"
#include "shell/help_screen.h"
#include "shell/main_menu.h"
#include "shell/options_screen.h"
#include "shell/reset.h"
#include "support/game_fixture.h"

namespace {

using namespace platform::vk;

// A player's visit to the menus, quit and started again, as the window's events come.
class PlayThrough : public testsupport::GameTest {
protected:
    void Restart() {
        form.reset();
        shell::ResetAllGlobals();
        machine.System.Halted = false;
        GameTest::StartUp();
        Tick();
    }
    void Quit() {
        shell::MenuSelected = 0;
        while (shell::MenuSelected != shell::miExit) KeyDown(Down);
        EXPECT_THROW(KeyDown(Return), platform::headless::THalted);
    }
    // A key as the keyboard gives it: its key-down, its character, then a frame.
    void Type(char c) {
        KeyDown(static_cast<uint8_t>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c));
        form->Application().KeyPress(c);
        Tick();
    }
};

TEST_F(PlayThrough, ClearingTheTableIsKeptAcrossARestart) {
    WriteDataFiles();
    // A table of the player's own, saved with its check string by an earlier run.
    GameTest::StartUp();
    records::HighScores[1] = {"BOB", 5000};
    Quit();
    Restart();
    ASSERT_EQ(records::HighScores[1].Name, "BOB");

    KeyDown(Down);
    KeyDown(Down);
    KeyDown(Return); // high scores
    Tick();
    ASSERT_EQ(shell::CurrentScreen, shell::scHighScores);
    KeyDown(Up); // Back -> Clear
    KeyDown(Return);
    EXPECT_EQ(records::HighScores[1].Name, "ANONYMOUS");
    KeyDown(Down);
    KeyDown(Return); // Back
    ASSERT_EQ(shell::CurrentScreen, shell::scMainMenu);
    EXPECT_EQ(shell::MenuSelected, shell::miHighScores);

    KeyDown(Down);
    KeyDown(Return); // help, page 1, Next selected
    Tick();
    std::vector<int> pages;
    KeyDown(Right);
    pages.push_back(shell::HelpPage);
    KeyDown(Right);
    pages.push_back(shell::HelpPage);
    // The mouse on Previous and two clicks turn back twice.
    const shell::TMenuButton* previous = shell::MenuButtons[shell::heiPrevious];
    MouseMove(static_cast<int>(previous->X) + 5, static_cast<int>(previous->Y) + 5);
    Tick();
    Click();
    pages.push_back(shell::HelpPage);
    Click();
    pages.push_back(shell::HelpPage);
    KeyDown(Left); // keys again: Left on Previous turns back once more, wrapping
    pages.push_back(shell::HelpPage);
    EXPECT_EQ(pages, (std::vector<int>{2, 3, 2, 1, 3}));
    KeyDown(Down);
    KeyDown(Return); // Back
    ASSERT_EQ(shell::CurrentScreen, shell::scMainMenu);
    EXPECT_EQ(shell::MenuSelected, shell::miHelp);

    Quit();
    Restart();
    EXPECT_EQ(records::HighScores[1].Name, "ANONYMOUS");
    EXPECT_EQ(records::HighScores[1].Score, 1000);
}

TEST_F(PlayThrough, OptionsChangedAndTextTypedAreKeptAcrossARestart) {
    WriteDataFiles();
    mkdir("Data/Music", 0755);
    folder->Write("Data/Music/Menu.xm", "Extended Module: menu");
    folder->Write("Data/Save/options", "0\r\n1\r\n1\r\n\r\n\r\n"); // window, music and sound on
    GameTest::StartUp();
    Tick();
    ASSERT_NE(machine.Music.Playing, 0);

    KeyDown(Down);
    KeyDown(Return); // options, Back selected
    Tick();
    ASSERT_EQ(shell::CurrentScreen, shell::scOptions);
    for (int i = 0; i < 3; ++i) KeyDown(Up);
    KeyDown(Return); // music off
    Tick();
    EXPECT_EQ(machine.Music.Playing, 0);
    KeyDown(Down);
    KeyDown(Return); // sound off
    Tick();
    KeyDown(Down);
    KeyDown(Return); // typing on
    Tick();
    for (char c : std::string("hello world")) Type(c);
    EXPECT_EQ(records::GameOptions.AddText, "HELLO WORLD");
    KeyDown(Down); // Back, which ends the typing
    Type('x');
    KeyDown(Return);
    ASSERT_EQ(shell::CurrentScreen, shell::scMainMenu);
    EXPECT_EQ(shell::MenuSelected, shell::miOptions);
    Quit();

    std::istringstream saved(folder->Read("Data/Save/options"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(saved, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"0\r", "0\r", "0\r", "HELLO WORLD\r"}));

    const size_t songLog = machine.Music.Log.size();
    Restart();
    EXPECT_FALSE(records::GameOptions.MusicOn);
    EXPECT_FALSE(records::GameOptions.SoundOn);
    EXPECT_EQ(records::GameOptions.AddText, "HELLO WORLD");
    EXPECT_EQ(machine.Music.Log.size(), songLog); // music off: no song is loaded
    KeyDown(Down);
    KeyDown(Return);
    Tick();
    using testsupport::GlyphColour;
    EXPECT_EQ(Pixel(292, 226), GlyphColour(2, 'W' - 47)); // WINDOW lit
    for (int y : {274, 322}) {
        EXPECT_EQ(Pixel(292, y), GlyphColour(1, 'O' - 47)); // ON
        EXPECT_EQ(Pixel(339, y), GlyphColour(2, 'O' - 47)); // OFF lit
    }
    // "HELLO" ends at 379 in the big font, and the space's gap puts "W" at 387.
    EXPECT_EQ(Pixel(294, 367), GlyphColour(3, 'H' - 47));
    EXPECT_EQ(Pixel(387, 367), GlyphColour(3, 'W' - 47));
}

} // namespace

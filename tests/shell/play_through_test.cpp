#include <gtest/gtest.h>

#include "platform/keys.h"
#include "records/high_scores.h"
#include "shell/help_screen.h"
#include "shell/main_menu.h"
#include "shell/menu.h"
#include "shell/reset.h"
#include "shell/screens.h"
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

} // namespace

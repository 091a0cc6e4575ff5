// The dialogs over the playfield: their timers, the keys each reads, and the way to the
// name entry.
#include <gtest/gtest.h>

#include "records/high_scores.h"
#include "services/captions.h"
#include "services/input_flags.h"
#include "services/screens.h"
#include "world/built_game.h"
#include "world/game_dialog.h"
#include "world/game_state.h"
#include "world/player.h"

namespace {

using namespace worldtest;
using namespace world;

// Starts each test in a new game with the first level's intro still open. Tests about play call
// IntoPlay first.
class Dialogs : public BuiltGameTest {
protected:
    void SetUp() override {
        BuiltGameTest::SetUp();
        StartWithBuiltData();
        PickNewGame();
    }
    // Lets the intro run out by itself. The limit of 100 ticks leaves room above the 68 it takes,
    // and the assertion reports an intro that never ends.
    void IntoPlay() {
        TickUntil([] { return GameDialog == gdNone; }, 100);
        ASSERT_EQ(GameDialog, gdNone);
    }
    // Holds the keys of input states for one tick, then lets them go.
    void Press(std::initializer_list<int> states) {
        // All the keys go down before the tick, so the dialog sees them together; several tests
        // use this to find out which key wins.
        for (int s : states) Hold(s);
        Tick();
        for (int s : states) Release(s);
    }
};

// 67 ticks of 30 ms make 2010 ms, just over the two seconds, yet the dialog is still open after
// them and closes in the tick that follows.
TEST_F(Dialogs, ATwoSecondDialogRunsOutInThe68thTick) {
    ASSERT_EQ(GameDialog, gdLevelIntro);
    Ticks(67);
    EXPECT_EQ(GameDialog, gdLevelIntro);
    EXPECT_FALSE(GameRunning);
    Tick();
    EXPECT_EQ(GameDialog, gdNone);
    EXPECT_TRUE(GameRunning);
}

// Each row pairs a dialog with a key it ignores. The timed dialogs stay open because a case runs
// them for two ticks, far from the 68 they last.
TEST_F(Dialogs, KeysADialogDoesNotReadChangeNothing) {
    IntoPlay();
    struct TCase {
        uint8_t Dialog;
        int Key;
    };
    const TCase cases[] = {
        {gdFinishQuery, shell::isPause},     {gdSendQuery, shell::isPause},
        {gdPause, shell::isEscape},          {gdLevelIntro, shell::isPause},
        {gdLevelIntro, shell::isEscape},     {gdLevelCompleted, shell::isPause},
        {gdLevelCompleted, shell::isEscape}, {gdGameOver, shell::isPause},
        {gdGameOver, shell::isEscape},       {gdNameEntry, shell::isEscape},
        {gdNameEntry, shell::isPause},       {gdPause, shell::isYes},
    };
    for (const TCase& c : cases) {
        ShowGameDialog(c.Dialog);
        Tick();
        Press({c.Key});
        EXPECT_EQ(GameDialog, c.Dialog) << int(c.Dialog) << " key " << c.Key;
        EXPECT_EQ(shell::CurrentScreen, shell::scGame);
        // A close request of the window changes no open dialog either.
        EXPECT_FALSE(CloseRequest());
        EXPECT_EQ(GameDialog, c.Dialog);
        // Back to play, so that the next row does not open its dialog over this one.
        CloseGameDialog();
        Tick();
    }
}

TEST_F(Dialogs, PauseEndsWithPAndFinishQueryResumesWithNOrEsc) {
    IntoPlay();
    Press({shell::isPause});
    EXPECT_EQ(GameDialog, gdPause);
    Tick();
    Press({shell::isPause});
    EXPECT_EQ(GameDialog, gdNone);
    // Both answers must lead back to play, so the query is opened anew for each.
    for (int answer : {shell::isNo, shell::isEscape}) {
        Tick();
        Press({shell::isEscape});
        ASSERT_EQ(GameDialog, gdFinishQuery);
        Tick();
        Press({answer});
        EXPECT_EQ(GameDialog, gdNone) << answer;
    }
}

// Esc wins over P when both are down in the same tick.
TEST_F(Dialogs, PAndEscInOneTickOpenTheFinishQuery) {
    IntoPlay();
    Press({shell::isPause, shell::isEscape});
    EXPECT_EQ(GameDialog, gdFinishQuery);
}

TEST_F(Dialogs, ABlinkingPlayerIsShownWhileTheDialogIsOpen) {
    IntoPlay();
    Player->Respawn(); // appearing again: he blinks
    // Waits for a hidden phase of the blinking; without one the check below would prove nothing.
    TickUntil([] { return !Player->Visible; }, 20);
    ASSERT_FALSE(Player->Visible);
    Press({shell::isPause});
    // Nothing animates while a dialog is open, so a player caught in a hidden phase would stay
    // invisible until it closed.
    EXPECT_TRUE(Player->Visible);
    EXPECT_EQ(GameDialog, gdPause);
}

// In this query Yes wins over No. The score of 5000 is high enough for the table, so the answer
// leads to the name entry and not straight to the high scores.
TEST_F(Dialogs, YesWithNoInTheFinishQueryStands) {
    IntoPlay();
    Press({shell::isEscape});
    Tick();
    GameScore = 5000;
    Press({shell::isYes, shell::isNo});
    EXPECT_EQ(GameDialog, gdNameEntry);
    ASSERT_NE(shell::TextCursor, nullptr);
    EXPECT_TRUE(shell::TextCursor->Active);
    EXPECT_EQ(shell::TextCursor->X, 290);
    EXPECT_EQ(shell::TextCursor->Y, 300);
}

// Yes wins over Esc too. The tick that ends the game presents no frame of its own, so the count
// does not change.
TEST_F(Dialogs, YesWithoutANewHighScoreEndsTheGameWithoutAFrame) {
    IntoPlay();
    Press({shell::isEscape});
    Tick();
    const int presents = Presents();
    Press({shell::isYes, shell::isEscape});
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
    EXPECT_EQ(Presents(), presents);
}

// Here No wins over Yes, the reverse of the finish query.
TEST_F(Dialogs, YesWithNoInTheSendQueryEndsTheGameAndSendsNothing) {
    IntoPlay();
    ShowGameDialog(gdSendQuery);
    Tick();
    const int presents = Presents();
    Press({shell::isYes, shell::isNo});
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
    // No waiting frame was shown, so no submission ran.
    EXPECT_EQ(Presents(), presents);
}

TEST_F(Dialogs, YesInTheSendQueryShowsTheWaitingFrameThenTheTable) {
    IntoPlay();
    ShowGameDialog(gdSendQuery);
    Tick();
    const int presents = Presents();
    Press({shell::isYes});
    // The waiting frame, then the tick's own frame after the game has ended.
    EXPECT_EQ(Presents(), presents + 2);
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
    EXPECT_FALSE(SendRequested);
    Tick();
    // Back to one frame a tick: the waiting frame was shown once.
    EXPECT_EQ(Presents(), presents + 3);
}

TEST_F(Dialogs, GameOverLeadsToTheNameEntryOnlyWithANewHighScore) {
    IntoPlay();
    struct TCase {
        int32_t Score;
        uint8_t After;
        uint8_t Screen;
    };
    // The order matters: 101 stays on the game screen, while 100 leaves it, after which no further
    // case could run.
    const TCase cases[] = {{101, gdNameEntry, shell::scGame}, {100, gdNone, shell::scHighScores}};
    for (const TCase& c : cases) {
        // Outside the game screen a dialog's timer would not be tested, so the loop stops.
        if (shell::CurrentScreen != shell::scGame) break;
        GameScore = c.Score;
        ShowGameDialog(gdGameOver);
        Ticks(68);
        EXPECT_EQ(GameDialog, c.After) << c.Score;
        EXPECT_EQ(shell::CurrentScreen, c.Screen) << c.Score;
        if (GameDialog == gdNameEntry) CloseGameDialog();
        Tick();
    }
}

TEST_F(Dialogs, AScoreEntersTheDefaultTableAbove100) {
    records::ResetHighScores();
    // A high spare entry would make 101 and 1001 fail, or show in the result, if the comparison
    // read it.
    records::HighScores[11] = {"SPARE", 5000}; // the spare entry is not looked at
    const std::pair<int32_t, bool> cases[] = {{101, true}, {100, false}, {0, false}, {1001, true}};
    for (const auto& c : cases) {
        GameScore = c.first;
        EXPECT_EQ(IsNewHighScore(), c.second) << c.first;
    }
}

// The level goes up and the next intro opens in the same tick, the 68th. Its timer still holds the
// full 2000 then, so that tick takes nothing off it.
TEST_F(Dialogs, LevelCompletedStartsTheNextLevelsIntro) {
    IntoPlay();
    ShowGameDialog(gdLevelCompleted);
    Ticks(67);
    EXPECT_EQ(GameDialog, gdLevelCompleted);
    Tick();
    EXPECT_EQ(CurrentLevel, 2);
    EXPECT_EQ(GameDialog, gdLevelIntro);
    EXPECT_EQ(GameDialogTimer, 2000);
}

TEST_F(Dialogs, NothingMovesWhileADialogIsOpenButTheNameCursorBlinks) {
    IntoPlay();
    Ticks(30);
    GameScore = 5000;
    ShowGameDialog(gdNameEntry);
    // Taken after the dialog has opened, so the movement of the 30 ticks of play before it does
    // not count.
    const double px = Player->X, py = Player->Y;
    std::vector<bool> shown;
    for (int i = 0; i < 60; ++i) {
        Tick();
        shown.push_back(shell::TextCursor->Visible);
    }
    EXPECT_EQ(Player->X, px);
    EXPECT_EQ(Player->Y, py);
    // Over 60 ticks the cursor must have been both shown and hidden at least once; the exact
    // rhythm is left open.
    EXPECT_NE(std::count(shown.begin(), shown.end(), true), 0);
    EXPECT_NE(std::count(shown.begin(), shown.end(), false), 0);
}

} // namespace

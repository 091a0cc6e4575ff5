// Whole games from the main menu: levels, pauses, the end of a game on the high-score
// screen, the name entry, determinism and a long random soak.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "platform/input.h"
#include "records/high_scores.h"
#include "services/audio.h"
#include "services/captions.h"
#include "services/input_flags.h"
#include "services/menu.h"
#include "services/screens.h"
#include "shell/high_score_screen.h"
#include "shell/main_menu.h"
#include "shell/reset.h"
#include "world/built_game.h"
#include "world/fire.h"
#include "world/game_dialog.h"
#include "world/game_state.h"
#include "world/level.h"
#include "world/level_item.h"
#include "world/player.h"
#include "world/pools.h"

namespace {

using namespace worldtest;
using namespace world;
using namespace platform::vk;

// Plays whole games on the built data the way a player would: keys are held, pressed or typed on
// the headless machine, ticks run the game, and the checks read the game's globals, the songs, the
// sprites and the saved file. The helpers lean on an order: StartFromMenu picks New Game, IntoPlay
// waits out the level intro, and only then do keys, bonuses or deaths act on the player. Removing
// the hazards is the short cut to a completed level. Determinism builds on the same helpers to
// compare runs frame by frame, and the last test plays random keys for 100000 ticks.
class GameFlow : public BuiltGameTest {
protected:
    void StartFromMenu(uint32_t seed = 12345) {
        StartWithBuiltData(seed);
        Tick(); // the main menu's first frame
        PickNewGame();
    }
    // Takes two ticks: one with the keys down and one with them up again, so a second Press of the
    // same key counts as a new press. Tests that must look at the game after a single tick use
    // Hold and Tick instead.
    void Press(std::initializer_list<int> states) {
        for (int s : states) Hold(s);
        Tick();
        for (int s : states) Release(s);
        Tick();
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // after the failure is recorded.
    void IntoPlay() {
        TickUntil([] { return GameDialog == gdNone; }, 100);
        ASSERT_EQ(GameDialog, gdNone);
    }
    // The player's bombs, mines and dynamite all gone, as if he had taken them.
    void ClearHazards() {
        // Slots count from 1. The comparison relies on the three hazard kinds having the lowest
        // numbers; a bonus kind numbered below ikDynamite would be removed too.
        for (int i = 1; i <= LevelItemSlots; ++i)
            if (LevelItemUsed[i] && LevelItems[i]->Kind <= ikDynamite) RemoveLevelItem(i);
    }
    // Looks up the file that was loaded under the playing handle; an empty string means that
    // nothing loaded is playing.
    std::string PlayingSong() {
        const auto it = machine.Music.Loaded.find(machine.Music.Playing);
        return it == machine.Music.Loaded.end() ? "" : it->second;
    }
    // Kills the player each time he is back in play until the last life has gone.
    void LoseAllLives() {
        // Die is called only in psNormal, so each death waits until the player has been through
        // psDying and psAppearing. The limit of 200 ticks keeps a player who never returns from
        // hanging the test.
        while (!Player->GameOver) {
            TickUntil([] { return Player->State == psNormal; }, 200);
            ASSERT_EQ(Player->State, psNormal);
            Player->Die();
        }
    }
    // Sends characters straight to the form's key-press handler, which is separate from the held
    // keys and from KeyDown, and lets one tick pass after each.
    void Type(const std::string& keys) {
        for (char c : keys) {
            form->Application().KeyPress(c);
            Tick();
        }
    }
    // Back to the main menu from the table and New Game again.
    void NewGameFromTheTable() {
        // Must be called with the table on the screen. The selection is set directly, so Return
        // acts on Back wherever the cursor stood, and the tick gives the menu its first frame
        // before New Game is picked.
        shell::MenuSelected = shell::hiBack;
        KeyDown(Return);
        ASSERT_EQ(shell::CurrentScreen, shell::scMainMenu);
        Tick();
        PickNewGame();
    }
    // Holds only right after New Game, before any tick: the first tick already moves PanelY from
    // -55 to -54.
    void ExpectAFreshGame() {
        EXPECT_EQ(shell::CurrentScreen, shell::scGame);
        EXPECT_EQ(CurrentLevel, 1);
        EXPECT_EQ(GameScore, 0);
        EXPECT_EQ(Lives, 3);
        EXPECT_EQ(PanelY, -55);
        EXPECT_EQ(ActiveBonus, bkNone);
        EXPECT_EQ(BonusIndicator->Image->Name(), "None");
        EXPECT_EQ(GameDialog, gdLevelIntro);
        EXPECT_EQ(FuseInterval, 10000);
        EXPECT_EQ(PlayingSong(), shell::GameSongFile);
        EXPECT_LT(machine.System.CursorCount, 0); // the mouse cursor hidden
        EXPECT_FALSE(SendRequested);
    }
};

TEST_F(GameFlow, ALevelCompletedAPauseAndTheFinishQueryToTheTable) {
    StartFromMenu();
    ExpectAFreshGame();
    ASSERT_EQ(GameDialog, gdLevelIntro);
    IntoPlay();
    EXPECT_EQ(Player->State, psAppearing);
    EXPECT_EQ(CountMonsters(), 2); // the two walkers

    Hold(shell::isRight);
    Ticks(40);
    Release(shell::isRight);
    ClearHazards();
    TickUntil([] { return GameDialog != gdNone; }, 200);
    ASSERT_EQ(GameDialog, gdLevelCompleted);
    // Enough ticks for the level-completed dialog to close by itself and the next level to open
    // its intro, but not for that intro to end.
    Ticks(68);
    EXPECT_EQ(CurrentLevel, 2);
    EXPECT_EQ(GameDialog, gdLevelIntro);
    // The fuse interval is shorter than the 10000 of level 1.
    EXPECT_EQ(FuseInterval, 8333);
    IntoPlay();

    Press({shell::isPause});
    ASSERT_EQ(GameDialog, gdPause);
    // Read after Press, whose second tick already ran under the pause, so exact equality is the
    // right check for the 50 ticks that follow.
    const double x = Player->X, y = Player->Y;
    Ticks(50);
    EXPECT_EQ(Player->X, x);
    EXPECT_EQ(Player->Y, y);
    Press({shell::isPause});
    EXPECT_EQ(GameDialog, gdNone);

    Press({shell::isEscape});
    ASSERT_EQ(GameDialog, gdFinishQuery);
    // One tick only, so that the checks see the state left by the very tick that ended the game.
    Hold(shell::isYes);
    Tick();
    Release(shell::isYes);
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
    EXPECT_EQ(PlayingSong(), shell::MenuSongFile);
    EXPECT_GE(machine.System.CursorCount, 0); // shown again
    Tick();
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
    // Only the table's sprites are left.
    EXPECT_EQ(LiveSprites(), 5);
}

TEST_F(GameFlow, AGameLostWithANewHighScoreIsEnteredAndSaved) {
    StartFromMenu();
    IntoPlay();
    PlayerName = "OLD"; // the name typed in the previous game is offered again
    GameScore = 1500;
    LoseAllLives();
    EXPECT_EQ(GameDialog, gdGameOver);
    EXPECT_EQ(Lives, 0);
    // The game-over dialog gives way to the name entry without a key.
    TickUntil([] { return GameDialog != gdGameOver; }, 100);
    ASSERT_EQ(GameDialog, gdNameEntry);
    Tick();
    EXPECT_GT(shell::TextCursor->X, 290); // after "OLD"
    // Three backspaces, one for each letter of "OLD"; the text cursor must then stand at 290, the
    // place for an empty name.
    Type(std::string(3, '\b'));
    EXPECT_EQ(PlayerName, "");
    Tick();
    EXPECT_EQ(shell::TextCursor->X, 290);
    Type("ann p3!-\x1b"); // letters up-cased, the space kept, the rest ignored, P typed
    EXPECT_EQ(PlayerName, "ANN P");
    EXPECT_EQ(GameDialog, gdNameEntry);
    KeyDown(Return); // the key-down of Enter only clicks in the game
    EXPECT_EQ(GameDialog, gdNameEntry);
    // The carriage return as a character is what accepts the name, and the table takes the entry
    // at once, without a tick.
    form->Application().KeyPress('\r');
    EXPECT_EQ(GameDialog, gdSendQuery);
    EXPECT_EQ(records::HighScores[1].Name, "ANN P");
    EXPECT_EQ(records::HighScores[1].Score, 1500);
    EXPECT_EQ(records::HighScores[11].Score, 100);
    Ticks(3);
    EXPECT_EQ(GameDialog, gdSendQuery);
    // Press runs two ticks but only one frame may be added, so the tick that ends the game must
    // not present one of its own.
    const int presents = Presents();
    Press({shell::isNo});
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
    EXPECT_EQ(Presents(), presents + 1); // only the table's frame after the end

    shell::MenuSelected = shell::hiBack;
    KeyDown(Return);
    shell::MenuSelected = shell::miExit;
    // Exit halts the program, which the headless platform reports by throwing. The file is read
    // afterwards because the scores must be on disk by then.
    EXPECT_THROW(KeyDown(Return), platform::headless::THalted);
    const std::string saved = folder->Read("Data/Save/hs");
    // Name and score each stand on a line ended by CR LF: 5 + 2 + 4 + 2 = 13 characters.
    EXPECT_EQ(saved.substr(0, 13), "ANN P\r\n1500\r\n");
}

TEST_F(GameFlow, TheWindowsCloseRequestInPlayOpensTheFinishQuery) {
    StartFromMenu();
    IntoPlay();
    // False means the window must stay open; the player is asked first, and No returns him to
    // play.
    EXPECT_FALSE(CloseRequest());
    EXPECT_EQ(GameDialog, gdFinishQuery);
    Press({shell::isNo});
    EXPECT_EQ(GameDialog, gdNone);
}

TEST_F(GameFlow, ThePanelSlidesFor55TicksOnlyInTheFirstLevel) {
    StartFromMenu();
    std::vector<int32_t> ys;
    // The panel starts at -55 and moves one pixel a tick, so ys[i] is i - 54 until it reaches 0 at
    // i = 54, the 55th tick. The last five ticks show that it stays there.
    for (int i = 0; i < 60; ++i) {
        Tick();
        ys.push_back(PanelY);
        EXPECT_EQ(LeftPanelCaption->Y, PanelY);
    }
    EXPECT_EQ(ys[0], -54);
    EXPECT_EQ(ys[53], -1);
    EXPECT_EQ(ys[54], 0);
    EXPECT_EQ(ys[59], 0);
    IntoPlay();
    ClearHazards();
    TickUntil([] { return CurrentLevel == 2; }, 300);
    ASSERT_EQ(CurrentLevel, 2);
    Tick();
    EXPECT_EQ(PanelY, 0);
    EXPECT_EQ(LeftPanelCaption->Y, 0);
}

TEST_F(GameFlow, ALevelIsNotCompletedWhileTheJumpFlameShowsOrAfterTheLastLife) {
    StartFromMenu();
    IntoPlay();
    ClearHazards();
    // The flame is switched on again before each tick, so every one of the five level checks meets
    // it whatever the player's step does to it.
    for (int i = 0; i < 5; ++i) {
        Player->JumpFlame->Visible = true; // the flame of a jump just made
        Tick();
    }
    EXPECT_EQ(GameDialog, gdNone);
    Player->JumpFlame->Visible = false;
    Player->GameOver = true;
    Ticks(5);
    EXPECT_EQ(GameDialog, gdNone);
    Player->GameOver = false;
    // With both obstacles gone the next tick completes the level. The gun shows that completion
    // also takes away the active bonus and its indicator.
    Player->GiveBonus(bkGun);
    Tick();
    EXPECT_EQ(GameDialog, gdLevelCompleted);
    EXPECT_EQ(ActiveBonus, bkNone);
    EXPECT_EQ(BonusIndicator->Image->Name(), "None");
}

TEST_F(GameFlow, ALevelEmptiedWhileThePlayerDiesCompletesOnceHeIsBack) {
    StartFromMenu();
    IntoPlay();
    TickUntil([] { return Player->State == psNormal; }, 100);
    Player->Die();
    ClearHazards();
    // More than 60 ticks pass with no hazard left, and the level still has to wait. It completes
    // while he is appearing, before he is back to normal.
    const int dying = TickUntil([] { return Player->State != psDying; }, 200);
    EXPECT_GT(dying, 60);
    EXPECT_EQ(Player->State, psAppearing);
    EXPECT_EQ(GameDialog, gdNone); // the tick that brought him back ran no play block
    Tick();
    EXPECT_EQ(GameDialog, gdLevelCompleted);
}

TEST_F(GameFlow, EndingAGameWhileFrozenLeavesNoFreezePicture) {
    StartFromMenu();
    IntoPlay();
    TickUntil([] { return Player->State == psNormal; }, 100);
    Player->Freeze();
    ASSERT_EQ(Player->State, psFrozen);
    Press({shell::isEscape});
    Hold(shell::isYes);
    Tick();
    ASSERT_EQ(shell::CurrentScreen, shell::scHighScores);
    // The same five sprites as after an ordinary game; a freeze picture left over would make six.
    EXPECT_EQ(LiveSprites(), 5);
    Release(shell::isYes);
}

TEST_F(GameFlow, ASecondGameStartsLikeTheFirst) {
    StartFromMenu();
    IntoPlay();
    ClearHazards();
    TickUntil([] { return CurrentLevel == 2; }, 300);
    Ticks(80);
    // The first game is left far from its starting state, in level 2 with the panel down, a bonus
    // running and points scored, and the second must begin with none of it.
    Player->GiveBonus(bkEngine);
    GameScore = 50;
    Press({shell::isEscape});
    Hold(shell::isYes);
    Tick();
    Release(shell::isYes);
    ASSERT_EQ(shell::CurrentScreen, shell::scHighScores);
    Tick();
    NewGameFromTheTable();
    ExpectAFreshGame();
    EXPECT_EQ(PoolsConsistency(), "");
}

class Determinism : public GameFlow {
public:
    // One scripted game from a fixed seed, with keys by tick; the hash of every frame.
    std::vector<uint64_t> Run(uint32_t seed) {
        // Rebuilds everything a run could inherit from the one before: the form goes first, then
        // the globals, then the machine it ran on.
        form.reset();
        shell::ResetAllGlobals();
        machine = platform::headless::THeadlessBackend{};
        // Emptied first because the assignment below would otherwise create the new folder while
        // the old one still exists.
        folder.reset();
        folder =
            std::make_unique<testsupport::TScratchFolder>(testsupport::TScratchFolder::Entered);
        StartFromMenu(seed);
        std::vector<uint64_t> hashes;
        for (int i = 0; i < 700; ++i) {
            // Six phases of 40 ticks: right in ticks 40 to 119, left in 160 to 199, then again
            // from 240. Up is held in the first 8 of every 45 ticks, so tick 50 holds both right
            // and up.
            const int phase = (i / 40) % 6;
            ReleaseAll();
            if (phase == 1 || phase == 2) Hold(shell::isRight);
            if (phase == 4) Hold(shell::isLeft);
            if (i % 45 < 8) Hold(shell::isUp);
            // Completes the first level half-way, so the hashes cover a change of level as well.
            if (i == 400) ClearHazards();
            Tick();
            hashes.push_back(FrameHash());
        }
        return hashes;
    }
};

TEST_F(Determinism, TheSameSeedAndKeysGiveTheSameFrames) {
    const std::vector<uint64_t> first = Run(777);
    const std::vector<uint64_t> second = Run(777);
    EXPECT_EQ(first, second);
    // Without this, equal runs could also come from a picture that hardly changes. The other seed
    // below shows that the hashes do depend on the seed.
    EXPECT_GT(std::set<uint64_t>(first.begin(), first.end()).size(), 300u);
    const std::vector<uint64_t> other = Run(778);
    EXPECT_NE(first, other);
}

TEST_F(GameFlow, SoakWithRandomKeysKeepsThePoolsConsistent) {
    StartFromMenu(4242);
    // The keys have their own generator with a fixed seed, so a failure comes back at the same
    // tick.
    std::mt19937 keys(99);
    const int states[] = {shell::isUp,    shell::isLeft,   shell::isRight, shell::isFire,
                          shell::isPause, shell::isEscape, shell::isYes,   shell::isNo};
    int games = 1, levels = 0, mostSprites = 0;
    int32_t lastLevel = 1;
    for (int tick = 0; tick < 100000; ++tick) {
        // Out of 1000: 60 toggle a key, 2 release everything, 2 press Control, 2 release it, and
        // the rest change no key.
        const int r = static_cast<int>(keys() % 1000);
        if (r < 60) {
            // A second number is drawn only for the states from isPause up, of which one in eight
            // goes through. This relies on movement and fire being numbered below isPause.
            const int s = states[keys() % 8];
            // Pause, Esc and the answers come seldom, the rest often.
            if (s < shell::isPause || keys() % 8 == 0) {
                if (machine.Input.Keys.count(platform::TDXInput::KeyOf(s))) {
                    Release(s);
                } else {
                    Hold(s);
                }
            }
        } else if (r < 62) {
            ReleaseAll();
        } else if (r < 64) {
            KeyDown(Control);
        } else if (r < 66) {
            KeyUp(Control);
        }
        if (shell::CurrentScreen == shell::scGame) {
            // One tick in ten sends Enter, the others a letter: r = 130 gives 130 % 26 = 0, an
            // 'a'. Without this the game would stay in the name entry.
            if (GameDialog == gdNameEntry)
                form->Application().KeyPress(r < 100 ? '\r' : static_cast<char>('a' + r % 26));
            // Random keys alone might never finish a level or a game, so hazards and lives are
            // taken at fixed intervals. The remainders 0 and 1 keep the two from falling on the
            // same tick.
            if (tick % 1500 == 0) ClearHazards();
            if (tick % 2500 == 1 && Player->State == psNormal) Player->Die();
        }
        Tick();
        if (shell::CurrentScreen == shell::scHighScores) {
            // Keys still held from the last game would otherwise act in the new one.
            ReleaseAll();
            NewGameFromTheTable();
            ++games;
        }
        if (shell::CurrentScreen == shell::scGame && CurrentLevel != lastLevel) {
            // A new game drops the level back to 1, which resets lastLevel without counting as a
            // level completed.
            if (CurrentLevel > lastLevel) ++levels;
            lastLevel = CurrentLevel;
        }
        // Checked after every tick, so the message names the first tick that broke the pools.
        const std::string pools = PoolsConsistency();
        ASSERT_EQ(pools, "") << "tick " << tick;
        mostSprites = std::max(mostSprites, LiveSprites());
        ASSERT_LT(LiveSprites(), 250) << "tick " << tick;
    }
    // Guards against a soak that passed because it was stuck on one dialog or level.
    EXPECT_GT(games, 5);
    EXPECT_GT(levels, 5);
    RecordProperty("games", games);
    RecordProperty("levels", levels);
    RecordProperty("most_sprites", mostSprites);
}

} // namespace

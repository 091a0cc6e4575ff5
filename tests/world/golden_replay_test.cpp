// The golden replay: one scripted game from the main menu to the high-score table whose
// frame and state hashes are checked in here, so every build and compiler plays it alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "platform/input.h"
#include "records/high_scores.h"
#include "services/input_flags.h"
#include "services/screens.h"
#include "world/built_game.h"
#include "world/game_dialog.h"
#include "world/game_state.h"
#include "world/player.h"
#include "world/pools.h"

namespace {

using namespace world;

// FNV-1a, 64 bits, fed value by value as little-endian bytes, so that the hash depends on
// neither pointers nor the host's byte order nor how a number would be printed.
class TFnv {
public:
    void Byte(uint8_t b) {
        h_ ^= b;
        h_ *= 1099511628211ull;
    }
    void Int(uint64_t v) {
        for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Double(double d) { // its bits: a difference in the last place counts
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        Int(bits);
    }
    void Text(const std::string& s) {
        Int(s.size());
        for (char c : s) Byte(static_cast<uint8_t>(c));
    }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

template <size_t N>
int UsedSlots(const bool (&used)[N]) {
    int n = 0;
    for (size_t i = 1; i < N; ++i) n += used[i] ? 1 : 0;
    return n;
}

// The seed and the key script. The game part of the script is a function of the tick: walk
// right and left in turns, jump often, fire now and then, a pause, the finish query answered
// No, and after the last life the name typed, Enter and No to the send query.
constexpr uint32_t Seed = 15;
constexpr int ReplayTicks = 3420;
constexpr int FrameEvery = 10; // ticks between two sampled frames
constexpr int PauseOn = 150, PauseOff = 190, QueryOpen = 420, QueryNo = 440;
constexpr int PlayEnds = 3360;  // the last life is gone by then
constexpr int NameTyped = 3370; // one letter a tick from here
constexpr const char* Name = "golden";
constexpr int NameEntered = 3380; // Enter
constexpr int SendNo = 3385;

// What the replay went through, and its hashes.
struct TReplay {
    uint64_t FrameHash = 0;
    uint64_t StateHash = 0;
    std::set<int> Screens, Dialogs;
    int MostLevel = 0, LeastLives = 99, LevelsCompleted = 0;
    std::string Path; // every change of screen, dialog, level or lives, for the failure message
};

class GoldenReplay : public worldtest::BuiltGameTest {
protected:
    void Keys(int t) {
        ReleaseAll();
        if (t < PlayEnds) {
            const int phase = (t / 60) % 7;
            if (phase == 1 || phase == 2) Hold(shell::isRight);
            if (phase == 4 || phase == 5) Hold(shell::isLeft);
            if (t % 33 < 6) Hold(shell::isUp);
            if (t % 23 == 0) Hold(shell::isFire);
            if ((t > PauseOn && t < PauseOff) || (t > QueryOpen && t < QueryNo)) ReleaseAll();
            if (t == PauseOn || t == PauseOff) Hold(shell::isPause);
            if (t == QueryOpen) Hold(shell::isEscape);
            if (t == QueryNo) Hold(shell::isNo);
        }
        const int letter = t - NameTyped;
        if (letter >= 0 && letter < static_cast<int>(std::strlen(Name)))
            form->Application().KeyPress(Name[letter]);
        if (t == NameEntered) form->Application().KeyPress('\r');
        if (t == SendNo) Hold(shell::isNo);
    }

    void HashState(TFnv& h) {
        h.Int(shell::CurrentScreen);
        h.Int(GameDialog);
        h.Int(static_cast<uint32_t>(CurrentLevel));
        h.Int(static_cast<uint32_t>(Lives));
        h.Int(static_cast<uint32_t>(GameScore));
        h.Int(ActiveBonus);
        h.Text(PlayerName);
        if (Player && shell::CurrentScreen == shell::scGame) {
            h.Double(Player->X);
            h.Double(Player->Y);
            h.Double(Player->VX);
            h.Double(Player->VY);
            h.Int(Player->State);
            h.Int(static_cast<uint32_t>(Player->Energy));
        }
        for (int n : {UsedSlots(PlatformUsed), UsedSlots(CloudUsed), UsedSlots(WallUsed),
                      UsedSlots(LevelItemUsed), UsedSlots(MonsterUsed), UsedSlots(BulletUsed),
                      worldtest::LiveSprites()})
            h.Int(static_cast<uint32_t>(n));
    }

    TReplay Run() {
        StartWithBuiltData(Seed);
        TReplay r;
        TFnv frames, state;
        Tick(); // the main menu's first frame
        r.Screens.insert(shell::CurrentScreen);
        KeyDown(platform::vk::Return); // New Game, the item selected at start
        int lastScreen = -1, lastDialog = -1, lastLevel = -1, lastLives = -1;
        for (int t = 0; t < ReplayTicks; ++t) {
            Keys(t);
            Tick();
            HashState(state);
            if (t % FrameEvery == 0) frames.Int(FrameHash());
            r.Screens.insert(shell::CurrentScreen);
            if (shell::CurrentScreen != shell::scGame) continue;
            r.Dialogs.insert(GameDialog);
            if (GameDialog == gdLevelCompleted && lastDialog != gdLevelCompleted)
                ++r.LevelsCompleted;
            r.MostLevel = std::max(r.MostLevel, static_cast<int>(CurrentLevel));
            r.LeastLives = std::min(r.LeastLives, static_cast<int>(Lives));
            if (shell::CurrentScreen != lastScreen || GameDialog != lastDialog ||
                CurrentLevel != lastLevel || Lives != lastLives) {
                std::ostringstream line;
                line << "tick " << t << ": screen " << int{shell::CurrentScreen} << " dialog "
                     << int{GameDialog} << " level " << CurrentLevel << " lives " << Lives
                     << " score " << GameScore << "\n";
                r.Path += line.str();
            }
            lastScreen = shell::CurrentScreen;
            lastDialog = GameDialog;
            lastLevel = CurrentLevel;
            lastLives = Lives;
        }
        for (int i = 1; i <= records::TableEntries; ++i) {
            state.Text(records::HighScores[i].Name);
            state.Int(static_cast<uint32_t>(records::HighScores[i].Score));
        }
        r.FrameHash = frames.Value();
        r.StateHash = state.Value();
        return r;
    }
};

// The hashes of the replay as the game plays it today. A change of behaviour changes them:
// if it was meant, run the test, check the path it prints and write the new values here.
constexpr uint64_t GoldenFrameHash = 5282483339156604557ull;
constexpr uint64_t GoldenStateHash = 16947995290420270793ull;

TEST_F(GoldenReplay, PlaysTheSameGameEveryBuild) {
    const TReplay r = Run();
    // The path the script is for: the menu, three levels, every life lost, every dialog and
    // the table with the new entry.
    EXPECT_EQ(r.Screens, (std::set<int>{shell::scGame, shell::scMainMenu, shell::scHighScores}));
    EXPECT_EQ(r.Dialogs, (std::set<int>{gdNone, gdLevelIntro, gdPause, gdFinishQuery,
                                        gdLevelCompleted, gdGameOver, gdNameEntry, gdSendQuery}));
    EXPECT_GE(r.MostLevel, 3);
    EXPECT_GE(r.LevelsCompleted, 2);
    EXPECT_EQ(r.LeastLives, 0);
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
    bool entered = false;
    for (int i = 1; i <= records::TableEntries; ++i)
        entered = entered || (records::HighScores[i].Name == "GOLDEN" &&
                              records::HighScores[i].Score == GameScore && GameScore > 100);
    EXPECT_TRUE(entered) << "score " << GameScore;

    EXPECT_EQ(r.FrameHash, GoldenFrameHash) << r.Path;
    EXPECT_EQ(r.StateHash, GoldenStateHash) << r.Path;
}

} // namespace

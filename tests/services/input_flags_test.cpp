#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/input_flags.h"
#include "shell/reset.h"
#include "support/game_fixture.h"

namespace {

using platform::vk::Up;

// Drives PollInput directly with chosen key levels, one tick at a time.
class InputFlags : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CreateForm();
        shell::ResetInputState();
    }
    void Poll(std::initializer_list<int> keys) {
        machine.Input.Keys = keys;
        form->MDXInput.Update();
        shell::PollInput();
    }
    // JumpPress for each tick; 'U' means Up held, '.' released.
    std::vector<int> Jumps(const std::string& pattern) {
        std::vector<int> out;
        for (char c : pattern) {
            if (c == 'U') {
                Poll({Up});
            } else {
                Poll({});
            }
            out.push_back(shell::JumpPress);
        }
        return out;
    }
};

TEST_F(InputFlags, PressEdgesHoldForOneTickPerPress) {
    std::vector<bool> pause;
    for (auto keys : {std::vector<int>{'P'}, {'P'}, {'P'}, {}, {'P'}}) {
        machine.Input.Keys = std::set<int>(keys.begin(), keys.end());
        form->MDXInput.Update();
        shell::PollInput();
        pause.push_back(shell::PausePressed);
    }
    EXPECT_EQ(pause, (std::vector<bool>{true, false, false, false, true}));
    Poll({27, 32});
    EXPECT_TRUE(shell::EscPressed);
    EXPECT_TRUE(shell::FirePressed);
    Poll({27, 32, 37});
    EXPECT_FALSE(shell::EscPressed);
    EXPECT_FALSE(shell::FirePressed);
    EXPECT_TRUE(shell::LeftHeld);
    EXPECT_FALSE(shell::RightHeld);
}

struct TJumpCase {
    const char* name;
    const char* pattern;
    std::vector<int> expected;
};

class JumpPressSequences : public InputFlags, public ::testing::WithParamInterface<TJumpCase> {};

TEST_P(JumpPressSequences, TellTapsFromLongPresses) {
    EXPECT_EQ(Jumps(GetParam().pattern), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumpPressSequences,
    ::testing::Values(
        // Held from tick 1: long press in tick 4, nothing more while held nor on release.
        TJumpCase{"HeldLong", "UUUUUU.", {0, 0, 0, 2, 0, 0, 0}},
        // Seen held in ticks 1 and 2, released in 3: a tap in tick 3.
        TJumpCase{"Tap", "UU..", {0, 0, 1, 0}},
        // After a long press one released tick re-arms: the next press is long in tick 9.
        TJumpCase{"LongThenLong", "UUUU.UUUU", {0, 0, 0, 2, 0, 0, 0, 0, 2}},
        // A press in the tick right after a tap is ignored until Up is seen released.
        TJumpCase{"PressRightAfterTap", "UU.UUUUU.UU.", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        TJumpCase{"ThreeTicksIsStillATap", "UUU.", {0, 0, 0, 1}}),
    [](const ::testing::TestParamInfo<TJumpCase>& p) { return std::string(p.param.name); });

TEST_F(InputFlags, LosingTheWindowReadsAsReleaseAndGivesFreshEdgesOnReturn) {
    Poll({Up, 'P'});
    EXPECT_TRUE(shell::PausePressed);
    form->MDXInput.SetActive(false);
    Poll({Up, 'P'});
    EXPECT_EQ(shell::JumpPress, 1); // a held Up reads as released: a tap
    EXPECT_FALSE(shell::UpHeld);
    form->MDXInput.SetActive(true);
    Poll({Up, 'P'});
    EXPECT_TRUE(shell::PausePressed);
}

TEST_F(InputFlags, SpeedDivisorFollowsTheMeasuredRateOnceThereIsOne) {
    shell::UpdateSpeedDivisor();
    EXPECT_DOUBLE_EQ(shell::SpeedDivisor, 1000.0 / 30);
    form->MDXTimer.Start(0);
    for (uint32_t t = 40; t <= 1000; t += 40) form->MDXTimer.Poll(t); // 25 a second
    shell::UpdateSpeedDivisor();
    EXPECT_DOUBLE_EQ(shell::SpeedDivisor, 40.0);
}

TEST_F(InputFlags, ResetClearsEveryMemoryAndArmsTheJump) {
    Poll({Up, 'P', 27, 32});
    shell::CtrlFire = shell::CtrlHeld = true;
    shell::ResetInputState();
    EXPECT_FALSE(shell::PauseHeld || shell::EscHeld || shell::FireHeld || shell::CtrlFire ||
                 shell::CtrlHeld || shell::UpWasHeld || shell::PausePressed);
    EXPECT_TRUE(shell::JumpArmed);
    EXPECT_EQ(shell::UpHoldTime, 0);
}

} // namespace

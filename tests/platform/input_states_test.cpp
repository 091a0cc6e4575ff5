/*
 * Checks how keys and joystick input become the numbered states the game reads. Each test fills a
 * headless source, attaches it to the input object and calls Update, which has to come before
 * State is read.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/keys.h"

namespace {

// A state of -1 stands for a key that must set no state.
struct TKeyCase {
    int key, state;
};

// Lets GoogleTest print a failing parameter in readable form instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const TKeyCase& c) {
    return out << "key " << c.key << " state " << c.state;
}

class InputStates : public ::testing::TestWithParam<TKeyCase> {};

// Goes through every state, so a key that also sets a second one fails too.
TEST_P(InputStates, EachGameKeyHoldsItsState) {
    platform::headless::TInput source;
    platform::TDXInput input;
    input.SetSource(&source);
    source.Keys.insert(GetParam().key);
    input.Update();
    for (int n = 0; n < platform::InputStateCount; ++n)
        EXPECT_EQ(input.State(n), n == GetParam().state) << n;
}

// For 'Q' the expected -1 equals no n, so every state has to be false.
INSTANTIATE_TEST_SUITE_P(KeyMap, InputStates,
                         ::testing::Values(TKeyCase{38, 0}, TKeyCase{40, 1}, TKeyCase{37, 2},
                                           TKeyCase{39, 3}, TKeyCase{32, 4}, TKeyCase{'P', 5},
                                           TKeyCase{27, 6}, TKeyCase{'Y', 7}, TKeyCase{'N', 8},
                                           TKeyCase{'Q', -1}));

// The expected states put a button at its number plus 3: 1 gives 4, 5 gives 8 and 32 gives 35.
TEST(InputStatesJoystick, StickBeyondTheDeadZoneAndButtonsFeedTheSameStates) {
    platform::headless::TInput source;
    platform::TDXInput input;
    input.SetSource(&source);
    source.Joystick = true;
    source.AxisX = -51; // past 5 % of the range: left
    source.AxisY = 50;  // inside the dead zone: nothing
    source.Buttons = {1, 5, 32};
    input.Update();
    EXPECT_TRUE(input.State(2));
    EXPECT_FALSE(input.State(3));
    EXPECT_FALSE(input.State(0));
    EXPECT_FALSE(input.State(1));
    EXPECT_TRUE(input.State(4)); // button 1 fires
    EXPECT_TRUE(input.State(8)); // button 5 answers N
    EXPECT_TRUE(input.State(35));
}

// The keys stay down in the source throughout, so the change comes from SetActive and the Update
// after it.
TEST(InputStatesActiveOnly, NothingReadsHeldWhileTheWindowIsInactive) {
    platform::headless::TInput source;
    platform::TDXInput input;
    input.SetSource(&source);
    source.Keys = {38, 32};
    input.SetActive(false);
    input.Update();
    EXPECT_FALSE(input.State(0));
    EXPECT_FALSE(input.State(4));
    input.SetActive(true);
    input.Update();
    EXPECT_TRUE(input.State(0));
}

} // namespace

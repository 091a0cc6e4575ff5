#include <gtest/gtest.h>

#include <vector>

#include "platform/timer.h"

namespace {

class Timer : public ::testing::Test {
protected:
    void SetUp() override {
        timer.OnTimer = [this](int lag) { lags.push_back(lag); };
    }
    platform::TDXTimer timer;
    std::vector<int> lags;
};

TEST_F(Timer, TicksOnceThirtyMillisecondsHavePassedWithTheWholePeriodsAsLag) {
    timer.Start(1000);
    EXPECT_EQ(timer.MillisecondsUntilDue(1010), 20);
    EXPECT_FALSE(timer.Poll(1029));
    EXPECT_TRUE(timer.Poll(1030));
    EXPECT_FALSE(timer.Poll(1031)); // measured from the tick just run
    EXPECT_TRUE(timer.Poll(1030 + 95));
    EXPECT_EQ(lags, (std::vector<int>{1, 3}));
}

TEST_F(Timer, MeasuresItsRateOncePerSecondRoundingHalvesToEven) {
    timer.Start(0);
    EXPECT_EQ(timer.FrameRate(), 0);
    // 20 ticks, the last at 1000 ms: 20 per second.
    for (uint32_t t = 50; t <= 1000; t += 50) timer.Poll(t);
    EXPECT_EQ(timer.FrameRate(), 20);
    // 5 ticks in 1000 ms... then 1 tick in 2000 ms is 0.5 a second: rounds to 0.
    for (uint32_t t = 1200; t <= 2000; t += 200) timer.Poll(t);
    EXPECT_EQ(timer.FrameRate(), 5);
    timer.Poll(4000);
    EXPECT_EQ(timer.FrameRate(), 0);
    // 5 ticks in 2000 ms is 2.5 a second: rounds to 2.
    for (uint32_t t = 4400; t <= 6000; t += 400) timer.Poll(t);
    EXPECT_EQ(timer.FrameRate(), 2);
}

TEST_F(Timer, StoppedTimerNeverTicksAndRestartsItsClockOnStart) {
    timer.Start(0);
    timer.Stop();
    EXPECT_EQ(timer.MillisecondsUntilDue(500), -1);
    EXPECT_FALSE(timer.Poll(500));
    timer.Start(500);
    EXPECT_FALSE(timer.Poll(529)); // not sooner than one interval after the restart
    EXPECT_TRUE(timer.Poll(530));
    EXPECT_EQ(lags, (std::vector<int>{1}));
}

} // namespace

// The generator's draws: the same numbers from one seed on every machine.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "services/random.h"
#include "shell/reset.h"

namespace {

// The generator's state is global, so it is reset on both sides of a test and no seed leaks into
// the next one.
class Random : public ::testing::Test {
protected:
    void SetUp() override { shell::ResetAllGlobals(); }
    void TearDown() override { shell::ResetAllGlobals(); }

    static std::vector<int32_t> Draws(int32_t n, int count) {
        std::vector<int32_t> out;
        for (int i = 0; i < count; ++i) out.push_back(shell::Random(n));
        return out;
    }
};

// One row: the first five results after seeding. A result is the remainder of an output, as in
// 3992670690 mod 100 = 90.
struct TFixedDraws {
    uint32_t Seed;
    int32_t Range;
    std::array<int32_t, 5> Expected;
};

// Seed 12345's first outputs are 3992670690, 3823185381, 1358822685, 561383553,
// 789925284, 170765737, 878579710, 3549516158. For a range of 3 * 2^29 every output
// below 2^30 is drawn again, so the fourth draw is the eighth output.
constexpr TFixedDraws FixedDraws[] = {
    {12345, 6, {0, 3, 3, 3, 0}},
    {12345, 100, {90, 81, 85, 53, 84}},
    {12345, 1610612736, {771445218, 601959909, 1358822685, 328290686, 827747685}},
    {12345, 2147483647, {1845187043, 1675701734, 1358822685, 561383553, 789925284}},
    {1, 6, {1, 5, 0, 2, 1}},
    {1, 1000000, {95845, 876139, 770124, 303368, 290313}},
};

TEST_F(Random, OneSeedGivesTheSameDrawsEverywhere) {
    for (const TFixedDraws& row : FixedDraws) {
        // Seeding again for each row keeps the rows independent of their order.
        shell::Randomize(row.Seed);
        const std::vector<int32_t> expected(row.Expected.begin(), row.Expected.end());
        EXPECT_EQ(Draws(row.Range, 5), expected) << "seed " << row.Seed << ", range " << row.Range;
    }
}

TEST_F(Random, TheResetPutsTheGeneratorBackToItsStartSeed) {
    const std::vector<int32_t> first = Draws(10, 5);
    EXPECT_EQ(first, (std::vector<int32_t>{4, 9, 3, 0, 3}));
    shell::Randomize(99);
    // Moves the generator well away from its start, so the reset has something to undo.
    Draws(1000, 7);
    shell::ResetAllGlobals();
    EXPECT_EQ(Draws(10, 5), first);
    shell::Randomize(shell::StartSeed);
    EXPECT_EQ(Draws(10, 5), first);
}

TEST_F(Random, AnEmptyRangeGivesZeroAndUsesNoOutput) {
    shell::Randomize(12345);
    EXPECT_EQ(shell::Random(0), 0);
    EXPECT_EQ(shell::Random(-7), 0);
    EXPECT_EQ(shell::Random(1), 0);                             // uses one output
    // Starts at the second output. Had an empty range used one as well, these draws would be 3, 3,
    // 0, 1.
    EXPECT_EQ(Draws(6, 4), (std::vector<int32_t>{3, 3, 3, 0})); // the rest of 12345's row
}

TEST_F(Random, EveryResultOfASmallRangeComesAboutEquallyOften) {
    // A fixed seed makes the counts the same in each run, so the tolerance cannot fail by chance.
    shell::Randomize(7);
    int counts[6] = {};
    constexpr int Draws = 60000;
    for (int i = 0; i < Draws; ++i) {
        const int32_t r = shell::Random(6);
        // These stop the test at once, because r is about to index counts.
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 6);
        ++counts[r];
    }
    // Each count may differ from 10000 by at most 500.
    for (int c : counts) EXPECT_NEAR(c, Draws / 6, Draws / 6 / 20); // within 5 %
}

} // namespace

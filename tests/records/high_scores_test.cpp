/*
 * Tests the sort, swap, reset and check string of the global high-score table, which counts from
 * 1: ten ranked entries and a spare at 11. A new result is put into the spare and the sort moves
 * it to its rank, leaving the lowest result in the spare. The check string is worked out from
 * entries 1 to 10, and HighScoresValid compares it with the stored HighScoreCheck. The table is
 * shared global state, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "records/high_scores.h"
#include "records/records_globals.h"

namespace {

using records::HighScores;

class HighScoreTable : public ::testing::Test {
protected:
    // Resetting here as well as in TearDown keeps a test independent of what ran before it,
    // including tests that do not use this fixture.
    void SetUp() override { records::ResetRecordsGlobals(); }
    void TearDown() override { records::ResetRecordsGlobals(); }

    // Fills entries 1.. in order; the rest keep their current contents.
    static void SetEntries(const std::vector<records::THighScore>& Entries) {
        // List element 0 goes to entry 1, so a list of eleven also fills the spare, while one of
        // ten leaves it alone.
        for (std::size_t i = 0; i < Entries.size(); ++i) {
            HighScores[i + 1] = Entries[i];
        }
    }
};

struct NewResultCase {
    std::int32_t Score;
    int ExpectedEntry;
};

class HighScoreSort : public HighScoreTable, public ::testing::WithParamInterface<NewResultCase> {};

// On the default table 1000, 900, ..., 100 a new result in the spare slot.
TEST_P(HighScoreSort, NewResultLandsBelowEqualScores) {
    records::ResetHighScores();
    // The sort has to cover entry 11 too, or the new result could not move up. A score of 600 ties
    // with entry 5 and so belongs in entry 6.
    HighScores[11] = {"NEW", GetParam().Score};
    records::SortHighScores();

    EXPECT_EQ(HighScores[GetParam().ExpectedEntry].Name, "NEW");
    EXPECT_EQ(HighScores[GetParam().ExpectedEntry].Score, GetParam().Score);
    // The old entries keep their order around it.
    int old = 0;
    for (int i = 1; i <= 11; ++i) {
        if (i == GetParam().ExpectedEntry) {
            continue;
        }
        // Counts the old entries separately from i, because those below the new result have moved
        // down by one. With the new result in entry 6, entry 7 is the sixth old one and must hold
        // (11 - 6) * 100 = 500.
        ++old;
        EXPECT_EQ(HighScores[i].Name, "ANONYMOUS") << "entry " << i;
        EXPECT_EQ(HighScores[i].Score, (11 - old) * 100) << "entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(HighScoreOnDefaults, HighScoreSort,
                         ::testing::Values(NewResultCase{600, 6},  // equals entry 5
                                           NewResultCase{100, 11}, // equals entry 10: not kept
                                           NewResultCase{50, 11},  // lower than all
                                           NewResultCase{-1, 11}, NewResultCase{5000, 1},
                                           NewResultCase{950, 2}));

TEST_F(HighScoreTable, HighScoreSortPutsNegativeScoresBelowZero) {
    SetEntries({{"A", -5},
                {"B", 0},
                {"C", -2147483647 - 1},
                {"D", 3},
                {"E", 0},
                {"F", -1},
                {"G", 2147483647},
                {"H", 0},
                {"I", -5},
                {"J", 7},
                {"K", -6}});
    records::SortHighScores();

    const std::vector<std::pair<std::string, std::int32_t>> expected = {{"G", 2147483647},
                                                                        {"J", 7},
                                                                        {"D", 3},
                                                                        {"B", 0},
                                                                        {"E", 0},
                                                                        {"H", 0},
                                                                        {"F", -1},
                                                                        {"A", -5},
                                                                        {"I", -5},
                                                                        {"K", -6},
                                                                        {"C", -2147483647 - 1}};
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(HighScores[i].Name, expected[i - 1].first) << "entry " << i;
        EXPECT_EQ(HighScores[i].Score, expected[i - 1].second) << "entry " << i;
    }
}

TEST_F(HighScoreTable, HighScoreSwapExchangesNameAndScore) {
    SetEntries({{"A", 1}, {"B", 2}});
    HighScores[11] = {"K", 11};
    // One index is the spare, so the swap must accept 11 as well as the ranked entries. Entry 2
    // lies between the two and must stay as it was.
    records::SwapHighScores(1, 11);
    EXPECT_EQ(HighScores[1].Name, "K");
    EXPECT_EQ(HighScores[1].Score, 11);
    EXPECT_EQ(HighScores[11].Name, "A");
    EXPECT_EQ(HighScores[11].Score, 1);
    EXPECT_EQ(HighScores[2].Name, "B");
}

TEST_F(HighScoreTable, HighScoreResetGivesDefaultsAndKeepsTheSpare) {
    SetEntries({{"X", 5}, {"Y", 6}});
    HighScores[11] = {"SPARE", 42};
    records::ResetHighScores();
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(HighScores[i].Name, "ANONYMOUS");
        EXPECT_EQ(HighScores[i].Score, (11 - i) * 100);
    }
    EXPECT_EQ(HighScores[1].Score, 1000);
    EXPECT_EQ(HighScores[10].Score, 100);
    EXPECT_EQ(HighScores[11].Name, "SPARE");
    EXPECT_EQ(HighScores[11].Score, 42);
}

TEST(HighScoreMix, EveryResultIsAPrintableByte) {
    for (int c = 0; c < 256; ++c) {
        for (int d = 0; d < 256; ++d) {
            // Plain char may be signed, and then results from 128 up would compare as negative.
            // The cast makes the lower limit of 32 apply to the byte value.
            const auto r = static_cast<unsigned char>(
                records::MixCheckChar(static_cast<char>(c), static_cast<char>(d)));
            ASSERT_GE(r, 32) << c << " " << d;
        }
    }
    EXPECT_EQ(static_cast<unsigned char>(records::MixCheckChar('P', 'A')), 177); // 145 + 32
    EXPECT_EQ(static_cast<unsigned char>(records::MixCheckChar('\xFF', '\xFF')),
              94); // 510 mod 224 + 32
}

TEST_F(HighScoreTable, HighScoreCheckOfHandWorkedTables) {
    // All empty: no position at all.
    EXPECT_EQ(records::HighScoreCheckString(), "");

    // "A" with 5 in entry 1: 'P' folds 'A' to 177, "5" to 38, then the nine
    // "0" scores of the empty entries walk it on to 86.
    HighScores[1] = {"A", 5};
    EXPECT_EQ(records::HighScoreCheckString(), std::string(1, static_cast<char>(86)));

    // Two positions; the "-" of a negative score counts as a digit.
    HighScores[1] = {"AB", 5};
    HighScores[2] = {"C", -3};
    // Each position starts again from 'P' (80). The second folds 'B' (66) to 146 + 32 = 178, then
    // "3" (51) to 229 mod 224 + 32 = 37, which is "%". "C" has no second letter and the other
    // scores no second digit, so they add nothing there.
    EXPECT_EQ(records::HighScoreCheckString(), "\xB6%");
}

TEST_F(HighScoreTable, HighScoreCheckOfDefaultsHasNinePositions) {
    records::ResetHighScores();
    const std::string check = records::HighScoreCheckString();
    // One position for each letter of "ANONYMOUS", the longest name in the table.
    EXPECT_EQ(check.size(), 9u);
    for (char c : check) {
        EXPECT_GE(static_cast<unsigned char>(c), 32);
    }
}

TEST_F(HighScoreTable, HighScoreCheckIgnoresTheSpare) {
    records::ResetHighScores();
    const std::string before = records::HighScoreCheckString();
    // This name has more than nine letters, so if the spare were counted, the check would change
    // in length as well as in content.
    HighScores[11] = {"A MUCH LONGER NAME", 123456};
    EXPECT_EQ(records::HighScoreCheckString(), before);
}

TEST_F(HighScoreTable, HighScoreCheckIsTheSameAfterSwappingEntries) {
    SetEntries({{"ZED", 77},
                {"  PADDED  ", -40},
                {"", 0},
                {"Q", 123456789},
                {"ANONYMOUS", 900},
                {"X Y", 5},
                {"MIKE", -2147483647 - 1},
                {"", 12},
                {"LONGEST NAME HERE", 3},
                {"AB", 60}});
    const std::string before = records::HighScoreCheckString();
    const std::vector<std::pair<int, int>> swaps = {{1, 2}, {3, 9},  {10, 4},
                                                    {5, 7}, {1, 10}, {6, 8}};
    // The swaps build on each other, since the table is not put back between them. The check can
    // stay the same because each fold adds a character and 32 modulo 224: a position depends on
    // the sum and number of its characters, not on their order.
    for (const auto& [i, j] : swaps) {
        records::SwapHighScores(i, j);
        EXPECT_EQ(records::HighScoreCheckString(), before)
            << "after swapping " << i << " and " << j;
    }
}

TEST_F(HighScoreTable, HighScoreCheckTakesOnlyAsManyDigitsAsTheLongestName) {
    HighScores[1] = {"BOB", 1000};
    const std::string check = records::HighScoreCheckString();
    EXPECT_EQ(check.size(), 3u);

    // Three letters give three positions, so 1000 and 1009 both contribute "100", while 1010
    // contributes "101".
    HighScores[1].Score = 1009; // differs only in the fourth digit
    EXPECT_EQ(records::HighScoreCheckString(), check);
    HighScores[1].Score = 1010; // differs in the third
    EXPECT_NE(records::HighScoreCheckString(), check);
}

TEST_F(HighScoreTable, HighScoreValidComparesLengthAndBytes) {
    EXPECT_TRUE(records::HighScoresValid()); // empty table, empty check

    records::ResetHighScores();
    records::HighScoreCheck = records::HighScoreCheckString();
    EXPECT_TRUE(records::HighScoresValid());

    const std::string good = records::HighScoreCheck;
    // The good check has nine bytes. One byte more, one byte fewer and one changed byte in the
    // middle must each fail, so comparing a common prefix would not be enough.
    records::HighScoreCheck = good + " ";
    EXPECT_FALSE(records::HighScoresValid());
    records::HighScoreCheck = good.substr(0, 8);
    EXPECT_FALSE(records::HighScoresValid());
    records::HighScoreCheck = good;
    records::HighScoreCheck[4] = static_cast<char>(records::HighScoreCheck[4] + 1);
    EXPECT_FALSE(records::HighScoresValid());
}

} // namespace

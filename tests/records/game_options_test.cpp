/*
 * Checks the conversions between option flags and integers in both directions, and that resetting
 * the records globals turns every option flag off and empties the text.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "records/game_options.h"
#include "records/records_globals.h"

TEST(OptionsConversions, IntToBoolIsTrueForEveryNonZero) {
    const struct {
        std::int32_t N;
        bool Expected;
    } cases[] = {{0, false}, {1, true},          {2, true},
                 {-1, true}, {2147483647, true}, {-2147483647 - 1, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(records::IntToBool(c.N), c.Expected) << c.N;
    }
}

TEST(OptionsConversions, BoolToIntGivesOneOrZero) {
    EXPECT_EQ(records::BoolToInt(true), 1);
    EXPECT_EQ(records::BoolToInt(false), 0);
}

TEST(OptionsGlobals, StartAllOffAndEmpty) {
    // Each field starts away from its reset value, so a field the reset skipped would fail below.
    records::GameOptions = {true, true, true, "TEXT"};
    records::ResetRecordsGlobals();
    EXPECT_FALSE(records::GameOptions.FullScreen);
    EXPECT_FALSE(records::GameOptions.MusicOn);
    EXPECT_FALSE(records::GameOptions.SoundOn);
    EXPECT_EQ(records::GameOptions.AddText, "");
}

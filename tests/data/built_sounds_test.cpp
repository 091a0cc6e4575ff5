#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "platform/data_files.h"

namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

struct TWaveFormat {
    uint16_t Format = 0, Channels = 0, Bits = 0;
    uint32_t Rate = 0, DataBytes = 0;
};

// Walks the chunks of a file IsRiffWave has accepted.
TWaveFormat ReadFormat(const std::vector<uint8_t>& w) {
    TWaveFormat f;
    for (size_t at = 12; at + 8 <= w.size();) {
        const uint32_t size = Le32(w, at + 4);
        if (std::string(w.begin() + static_cast<long>(at), w.begin() + static_cast<long>(at) + 4) == "fmt ") {
            f.Format = Le16(w, at + 8);
            f.Channels = Le16(w, at + 10);
            f.Rate = Le32(w, at + 12);
            f.Bits = Le16(w, at + 22);
        } else if (std::string(w.begin() + static_cast<long>(at), w.begin() + static_cast<long>(at) + 4) == "data") {
            f.DataBytes = size;
        }
        at += 8 + size + (size & 1u);
    }
    return f;
}

} // namespace

TEST(BuiltSounds, EveryNameIsAShortUnloopedWave) {
    const std::vector<platform::TSoundRecord> sounds =
        platform::ReadSoundList(std::string(PYREWICK_BUILD_DIR) + "/Data/Res/Sounds.dxw");
    const std::set<std::string> expected = {
        "Button_Activated", "Button_Pressed", "Water",          "Shot",              "Die3",
        "Die2",             "BombGet",        "BonusGet",       "BonusLost",         "Bomb_Explosion",
        "Monster_Explosion", "Level_Complete", "GameOver"};
    std::set<std::string> names;
    for (const platform::TSoundRecord& s : sounds) {
        SCOPED_TRACE(s.Name);
        EXPECT_TRUE(names.insert(s.Name).second) << "listed twice";
        EXPECT_FALSE(s.Looped);
        ASSERT_TRUE(platform::IsRiffWave(s.Wave));
        const TWaveFormat f = ReadFormat(s.Wave);
        EXPECT_EQ(f.Format, 1);
        EXPECT_EQ(f.Channels, 1);
        EXPECT_EQ(f.Bits, 16);
        EXPECT_TRUE(f.Rate == 22050 || f.Rate == 44100) << f.Rate;
        const double seconds = f.DataBytes / 2.0 / f.Rate;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LE(seconds, 2.0);
    }
    EXPECT_EQ(names, expected);
}

TEST(BuiltSounds, NoneIsSilentOrClipped) {
    for (const platform::TSoundRecord& s :
         platform::ReadSoundList(std::string(PYREWICK_BUILD_DIR) + "/Data/Res/Sounds.dxw")) {
        SCOPED_TRACE(s.Name);
        int peak = 0;
        for (size_t at = 44; at + 1 < s.Wave.size(); at += 2) {
            const int v = static_cast<int16_t>(Le16(s.Wave, at));
            peak = std::max(peak, v < 0 ? -v : v);
        }
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767);
    }
}

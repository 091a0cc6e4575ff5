/*
 * Checks the sounds in the built Sounds.dxw for names, wave format, length, peak level and
 * relative loudness. Each test reads the list afresh through platform::ReadSoundList. Small
 * helpers decode little-endian fields and walk the wave chunks, and the loudness test turns the
 * samples into doubles, filters them and takes the loudest window. The sample loops assume 16-bit
 * mono data starting at byte 44, which fits a plain wave header.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/data_files.h"

namespace {

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The low byte comes first: 22 56 in hex gives 0x5622, which is 22050.
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

struct TWaveFormat {
    uint16_t Format = 0, Channels = 0, Bits = 0;
    uint32_t Rate = 0, DataBytes = 0;
};

// Walks the chunks of a file IsRiffWave has accepted.
TWaveFormat ReadFormat(const std::vector<uint8_t>& w) {
    // Fields start at zero, so a wave without a format chunk fails the checks on format and rate.
    TWaveFormat f;
    // Chunks begin at byte 12, after the RIFF tag, the size and the WAVE tag. The condition makes
    // sure that a whole 8-byte chunk header is left to read.
    for (size_t at = 12; at + 8 <= w.size();) {
        const uint32_t size = Le32(w, at + 4);
        if (std::string(w.begin() + static_cast<long>(at), w.begin() + static_cast<long>(at) + 4) ==
            "fmt ") {
            // The chunk body starts 8 bytes after its tag, so the bit depth, at offset 14 of the
            // body, is read at 22.
            f.Format = Le16(w, at + 8);
            f.Channels = Le16(w, at + 10);
            f.Rate = Le32(w, at + 12);
            f.Bits = Le16(w, at + 22);
        } else if (std::string(w.begin() + static_cast<long>(at),
                               w.begin() + static_cast<long>(at) + 4) == "data") {
            f.DataBytes = size;
        }
        // Chunks are padded to an even length and the size field leaves the pad out. A size of 5
        // advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1u);
    }
    return f;
}

} // namespace

TEST(BuiltSounds, EveryNameIsAShortUnloopedWave) {
    const std::vector<platform::TSoundRecord> sounds =
        platform::ReadSoundList(std::string(PYREWICK_BUILD_DIR) + "/Data/Res/Sounds.dxw");
    const std::set<std::string> expected = {"Button_Activated",
                                            "Button_Pressed",
                                            "Water",
                                            "Shot",
                                            "Die3",
                                            "Die2",
                                            "BombGet",
                                            "BonusGet",
                                            "BonusLost",
                                            "Bomb_Explosion",
                                            "Monster_Explosion",
                                            "Level_Complete",
                                            "GameOver"};
    std::set<std::string> names;
    for (const platform::TSoundRecord& s : sounds) {
        SCOPED_TRACE(s.Name);
        EXPECT_TRUE(names.insert(s.Name).second) << "listed twice";
        EXPECT_FALSE(s.Looped);
        ASSERT_TRUE(platform::IsRiffWave(s.Wave));
        const TWaveFormat f = ReadFormat(s.Wave);
        // Format 1 is uncompressed PCM.
        EXPECT_EQ(f.Format, 1);
        EXPECT_EQ(f.Channels, 1);
        EXPECT_EQ(f.Bits, 16);
        EXPECT_EQ(f.Rate, 22050u) << "the mixer's rate: loading must not resample";
        // Two bytes make one mono sample, so 22050 data bytes at 22050 Hz last 0.5 seconds.
        const double seconds = f.DataBytes / 2.0 / f.Rate;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LE(seconds, 2.0);
    }
    // Comparing whole sets catches a missing name as well as an unexpected one.
    EXPECT_EQ(names, expected);
}

TEST(BuiltSounds, NoneIsSilentOrClipped) {
    for (const platform::TSoundRecord& s :
         platform::ReadSoundList(std::string(PYREWICK_BUILD_DIR) + "/Data/Res/Sounds.dxw")) {
        SCOPED_TRACE(s.Name);
        int peak = 0;
        for (size_t at = 44; at + 1 < s.Wave.size(); at += 2) {
            const int v = static_cast<int16_t>(Le16(s.Wave, at));
            // Widening to int before the sign change lets -32768 become 32768, which then fails
            // the upper limit.
            peak = std::max(peak, v < 0 ? -v : v);
        }
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767);
    }
}

namespace {

std::vector<double> Samples(const std::vector<uint8_t>& wave) {
    std::vector<double> out;
    for (size_t at = 44; at + 1 < wave.size(); at += 2)
        out.push_back(static_cast<int16_t>(Le16(wave, at)) / 32768.0);
    return out;
}

// A second-order filter that keeps its last two inputs and outputs. Its state carries over between
// calls, so each sound needs a new one.
struct TBiquad {
    double B0, B1, B2, A1, A2;
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    double Run(double x) {
        const double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
        // The older values are shifted first; the other order would lose them.
        X2 = X1, X1 = x, Y2 = Y1, Y1 = y;
        return y;
    }
};

// The loudest momentary loudness (400 ms windows, K-weighted as for broadcast loudness),
// in LUFS: it weighs a low rumble and a bright buzz the way ears do.
double LoudestMomentary(const std::vector<double>& s, double rate) {
    const double pi = 3.14159265358979323846;
    // Both filters are derived from the sample rate through this tangent, so the rate passed in
    // must be that of the samples.
    double k = std::tan(pi * 1681.974450955533 / rate);
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0),
                 vb = std::pow(vh, 0.4996667741545416);
    double q = 0.7071752369554196, a0 = 1.0 + k / q + k * k;
    TBiquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                  (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                  (1.0 - k / q + k * k) / a0};
    k = std::tan(pi * 38.13547087602444 / rate);
    q = 0.5003270373238773;
    a0 = 1.0 + k / q + k * k;
    TBiquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    // At 22050 Hz the window is 8820 samples.
    const size_t window = static_cast<size_t>(0.4 * rate);
    std::vector<double> squares;
    for (double v : s) {
        const double w = highPass.Run(shelf.Run(v));
        squares.push_back(w * w);
    }
    squares.resize(std::max(squares.size(), window), 0.0); // a short sound in a quiet window
    double sum = 0.0, loudest = 0.0;
    for (size_t i = 0; i < squares.size(); ++i) {
        sum += squares[i];
        // Keeps a running sum over one window: at i = 8820 the square at index 0 drops out. The
        // first full window ends at i = 8819.
        if (i >= window) sum -= squares[i - window];
        if (i + 1 >= window) loudest = std::max(loudest, sum / static_cast<double>(window));
    }
    // The tiny addend keeps the logarithm finite for silence, which comes out near -200.7.
    return -0.691 + 10.0 * std::log10(loudest + 1e-20);
}

} // namespace

// The big bomb is the loudest effect, and it keeps 3 dB of headroom so that it does not
// clip when it plays over the music and other sounds.
TEST(BuiltSounds, TheBombIsTheLoudestWithHeadroom) {
    // All values are gathered first, because the bomb may stand anywhere in the list.
    std::map<std::string, double> loudness;
    for (const platform::TSoundRecord& s :
         platform::ReadSoundList(std::string(PYREWICK_BUILD_DIR) + "/Data/Res/Sounds.dxw")) {
        const std::vector<double> samples = Samples(s.Wave);
        loudness[s.Name] = LoudestMomentary(samples, ReadFormat(s.Wave).Rate);
        if (s.Name == "Bomb_Explosion") {
            double peak = 0.0;
            for (double v : samples) peak = std::max(peak, std::fabs(v));
            // A peak of -3 dB is about 0.708 of full scale.
            EXPECT_LE(20.0 * std::log10(peak), -3.0);
        }
    }
    // Has to stop the test if the bomb is missing, since the lookup by name below would otherwise
    // insert an entry into the map being iterated.
    ASSERT_EQ(loudness.count("Bomb_Explosion"), 1u);
    for (const auto& [name, lufs] : loudness) {
        if (name == "Bomb_Explosion") continue;
        EXPECT_LT(lufs, loudness["Bomb_Explosion"])
            << name << " " << lufs << " LUFS, the bomb " << loudness["Bomb_Explosion"];
    }
}

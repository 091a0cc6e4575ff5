#include <gtest/gtest.h>

#include <xmp.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The level of one channel while each pass plays its first order, rendered by libxmp: a
// player the game does not use, so a fault of our writer and the game's player together
// cannot hide here.
struct TPassLevels {
    double First = 0.0, Second = 0.0; // mean square, full scale = 1
};

TPassLevels ChannelLevelsAtStart(const std::string& path, int channel) {
    TPassLevels levels;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module(ctx, const_cast<char*>(path.c_str())) != 0) {
        xmp_free_context(ctx);
        ADD_FAILURE() << "libxmp cannot load " << path;
        return levels;
    }
    xmp_start_player(ctx, 22050, XMP_FORMAT_MONO);
    xmp_module_info mi;
    xmp_get_module_info(ctx, &mi);
    for (int c = 0; c < mi.mod->chn; ++c) xmp_channel_mute(ctx, c, c == channel ? 0 : 1);
    double sums[2] = {0.0, 0.0};
    long counts[2] = {0, 0};
    // Both passes together last about two minutes; the bound only guards a player that
    // never wraps.
    for (int frame = 0; frame < 20000; ++frame) {
        if (xmp_play_frame(ctx) != 0) break;
        xmp_frame_info fi;
        xmp_get_frame_info(ctx, &fi);
        if (fi.loop_count > 1 || (fi.loop_count == 1 && fi.pos != 0)) break;
        if (fi.pos != 0) continue;
        const int16_t* pcm = static_cast<const int16_t*>(fi.buffer);
        const int n = fi.buffer_size / 2;
        for (int i = 0; i < n; ++i) {
            const double v = pcm[i] / 32768.0;
            sums[fi.loop_count] += v * v;
        }
        counts[fi.loop_count] += n;
    }
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    EXPECT_GT(counts[0], 22050) << "the first order lasts more than a second";
    EXPECT_GT(counts[1], 22050) << "the tune comes round to a second pass";
    if (counts[0] > 0) levels.First = sums[0] / static_cast<double>(counts[0]);
    if (counts[1] > 0) levels.Second = sums[1] / static_cast<double>(counts[1]);
    return levels;
}

double Db(double meanSquare) { return 10.0 * std::log10(meanSquare + 1e-20); }

class MusicRepeat : public testing::TestWithParam<const char*> {
protected:
    std::string Path() const {
        return std::string(PYREWICK_BUILD_DIR) + "/Data/Music/" + GetParam();
    }
};

} // namespace

// A note left ringing at the end of the song would carry on through the start of every
// repeat, so each channel must begin its second pass as quietly as its first: silent
// where the first pass is silent, and within a decibel where it plays.
TEST_P(MusicRepeat, EveryChannelStartsTheSecondPassAsQuietlyAsTheFirst) {
    xmp_context ctx = xmp_create_context();
    ASSERT_EQ(xmp_load_module(ctx, const_cast<char*>(Path().c_str())), 0);
    xmp_module_info mi;
    xmp_get_module_info(ctx, &mi);
    const int channels = mi.mod->chn;
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    ASSERT_GE(channels, 4);

    const double silence = 1e-8; // -80 dB
    int silentAtStart = 0;
    for (int c = 0; c < channels; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        const TPassLevels l = ChannelLevelsAtStart(Path(), c);
        if (l.First < silence) ++silentAtStart;
        EXPECT_LE(l.Second, l.First * std::pow(10.0, 0.1) + silence)
            << "first pass " << Db(l.First) << " dB, second pass " << Db(l.Second) << " dB";
    }
    // The tunes open without their melody, so the test does look at silent channels.
    EXPECT_GE(silentAtStart, 1);
}

INSTANTIATE_TEST_SUITE_P(Tunes, MusicRepeat, testing::Values("Menu.xm", "Game.xm"),
                         [](const testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param).substr(0, 4);
                         });

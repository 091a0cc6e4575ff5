/*
 * Checks the two built tunes, first as raw bytes of the module header and then by playing them
 * through SDL_mixer. The suite opens one audio device for all its tests and closes it at the end.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <string>

#include "platform/data_files.h"

namespace {

class BuiltMusic : public testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        // The final 0 keeps a driver already set in the environment; otherwise the dummy driver
        // lets the test run without sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::string Path() const {
        return std::string(PYREWICK_BUILD_DIR) + "/Data/Music/" + GetParam();
    }
};

} // namespace

TEST_P(BuiltMusic, IsAnExtendedModule) {
    const std::vector<uint8_t> bytes = platform::ReadWholeFile(Path());
    // Must stop the test on a short file, because the fixed offsets below would read past the end.
    ASSERT_GT(bytes.size(), 336u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 17), "Extended Module: ");
    // Header numbers are little-endian: bytes 04 01 give 0x0104.
    EXPECT_EQ(bytes[58] | (bytes[59] << 8), 0x0104);
    const int orders = bytes[64] | (bytes[65] << 8);
    const int restart = bytes[66] | (bytes[67] << 8);
    const int channels = bytes[68] | (bytes[69] << 8);
    EXPECT_LT(restart, orders);
    EXPECT_GE(channels, 4);
}

TEST_P(BuiltMusic, LoadsAndPlaysForHalfAMinute) {
    Mix_Music* music = Mix_LoadMUS(Path().c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
    EXPECT_GE(Mix_MusicDuration(music), 30.0);
    ASSERT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
    // The mixer thread marks the music as playing once it has started decoding it.
    bool playing = false;
    // Polls up to 100 times, 10 ms apart, so it waits about a second at most.
    for (int i = 0; i < 100 && !playing; ++i) {
        playing = Mix_PlayingMusic() != 0;
        if (!playing) SDL_Delay(10);
    }
    EXPECT_TRUE(playing);
    Mix_HaltMusic();
    Mix_FreeMusic(music);
}

INSTANTIATE_TEST_SUITE_P(Tunes, BuiltMusic, testing::Values("Menu.xm", "Game.xm"),
                         [](const testing::TestParamInfo<const char*>& p) {
                             // Drops the extension, as a test name may not contain a dot.
                             return std::string(p.param).substr(0, 4);
                         });

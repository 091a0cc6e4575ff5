/*
 * Checks the SDL sound and music players against waves built in memory. ToneWave assembles a valid
 * wave through the Put helpers, and WriteTemp puts such bytes on disk for the music player, which
 * loads by path, while the sound player takes the bytes themselves. Tests that expect sound open a
 * session first and construct the player after it, so the player is destroyed while the session
 * still exists. A refused load shows as -1 for sounds but as 0 for songs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_sound.h"
#include "support/scratch_folder.h"
#include "support/special_files.h"

namespace {

// Low byte first, the order RIFF uses; the casts drop whatever lies above the low 16 bits.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies four characters without the terminator, so tag must hold at least four; "fmt " needs its
// trailing space.
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A mono 16-bit RIFF WAVE of a square tone, seconds long.
std::vector<uint8_t> ToneWave(double seconds) {
    const uint32_t rate = 22050;
    // The cast rounds down: 0.01 seconds is 220.5 samples and becomes 220.
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // A RIFF size leaves out the first 8 bytes: 36 is 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header. Half a second is 11025 samples, so the field holds 22086.
    Put32(b, 36 + samples * 2);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, rate);
    Put32(b, rate * 2);
    Put16(b, 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, samples * 2);
    // The level flips after 50 samples, so a cycle takes 100, about 220 Hz. Read as signed 16-bit
    // values the levels are 8192 and -8192.
    for (uint32_t i = 0; i < samples; ++i) Put16(b, (i / 50) % 2 ? 0x2000 : 0xE000);
    return b;
}

std::string WriteTemp(const testsupport::TScratchFolder& scratch, const std::string& name,
                      const std::vector<uint8_t>& bytes) {
    const std::string path = scratch.File(name);
    // The stream closes when the function returns, so the bytes are flushed before the caller
    // loads the file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace

TEST(SdlSound, WithoutADeviceEverythingIsSilent) {
    platform::sdl::TAudio audio(false);
    // The wave itself is valid, so the -1 comes from the missing device alone.
    EXPECT_EQ(audio.LoadWave(ToneWave(0.5)), -1);
    audio.Play(-1, false);
    audio.Play(0, true);
    audio.Stop(0);
    EXPECT_FALSE(audio.IsPlaying(0));
    EXPECT_FALSE(audio.IsPlaying(-1));

    platform::sdl::TMusic music(false);
    const testsupport::TScratchFolder scratch;
    const std::string path = WriteTemp(scratch, "silent_song.wav", ToneWave(0.5));
    EXPECT_EQ(music.SongLoadFromFile(path), 0);
    music.SongPlay(0);
    music.SongFree(0);
    EXPECT_EQ(music.Playing(), 0);
}

TEST(SdlSound, SoundsPlayOnTheirOwnChannels) {
    platform::sdl::TSdlSession session; // the dummy audio driver opens like a real one
    ASSERT_TRUE(session.AudioOpen());
    platform::sdl::TAudio audio(true);
    EXPECT_EQ(audio.LoadWave({1, 2, 3, 4}), -1); // not a wave: refused, still silent
    // Five seconds leaves the tone still running when IsPlaying is asked further down.
    const int a = audio.LoadWave(ToneWave(5.0));
    const int b = audio.LoadWave(ToneWave(5.0));
    // The refused load used up no id, so the numbering starts at 0.
    ASSERT_EQ(a, 0);
    ASSERT_EQ(b, 1);
    // More sounds than the mixer's default eight channels.
    int last = -1;
    for (int i = 0; i < 20; ++i) last = audio.LoadWave(ToneWave(0.1));
    // Ids 0 and 1 are taken, so the twenty loads get 2 to 21.
    EXPECT_EQ(last, 21);

    EXPECT_FALSE(audio.IsPlaying(a));
    audio.Play(a, false);
    audio.Play(b, true);
    EXPECT_TRUE(audio.IsPlaying(a));
    EXPECT_TRUE(audio.IsPlaying(b));
    audio.Play(a, false); // again: the same one copy restarts
    EXPECT_TRUE(audio.IsPlaying(a));
    audio.Stop(a);
    EXPECT_FALSE(audio.IsPlaying(a));
    EXPECT_TRUE(audio.IsPlaying(b));
    audio.Play(last, false);
    EXPECT_TRUE(audio.IsPlaying(last));
    audio.Stop(b);
    EXPECT_FALSE(audio.IsPlaying(b));
    audio.Play(99, false); // unknown ids are ignored
    EXPECT_FALSE(audio.IsPlaying(99));
    audio.Release();
}

TEST(SdlSound, MusicLoadsLoopsAndFrees) {
    platform::sdl::TSdlSession session;
    ASSERT_TRUE(session.AudioOpen());
    platform::sdl::TMusic music(true);
    const testsupport::TScratchFolder scratch;
    EXPECT_EQ(music.SongLoadFromFile(scratch.File("no_such_song.xm")), 0);
    const std::string junk =
        WriteTemp(scratch, "junk_song.xm", {'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'});
    EXPECT_EQ(music.SongLoadFromFile(junk), 0);

    const std::string path = WriteTemp(scratch, "song_one.wav", ToneWave(0.2));
    const int32_t one = music.SongLoadFromFile(path);
    // Loading the same path again must give a second song of its own, so that freeing one leaves
    // the other playing.
    const int32_t two = music.SongLoadFromFile(path);
    ASSERT_NE(one, 0);
    ASSERT_NE(two, 0);
    EXPECT_NE(one, two);
    music.SongPlay(one);
    EXPECT_EQ(music.Playing(), one);
    music.SongPlay(two); // one song at a time
    EXPECT_EQ(music.Playing(), two);
    music.SongFree(one); // not playing: the other goes on
    EXPECT_EQ(music.Playing(), two);
    music.SongFree(two);
    EXPECT_EQ(music.Playing(), 0);
    music.SongPlay(two); // freed handles are ignored
    EXPECT_EQ(music.Playing(), 0);
}

TEST(SdlSound, AModuleThatIsNotARegularFileIsSilence) {
    // The music library crashed on a folder and waited for ever on a FIFO.
    platform::sdl::TSdlSession session;
    ASSERT_TRUE(session.AudioOpen());
    platform::sdl::TMusic music(true);
    using testsupport::TSpecialFile;
    for (TSpecialFile kind :
         {TSpecialFile::Folder, TSpecialFile::Fifo, TSpecialFile::LinkToDevZero}) {
        SCOPED_TRACE(testsupport::SpecialFileName(kind));
        const std::string path = ::testing::TempDir() + "special_song.xm";
        testsupport::MakeSpecialFile(kind, path);
        testsupport::TFifoRelease release(path);
        EXPECT_EQ(music.SongLoadFromFile(path), 0);
        EXPECT_FALSE(release.HadToRelease());
        // The three kinds share one path, so it has to be free before the next is made. remove_all
        // takes a folder as well as a FIFO, and removes a link without touching its target.
        std::filesystem::remove_all(path);
    }
    EXPECT_EQ(music.Playing(), 0);
}

TEST(SdlSound, DataShorterThanAWaveNeverReachesTheMixer) {
    // The mixer leaks what it took when it refuses such data (LeakSanitizer sees it).
    platform::sdl::TSdlSession session;
    ASSERT_TRUE(session.AudioOpen());
    platform::sdl::TAudio audio(true);
    std::vector<uint8_t> truncated = ToneWave(0.01);
    // The full wave is 484 bytes; 30 ends inside the fmt chunk, 10 bytes into its 16.
    truncated.resize(30);
    const std::vector<std::vector<uint8_t>> shortData = {
        {},
        {'R'},
        {1, 2, 3, 4},
        {'R', 'I', 'F', 'F'},
        {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E'},
        truncated};
    for (const auto& data : shortData)
        EXPECT_EQ(audio.LoadWave(data), -1) << data.size() << " bytes";
    // The same tone uncut is accepted, so the refusals above are about missing bytes and not about
    // a short sound.
    EXPECT_GE(audio.LoadWave(ToneWave(0.01)), 0);
    audio.Release();
}

TEST(SdlSound, GamePathsUseSlashes) {
    EXPECT_EQ(platform::sdl::LocalPath("Data\\Music\\Menu.xm"), "Data/Music/Menu.xm");
    EXPECT_EQ(platform::sdl::LocalPath("play.url"), "play.url");
}

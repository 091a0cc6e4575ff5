/*
 * Runs the shell's sound and music calls against a simulated machine and compares the logs of its
 * two audio devices entry by entry. The fixture writes both song files, starts the program with
 * sound and music off, and empties the logs, so a test sees just its own calls. Each test then
 * sets the option or screen it needs before it calls the shell.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/errors.h"
#include "records/game_options.h"
#include "services/audio.h"
#include "services/screens.h"
#include "support/game_fixture.h"

namespace {

class Audio : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteDataFiles();
        mkdir("Data/Music", 0755);
        folder->Write("Data/Music/Menu.xm", std::string("Extended Module: menu"));
        folder->Write("Data/Music/Game.xm", std::string("Extended Module: game"));
        GameTest::StartUp(); // options missing: music and sound off
        machine.Audio.Log.clear();
        machine.Music.Log.clear();
    }
};

TEST_F(Audio, SoundEffectsOffLookUpNothing) {
    EXPECT_NO_THROW(shell::PlaySoundEffect("NoSuchSound", false));
    EXPECT_TRUE(machine.Audio.Log.empty());
}

TEST_F(Audio, ASoundIsStoppedThenStartedAgainAndAMissingNameRaises) {
    records::GameOptions.SoundOn = true;
    shell::PlaySoundEffect("button_pressed", false); // names ignore case
    shell::PlaySoundEffect("Button_Pressed", false);
    // Both spellings reach sound 1, and each call stops it before playing, so a sound still
    // running starts over.
    EXPECT_EQ(machine.Audio.Log,
              (std::vector<std::string>{"stop 1", "play 1", "stop 1", "play 1"}));
    try {
        shell::PlaySoundEffect("NoSuchSound", false);
        FAIL();
    } catch (const platform::EError& e) {
        EXPECT_STREQ(e.what(), "Wave 'NoSuchSound' not found");
    }
}

TEST_F(Audio, MusicOffLoadsNoSongUntilSwitchedOn) {
    shell::PlayMusic();
    EXPECT_TRUE(machine.Music.Log.empty());
    EXPECT_EQ(shell::SongHandle, 0);
    records::GameOptions.MusicOn = true;
    shell::PlayMusic();
    EXPECT_EQ(machine.Music.Log, (std::vector<std::string>{"load Data/Music/Menu.xm", "play 1"}));
    shell::StopMusic();
    EXPECT_EQ(shell::SongHandle, 0);
    EXPECT_EQ(machine.Music.Playing, 0);
    shell::StopMusic(); // nothing loaded: only the handle is cleared again
    EXPECT_EQ(machine.Music.Log.back(), "free 1");
    // The three entries are load, play and free; the second stop added none.
    EXPECT_EQ(machine.Music.Log.size(), 3u);
}

TEST_F(Audio, TheGameScreenGetsTheGameSongAndTheOldSongIsFreedFirst) {
    records::GameOptions.MusicOn = true;
    shell::PlayMusic();
    shell::CurrentScreen = shell::scGame;
    shell::PlayMusic();
    // "free 1" must come before the second load: the old song is released first, and the new one
    // gets handle 2.
    EXPECT_EQ(machine.Music.Log,
              (std::vector<std::string>{"load Data/Music/Menu.xm", "play 1", "free 1",
                                        "load Data/Music/Game.xm", "play 2"}));
    EXPECT_EQ(machine.Music.Playing, 2);
}

TEST_F(Audio, AMissingModuleLeavesNoSongAndSaysNothing) {
    records::GameOptions.MusicOn = true;
    shell::PlayMusic();
    // Removed only after the menu song is playing, so the failure falls on the second load.
    std::remove("Data/Music/Game.xm");
    shell::CurrentScreen = shell::scGame;
    shell::PlayMusic();
    EXPECT_EQ(shell::SongHandle, 0);
    EXPECT_EQ(machine.Music.Playing, 0); // the menu song was freed before the load failed
    EXPECT_TRUE(machine.System.Messages.empty());
}

} // namespace

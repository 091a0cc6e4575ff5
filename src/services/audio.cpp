// Sound effects and the menu and game songs.
#include "services/audio.h"

#include "records/game_options.h"
#include "services/main_form.h"
#include "services/screens.h"

namespace shell {

namespace {

// Plays sound effects and one song at a time, effects and songs each gated by their own switch in
// GameOptions. The shared SongHandle ties the song calls together: PlaySong frees the song it
// holds before loading the next, and StopMusic frees it and sets it to 0, so a second stop does
// nothing.
struct TAudioState {
    int32_t SongHandle = 0;
    bool MenuMusicStarted = false;
};

TAudioState State;

} // namespace

int32_t& SongHandle = State.SongHandle;
bool& MenuMusicStarted = State.MenuMusicStarted;

const char* const MenuSongFile = "Data/Music/Menu.xm";
const char* const GameSongFile = "Data/Music/Game.xm";

void PlaySoundEffect(const std::string& name, bool wait) {
    if (!records::GameOptions.SoundOn) return;
    MForm->MDXWaveList.FindWave(name).Stop();
    MForm->MDXWaveList.FindWave(name).Play(wait);
}

void PlaySong(const std::string& fileName, bool /*fromResource: songs always come from files*/) {
    if (!records::GameOptions.MusicOn) return;
    platform::IMusicDevice& music = *MForm->Backend().Music;
    if (SongHandle != 0) music.SongFree(SongHandle);
    SongHandle = music.SongLoadFromFile(fileName);
    // 0 stands for no song, so a load that gives 0 is neither played now nor freed later.
    if (SongHandle != 0) music.SongPlay(SongHandle);
}

void PlayMusic() { PlaySong(CurrentScreen == scGame ? GameSongFile : MenuSongFile, false); }

void StopMusic() {
    if (SongHandle != 0) MForm->Backend().Music->SongFree(SongHandle);
    SongHandle = 0;
}

void ResetAudioGlobals() { State = TAudioState{}; }

} // namespace shell

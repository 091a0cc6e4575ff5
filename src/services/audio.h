// Sound effects and the menu and game songs.
#pragma once
#include <cstdint>
#include <string>

namespace shell {

extern int32_t& SongHandle;    // the loaded song, 0 none
extern bool& MenuMusicStarted; // the menu music and cursor came on since start or the last game

extern const char* const MenuSongFile;
extern const char* const GameSongFile;

void PlaySoundEffect(const std::string& name, bool wait);
void PlaySong(const std::string& fileName, bool fromResource);
void PlayMusic();
void StopMusic();

void ResetAudioGlobals();

} // namespace shell

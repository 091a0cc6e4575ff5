// Sound effects and music on SDL_mixer.
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/data_files.h"
#include "platform/regular_file.h"

namespace platform::sdl {

bool OpenAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The modules are XM; without a tracker decoder the music stays silent but the
    // sound effects still play.
    Mix_Init(MIX_INIT_MOD);
    // 22.05 kHz: the effects are made at this rate, so they load without resampling; the
    // tunes' notes stay under 10 kHz and their drums are sampled at 22.3 kHz, so nothing
    // audible lies above its 11 kHz limit, and the mixer does half the work of 44.1 kHz.
    // 1024 frames (46 ms) per wake-up: no delay a player notices after a 30 ms tick.
    if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void CloseAudioDevice() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string LocalPath(const std::string& path) {
    std::string local = path;
    std::replace(local.begin(), local.end(), '\\', '/');
    return local;
}

TAudio::~TAudio() { Release(); }

void TAudio::Release() {
    if (!chunks_.empty()) Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    chunks_.clear();
}

int TAudio::LoadWave(const std::vector<uint8_t>& wave) {
    // The mixer leaks what it took when it refuses data that is not even a RIFF WAVE; such
    // data never reaches it.
    if (!open_ || !IsRiffWave(wave)) return -1;
    SDL_RWops* rw = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
    if (!rw) return -1;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) return -1;
    const int id = static_cast<int>(chunks_.size());
    if (id >= channels_) {
        // Grow in steps so the mixer does not reallocate for every sound of the list.
        channels_ = Mix_AllocateChannels(id + 16);
        if (id >= channels_) {
            Mix_FreeChunk(chunk);
            return -1;
        }
    }
    chunks_.push_back(chunk);
    return id;
}

void TAudio::Play(int id, bool looped) {
    if (!Valid(id)) return;
    Mix_PlayChannel(id, chunks_[static_cast<size_t>(id)], looped ? -1 : 0);
}

void TAudio::Stop(int id) {
    if (!Valid(id)) return;
    Mix_HaltChannel(id);
}

bool TAudio::IsPlaying(int id) const {
    if (!Valid(id)) return false;
    return Mix_Playing(id) != 0;
}

TMusic::~TMusic() { Release(); }

void TMusic::Release() {
    if (playing_) Mix_HaltMusic();
    playing_ = 0;
    for (auto& song : songs_) Mix_FreeMusic(song.second);
    songs_.clear();
}

int32_t TMusic::SongLoadFromFile(const std::string& fileName) {
    // The music library crashes on a folder and would wait for ever on a FIFO: it only ever
    // sees a regular file. Anything else stays silent, like a missing module.
    if (!open_ || !IsReadableRegularFile(LocalPath(fileName))) return 0;
    Mix_Music* music = Mix_LoadMUS(LocalPath(fileName).c_str());
    if (!music) return 0;
    const int32_t handle = next_++;
    songs_[handle] = music;
    return handle;
}

void TMusic::SongPlay(int32_t handle) {
    auto it = songs_.find(handle);
    if (it == songs_.end()) return;
    if (Mix_PlayMusic(it->second, -1) == 0) playing_ = handle;
}

void TMusic::SongFree(int32_t handle) {
    auto it = songs_.find(handle);
    if (it == songs_.end()) return;
    if (playing_ == handle) {
        Mix_HaltMusic();
        playing_ = 0;
    }
    Mix_FreeMusic(it->second);
    songs_.erase(it);
}

int32_t TMusic::Playing() const { return playing_ != 0 && Mix_PlayingMusic() ? playing_ : 0; }

} // namespace platform::sdl

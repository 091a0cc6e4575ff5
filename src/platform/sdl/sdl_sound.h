// Sound effects and music on SDL_mixer.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/devices.h"

struct Mix_Chunk;
struct _Mix_Music; // NOLINT(bugprone-reserved-identifier): SDL_mixer's name, declared ahead

namespace platform::sdl {

// Opens the sound output (SDL's audio subsystem and the mixer). False when the machine
// has none; the game then stays silent.
bool OpenAudioDevice();
void CloseAudioDevice();

// Sound effects. Each sound has a mixer channel of its own, so a sound plays at most
// once at a time, playing it again restarts it, and stopping it stops exactly it.
class TAudio : public IAudioDevice {
public:
    explicit TAudio(bool deviceOpen) : open_(deviceOpen) {}
    TAudio(const TAudio&) = delete;
    TAudio& operator=(const TAudio&) = delete;
    ~TAudio() override;

    int LoadWave(const std::vector<uint8_t>& wave) override;
    void Play(int id, bool looped) override;
    void Stop(int id) override;
    bool IsPlaying(int id) const override;
    // Frees every sound; must run before the device closes.
    void Release();

private:
    bool Valid(int id) const { return open_ && id >= 0 && id < static_cast<int>(chunks_.size()); }
    bool open_;
    std::vector<Mix_Chunk*> chunks_;
    int channels_ = 0;
};

// Music: one module playing at a time, looped.
class TMusic : public IMusicDevice {
public:
    explicit TMusic(bool deviceOpen) : open_(deviceOpen) {}
    TMusic(const TMusic&) = delete;
    TMusic& operator=(const TMusic&) = delete;
    ~TMusic() override;

    int32_t SongLoadFromFile(const std::string& fileName) override;
    void SongPlay(int32_t handle) override;
    void SongFree(int32_t handle) override;
    // The handle of the song playing now, 0 for none.
    int32_t Playing() const;
    void Release();

private:
    bool open_;
    std::map<int32_t, _Mix_Music*> songs_;
    int32_t next_ = 1;
    int32_t playing_ = 0;
};

// A path as the game writes it ("Data\Music\Menu.xm") in this system's form.
std::string LocalPath(const std::string& path);

} // namespace platform::sdl

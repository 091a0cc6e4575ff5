// The devices the game core asks of the machine: display, sound, music, input, system.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the game core needs of the machine. The SDL back end gives the real ones;
// the headless back end gives in-memory ones that tests drive and inspect.
namespace platform {

class TSurface;

// The display the back buffer is presented on.
class IDisplay {
public:
    virtual ~IDisplay() = default;
    // Opens in a centred 800x600 window, or full screen (letterboxed). Throws EError on failure.
    virtual void Open(bool fullScreen) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void Present(const TSurface& backBuffer) = 0;
};

// Sound effects: sounds are registered once at load and then played by id.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // Returns an id for the RIFF WAVE bytes; -1 when the device cannot take it (then silent).
    virtual int LoadWave(const std::vector<uint8_t>& wave) = 0;
    virtual void Play(int id, bool looped) = 0;
    virtual void Stop(int id) = 0;
    virtual bool IsPlaying(int id) const = 0;
};

// One XM module at a time; the handle is 0 on failure.
class IMusicDevice {
public:
    virtual ~IMusicDevice() = default;
    virtual int32_t SongLoadFromFile(const std::string& fileName) = 0;
    virtual void SongPlay(int32_t handle) = 0;
    virtual void SongFree(int32_t handle) = 0;
};

// Raw device levels read once a tick by TDXInput.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    virtual void Refresh() = 0;
    virtual bool KeyDown(int virtualKey) const = 0; // Windows virtual-key codes
    virtual bool HasJoystick() const = 0;
    virtual int JoystickAxis(int axis) const = 0;      // 0 X, 1 Y; -1000..1000
    virtual bool JoystickButton(int button) const = 0; // 1..32
};

// The rest of the system: browser, files, mouse cursor, message box, process end.
class ISystem {
public:
    virtual ~ISystem() = default;
    virtual void OpenURL(const std::string& url) = 0;
    virtual bool FileExists(const std::string& path) const = 0;
    virtual void OpenFile(const std::string& path) = 0; // the shell's "open"
    // Windows' ShowCursor: moves a display count up or down and returns it.
    virtual int ShowCursor(bool show) = 0;
    virtual void MessageBox(const std::string& text) = 0; // modal; also on stderr
    // A modal information box with its own title and one "OK" button; also on stderr.
    virtual void InformationBox(const std::string& title, const std::string& text) = 0;
    virtual uint32_t Milliseconds() const = 0;
    virtual uint32_t ClockSeed() const = 0;
    [[noreturn]] virtual void Halt(int exitCode) = 0;
};

} // namespace platform

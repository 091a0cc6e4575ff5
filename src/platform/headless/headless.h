// The in-memory machine of the tests and the devices it records calls in.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/devices.h"

// An in-memory machine for tests: no window, no sound; the test sets keys and the clock
// and reads back what the game asked of the machine.
namespace platform::headless {

class TDisplay : public IDisplay {
public:
    void Open(bool fullScreen) override;
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool IsFullScreen() const override { return fullScreen_; }
    void Present(const TSurface&) override { ++Presents; }
    int Presents = 0;
    int Opens = 0;
    bool FailNextOpen = false; // makes the next Open throw, as a refused mode would

private:
    bool open_ = false;
    bool fullScreen_ = false;
};

class TAudio : public IAudioDevice {
public:
    int LoadWave(const std::vector<uint8_t>& wave) override;
    void Play(int id, bool looped) override;
    void Stop(int id) override;
    bool IsPlaying(int id) const override { return playing_.count(id) > 0; }
    // Every call in order: "play <id>" and "stop <id>".
    std::vector<std::string> Log;
    int Loaded = 0;

private:
    std::set<int> playing_;
};

class TMusic : public IMusicDevice {
public:
    // Loads when the file exists and starts with the XM signature.
    int32_t SongLoadFromFile(const std::string& fileName) override;
    void SongPlay(int32_t handle) override;
    void SongFree(int32_t handle) override;
    std::map<int32_t, std::string> Loaded; // handle -> file
    int32_t Playing = 0;                   // handle playing, 0 none
    std::vector<std::string> Log;          // "load <file>", "play <h>", "free <h>"

private:
    int32_t next_ = 1;
};

class TInput : public IInputSource {
public:
    void Refresh() override { ++Refreshes; }
    bool KeyDown(int virtualKey) const override { return Keys.count(virtualKey) > 0; }
    bool HasJoystick() const override { return Joystick; }
    int JoystickAxis(int axis) const override { return axis == 0 ? AxisX : AxisY; }
    bool JoystickButton(int button) const override { return Buttons.count(button) > 0; }
    std::set<int> Keys;
    bool Joystick = false;
    int AxisX = 0, AxisY = 0;
    std::set<int> Buttons;
    int Refreshes = 0;
};

// Thrown by Halt so a test can see the process end and carry on.
struct THalted {
    int ExitCode;
};

class TSystem : public ISystem {
public:
    void OpenURL(const std::string& url) override { OpenedURLs.push_back(url); }
    bool FileExists(const std::string& path) const override;
    void OpenFile(const std::string& path) override { OpenedFiles.push_back(path); }
    int ShowCursor(bool show) override {
        CursorCount += show ? 1 : -1;
        ++CursorCalls;
        return CursorCount;
    }
    void MessageBox(const std::string& text) override {
        Messages.push_back(text);
        MessageTitles.push_back("Pyre Wick");
    }
    void InformationBox(const std::string& title, const std::string& text) override {
        Messages.push_back(text);
        MessageTitles.push_back(title);
    }
    uint32_t Milliseconds() const override { return Now; }
    uint32_t ClockSeed() const override { return Seed; }
    [[noreturn]] void Halt(int exitCode) override;

    std::vector<std::string> OpenedURLs, OpenedFiles, Messages;
    std::vector<std::string> MessageTitles; // the title of each of Messages
    int CursorCount = 0; // Windows starts a process with the cursor shown (count 0)
    int CursorCalls = 0;
    uint32_t Now = 0;
    uint32_t Seed = 12345;
    bool Halted = false;
    int ExitCode = 0;
};

// Everything together, wired into a TBackend.
struct THeadlessBackend {
    TDisplay Display;
    TAudio Audio;
    TMusic Music;
    TInput Input;
    TSystem System;
    TBackend Backend() { return TBackend{&Display, &Audio, &Music, &Input, &System}; }
};

} // namespace platform::headless

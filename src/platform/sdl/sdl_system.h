// The rest of the system on SDL.
#pragma once
#include <string>

#include "platform/devices.h"

namespace platform::sdl {

class TDisplay;

// Browser, files, cursor, message box and the end of the process.
class TSystem : public ISystem {
public:
    // The display gives the message box its parent window; it may be null.
    explicit TSystem(const TDisplay* display) : display_(display) {}

    void OpenURL(const std::string& url) override;
    bool FileExists(const std::string& path) const override;
    void OpenFile(const std::string& path) override;
    int ShowCursor(bool show) override;
    void MessageBox(const std::string& text) override;
    void InformationBox(const std::string& title, const std::string& text) override;
    uint32_t Milliseconds() const override;
    uint32_t ClockSeed() const override;
    [[noreturn]] void Halt(int exitCode) override;

    int CursorCount() const { return cursorCount_; }
    // Whether SDL shows the mouse cursor now.
    bool CursorShown() const;

private:
    const TDisplay* display_;
    // Windows' display count: the cursor shows while it is 0 or more; a process starts at 0.
    int cursorCount_ = 0;
};

} // namespace platform::sdl

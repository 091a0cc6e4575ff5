// The game's window on SDL.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/devices.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

// The game's one window. Closing the display only stops presenting; the window stays
// and is reused by the next Open, which switches it between window and full screen.
class TDisplay : public IDisplay {
public:
    TDisplay() = default;
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;
    ~TDisplay() override;

    void Open(bool fullScreen) override;
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool IsFullScreen() const override { return fullScreen_; }
    void Present(const TSurface& backBuffer) override;

    // Shows the last presented frame again, for a window that was uncovered while no
    // tick runs (the game inactive).
    void Redraw();
    // The window's point (wx, wy) in surface pixels; false over a bar or with no window.
    bool ToSurface(int wx, int wy, int& sx, int& sy) const;
    SDL_Window* Window() const { return window_; }
    // How many times a picture went to the screen (repeated frames are not shown again).
    int FramesShown() const { return framesShown_; }
    // The window's size in window pixels (0 x 0 before the first Open).
    void WindowSize(int& width, int& height) const;

private:
    void Create(bool fullScreen);
    void SwitchMode(bool fullScreen);
    void Draw();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool open_ = false;
    bool fullScreen_ = false;
    bool hasFrame_ = false;
    int framesShown_ = 0;
    std::vector<uint16_t> shown_; // the frame on the screen now
    // Where the window stood when it went full screen; it goes back there.
    bool placementStored_ = false;
    int storedX_ = 0, storedY_ = 0;
};

} // namespace platform::sdl

// The game's window on SDL.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/devices.h"
#include "platform/sdl/sdl_letterbox.h"
#include "platform/sdl/sdl_pixels.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/surface.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace platform::sdl {

// The game's one window. Closing the display only stops presenting; the window stays
// and is reused by the next Open, which switches it between window and full screen.
//
// Frames go straight into the window's own surface (shared memory under X11), converted
// to its pixel format by our code: no renderer, so no OpenGL stack is loaded, which on a
// machine without a graphics card would draw in software at great cost. Only the rows
// that changed since the last frame are converted and sent.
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
    // tick runs (the game inactive), or that changed its size; looks at its size first.
    void Redraw();
    // A window that is not full screen keeps 800x600 whoever changed it: it may grow only
    // so that window managers offer the maximise box. Called at each change of size and
    // at each round of the loop.
    void KeepWindowSize();
    // The window was moved to (x, y); where it stood last as a plain window is where it
    // goes back to from full screen.
    void WindowMoved(int x, int y);
    // The window's point (wx, wy) in surface pixels, by where the picture lies in the part
    // of the window on the screen; false over a bar or with no window.
    bool ToSurface(int wx, int wy, int& sx, int& sy) const;
    SDL_Window* Window() const { return window_; }
    // How many times a picture went to the screen (repeated frames are not shown again).
    int FramesShown() const { return framesShown_; }
    // The window's size in window pixels (0 x 0 before the first Open).
    void WindowSize(int& width, int& height) const;

    // Asks the window system how big the window really is; false where it cannot tell.
    using TWindowMeasure = bool (*)(SDL_Window* window, int& width, int& height);
    void MeasureWindowWith(TWindowMeasure measure) { measure_ = measure; }

private:
    void Create(bool fullScreen);
    void SwitchMode(bool fullScreen);
    // A window open, neither full screen nor on its way there: its size and place are the
    // player's window's.
    bool IsPlainWindow() const;
    // The window over its whole screen where no window manager made it so.
    void CoverScreen();
    void MeasureWindow(const SDL_Surface* surface);
    // Sends rows top to bottom (exclusive) of the shown frame to the window; all of it,
    // bars included, when the window's surface is new.
    void Show(int top, int bottom, bool all);
    void ShowRows(SDL_Surface* target, int top, int bottom);
    // Sends what changed inside the damaged rectangles of the frame after the one shown.
    void ShowDamage(const uint16_t* frame, const std::vector<platform::TRect>& damage);
    // The same for one rectangle row by row, for the window surfaces ShowDamage does not
    // convert in one pass: the shown frame brought up to date there, and the changed
    // pieces of rows converted into base if it is given. Gives the first and last row
    // that changed.
    void ShowDamageRows(const uint16_t* frame, const platform::TRect& r, uint8_t* base,
                        SDL_Surface* surface, int& first, int& last);
    void ConvertSpan(const uint16_t* in, int count, uint8_t* out, SDL_Surface* surface) const;

    SDL_Window* window_ = nullptr;
    TWindowMeasure measure_ = XWindowSize;
    TSize visible_; // the part of the window surface on the screen, as last measured
    bool open_ = false;
    bool fullScreen_ = false;
    bool hasFrame_ = false;
    int framesShown_ = 0;
    std::vector<uint16_t> shown_; // the frame on the screen now
    // The frame last presented, by surface and version: the same again needs no look.
    const TSurface* shownFrom_ = nullptr;
    uint64_t shownVersion_ = 0;
    // The window surface the frame was drawn into, and how it is laid out.
    SDL_Surface* target_ = nullptr;
    int targetWidth_ = 0, targetHeight_ = 0;
    TPixelLayout layout_;
    TRect box_;                    // where the picture lies in its visible part
    std::vector<int> columns_;     // source column of each letterboxed column
    std::vector<uint16_t> scaled_; // one row widened to the letterbox
    std::vector<SDL_Rect> rects_;  // the rectangles of the window sent, kept for their room
    // Where the window stood when it went full screen; it goes back there.
    bool placementStored_ = false;
    int storedX_ = 0, storedY_ = 0;
    // Where it stood last as a plain window: when the maximise command comes, the window
    // is already where the window manager maximised it.
    bool placementSeen_ = false;
    int seenX_ = 0, seenY_ = 0;
    // The size was set back to 800x600, and when, by SDL's clock.
    bool sizeUndone_ = false;
    uint32_t sizeUndoneAt_ = 0;
};

} // namespace platform::sdl

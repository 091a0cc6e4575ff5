// The game's window: opening, full screen and presenting the back buffer.
#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/sdl/sdl_letterbox.h"
#include "platform/surface.h"

namespace platform::sdl {

namespace {

[[noreturn]] void Fail(const char* what) {
    throw EError(std::string("Cannot open the display: ") + what + ": " + SDL_GetError());
}

// How long a window whose size was set back waits before it is set back again.
constexpr uint32_t ResizeRetryMs = 250;

// Pixels the fast conversion takes at a time.
constexpr int ConvertBlock = 16;

// Where two rows of n pixels, known to differ, first differ: four pixels at a time.
size_t FirstDifference(const uint16_t* a, const uint16_t* b, size_t n) {
    size_t i = 0;
    for (uint64_t x, y; i + 4 <= n; i += 4) {
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y) break;
    }
    while (a[i] == b[i]) ++i;
    return i;
}

// How many pixels at the end of two such rows are the same.
size_t FirstDifferenceFromEnd(const uint16_t* a, const uint16_t* b, size_t n) {
    size_t i = 0;
    for (uint64_t x, y; i + 4 <= n; i += 4) {
        std::memcpy(&x, a + n - i - 4, sizeof x);
        std::memcpy(&y, b + n - i - 4, sizeof y);
        if (x != y) break;
    }
    while (a[n - 1 - i] == b[n - 1 - i]) ++i;
    return i;
}

} // namespace

TDisplay::~TDisplay() {
    if (window_) SDL_DestroyWindow(window_);
}

void TDisplay::Open(bool fullScreen) {
    if (!window_)
        Create(fullScreen);
    else if (fullScreen != fullScreen_)
        SwitchMode(fullScreen);
    fullScreen_ = fullScreen;
    open_ = true;
    // The last frame at once in the new mode: a repeat of it would not be drawn again.
    Redraw();
}

void TDisplay::Create(bool fullScreen) {
    // The window's surface in its own memory, not an OpenGL texture behind it: SDL would
    // otherwise load an OpenGL stack just to find out whether one is fast.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Resizable, or window managers offer no maximise box, and maximising is the way to
    // full screen; KeepWindowSize undoes any other change of size.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Pyre Wick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               SurfaceWidth, SurfaceHeight, flags);
    if (!window_) Fail("window");
    SDL_SetWindowMinimumSize(window_, SurfaceWidth, SurfaceHeight);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) Fail("window surface");
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window_);
    SDL_ShowWindow(window_);
    if (fullScreen) CoverScreen();
    SDL_RaiseWindow(window_);
}

void TDisplay::CoverScreen() {
    SDL_Rect screen{};
    const int index = SDL_GetWindowDisplayIndex(window_);
    if (index < 0 || SDL_GetDisplayBounds(index, &screen) != 0) return;
    CoverScreenWithoutWindowManager(window_, screen.x, screen.y, screen.w, screen.h);
}

bool TDisplay::IsPlainWindow() const {
    if (!window_ || fullScreen_) return false;
    // Maximised, the window is on its way to full screen (the event comes next).
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0;
}

void TDisplay::WindowMoved(int x, int y) {
    if (!IsPlainWindow()) return;
    placementSeen_ = true;
    seenX_ = x;
    seenY_ = y;
}

void TDisplay::KeepWindowSize() {
    if (!IsPlainWindow()) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w == SurfaceWidth && h == SurfaceHeight) return;
    // A window manager that sets the size again as soon as it hears of ours (a tiling one)
    // would keep both busy for ever: asked again only after a pause, by the loop's next
    // round. Meanwhile the picture fills whatever size the window has.
    const uint32_t now = SDL_GetTicks();
    if (sizeUndone_ && now - sizeUndoneAt_ < ResizeRetryMs) return;
    sizeUndone_ = true;
    sizeUndoneAt_ = now;
    SDL_SetWindowSize(window_, SurfaceWidth, SurfaceHeight);
}

void TDisplay::SwitchMode(bool fullScreen) {
    if (fullScreen) {
        if (placementSeen_) {
            storedX_ = seenX_;
            storedY_ = seenY_;
        } else {
            SDL_GetWindowPosition(window_, &storedX_, &storedY_);
        }
        placementStored_ = true;
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Fail("full screen");
        CoverScreen();
    } else {
        if (SDL_SetWindowFullscreen(window_, 0) != 0) Fail("window mode");
        SDL_SetWindowSize(window_, SurfaceWidth, SurfaceHeight);
        if (placementStored_)
            SDL_SetWindowPosition(window_, storedX_, storedY_);
        else
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        placementStored_ = false;
    }
    SDL_RaiseWindow(window_);
}

void TDisplay::Present(const TSurface& backBuffer) {
    if (!open_ || !window_) return;
    if (backBuffer.Width() != SurfaceWidth || backBuffer.Height() != SurfaceHeight) return;
    // Most menu frames repeat the one before; showing the same picture again changes
    // nothing on the screen. The surface's version says so without looking at a pixel.
    const uint64_t version = backBuffer.Version();
    if (hasFrame_ && &backBuffer == shownFrom_ && version == shownVersion_) return;
    // The frame right after the one on the screen: the surface knows where it changed.
    const bool follows = hasFrame_ && &backBuffer == shownFrom_ && version == shownVersion_ + 1;
    shownFrom_ = &backBuffer;
    shownVersion_ = version;
    const uint16_t* frame = backBuffer.Data();
    if (follows) {
        ShowDamage(frame, backBuffer.Damage());
        return;
    }
    constexpr size_t RowBytes = SurfaceWidth * sizeof(uint16_t);
    auto row = [](const uint16_t* pixels, int y) {
        return pixels + static_cast<size_t>(y) * SurfaceWidth;
    };
    // Only the band of rows that differs from the frame on the screen goes out.
    int top = 0, bottom = SurfaceHeight;
    if (hasFrame_) {
        while (top < bottom && std::memcmp(row(frame, top), row(shown_.data(), top), RowBytes) == 0)
            ++top;
        if (top == bottom) return;
        while (std::memcmp(row(frame, bottom - 1), row(shown_.data(), bottom - 1), RowBytes) == 0)
            --bottom;
    } else {
        shown_.resize(static_cast<size_t>(SurfaceWidth) * SurfaceHeight);
    }
    std::memcpy(shown_.data() + static_cast<size_t>(top) * SurfaceWidth, row(frame, top),
                static_cast<size_t>(bottom - top) * RowBytes);
    hasFrame_ = true;
    Show(top, bottom, false);
}

void TDisplay::ShowDamage(const uint16_t* frame, const std::vector<platform::TRect>& damage) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        shownFrom_ = nullptr; // the next frame is compared whole
        return;
    }
    const bool fresh =
        surface != target_ || surface->w != targetWidth_ || surface->h != targetHeight_;
    const bool direct = !fresh && box_.W == SurfaceWidth && box_.H == SurfaceHeight;
    if (direct && SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        shownFrom_ = nullptr;
        return;
    }
    const SDL_PixelFormat* f = surface->format;
    // Whole 8-bit channels in 32-bit pixels (nearly every window): compared, copied and
    // converted in one pass.
    const bool fused =
        direct && f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
    auto* base = static_cast<uint8_t*>(surface->pixels);
    // Drawn again is not yet changed: only what differs from the screen is copied and
    // converted, and only the rectangles where something did are sent.
    rects_.clear();
    int top = SurfaceHeight, bottom = 0;
    for (const platform::TRect& r : damage) {
        int first = 0, last = -1;
        if (fused) {
            // A rectangle narrower than a block is widened to one within the frame: the
            // pixels it takes in besides are the same in the frame and on the screen.
            int left = r.Left, right = r.Right;
            if (right - left < ConvertBlock) {
                right = std::min(SurfaceWidth, left + ConvertBlock);
                left = right - ConvertBlock;
            }
            const size_t at = static_cast<size_t>(r.Top) * SurfaceWidth + left;
            const TRowsToUpdate rows{frame + at,
                                     shown_.data() + at,
                                     SurfaceWidth,
                                     base + static_cast<size_t>(box_.Y + r.Top) * surface->pitch +
                                         static_cast<size_t>(box_.X + left) * 4,
                                     static_cast<size_t>(surface->pitch),
                                     right - left,
                                     r.Bottom - r.Top};
            UpdateRows(rows, layout_, first, last);
            first += r.Top;
            last += r.Top;
        } else {
            ShowDamageRows(frame, r, direct ? base : nullptr, surface, first, last);
        }
        if (last < first) continue;
        rects_.push_back(
            SDL_Rect{box_.X + r.Left, box_.Y + first, r.Right - r.Left, last + 1 - first});
        top = std::min(top, first);
        bottom = std::max(bottom, last + 1);
    }
    if (direct && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (rects_.empty()) return;
    if (!direct) {
        // A new surface, or the picture scaled: whole rows through the general way.
        Show(top, bottom, false);
        return;
    }
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    ++framesShown_;
}

void TDisplay::ShowDamageRows(const uint16_t* frame, const platform::TRect& r, uint8_t* base,
                              SDL_Surface* surface, int& first, int& last) {
    const size_t width = static_cast<size_t>(r.Right - r.Left);
    const int bytes = surface->format->BytesPerPixel;
    first = SurfaceHeight;
    last = -1;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const size_t at = static_cast<size_t>(y) * SurfaceWidth + r.Left;
        if (std::memcmp(shown_.data() + at, frame + at, width * sizeof(uint16_t)) == 0) continue;
        // Only from the first pixel that differs to the last.
        const size_t from = FirstDifference(shown_.data() + at, frame + at, width);
        const size_t to = width - FirstDifferenceFromEnd(shown_.data() + at, frame + at, width);
        std::memcpy(shown_.data() + at + from, frame + at + from, (to - from) * sizeof(uint16_t));
        if (last < 0) first = y;
        last = y;
        if (!base) continue;
        ConvertSpan(shown_.data() + at + from, static_cast<int>(to - from),
                    base + static_cast<size_t>(box_.Y + y) * surface->pitch +
                        static_cast<size_t>(box_.X + r.Left + static_cast<int>(from)) * bytes,
                    surface);
    }
}

void TDisplay::ConvertSpan(const uint16_t* in, int count, uint8_t* out,
                           SDL_Surface* surface) const {
    const SDL_PixelFormat* f = surface->format;
    if (f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0) {
        // 32-bit pixels of the window surface lie on 32-bit boundaries.
        ConvertRow(in, count, reinterpret_cast<uint32_t*>(out), layout_);
    } else if (f->format == SDL_PIXELFORMAT_RGB565) {
        std::memcpy(out, in, static_cast<size_t>(count) * sizeof(uint16_t));
    } else {
        // A rare layout (24 bits, 15 bits ...): let SDL convert the span.
        SDL_ConvertPixels(count, 1, SDL_PIXELFORMAT_RGB565, in, count * 2, f->format, out,
                          surface->pitch);
    }
}

void TDisplay::Redraw() {
    if (!window_) return;
    if (open_ && hasFrame_) {
        Show(0, SurfaceHeight, true);
        return;
    }
    if (const SDL_Surface* surface = SDL_GetWindowSurface(window_)) MeasureWindow(surface);
}

void TDisplay::MeasureWindow(const SDL_Surface* surface) {
    TSize window;
    if (!measure_ || !measure_(window_, window.W, window.H)) window = TSize{};
    visible_ = VisibleArea(TSize{surface->w, surface->h}, window);
}

void TDisplay::Show(int top, int bottom, bool all) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    // A new surface (a new mode or size) holds nothing of ours yet: bars and all.
    if (all || surface != target_ || surface->w != targetWidth_ || surface->h != targetHeight_) {
        target_ = surface;
        targetWidth_ = surface->w;
        targetHeight_ = surface->h;
        const SDL_PixelFormat* f = surface->format;
        layout_ = TPixelLayout{f->Rshift, f->Gshift, f->Bshift, f->Amask};
        // The picture goes where it is seen: a window smaller than its surface (a full
        // screen that did not happen) shows only the surface's top left.
        MeasureWindow(surface);
        box_ = LetterboxOf(visible_.W, visible_.H);
        columns_ = NearestColumns(SurfaceWidth, box_.W);
        scaled_.resize(columns_.size());
        all = true;
        top = 0;
        bottom = SurfaceHeight;
    }
    if (box_.W <= 0 || box_.H <= 0) return;
    // Window row y shows frame row floor(y * 600 / H): the rows that show top..bottom.
    const int first = (top * box_.H + SurfaceHeight - 1) / SurfaceHeight,
              last = (bottom * box_.H + SurfaceHeight - 1) / SurfaceHeight;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (all && (box_.W != targetWidth_ || box_.H != targetHeight_))
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    ShowRows(surface, first, last);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (all) {
        SDL_UpdateWindowSurface(window_);
    } else {
        const SDL_Rect band{box_.X, box_.Y + first, box_.W, last - first};
        SDL_UpdateWindowSurfaceRects(window_, &band, 1);
    }
    ++framesShown_;
}

void TDisplay::ShowRows(SDL_Surface* surface, int first, int last) {
    const bool unscaled = box_.W == SurfaceWidth && box_.H == SurfaceHeight;
    const int bytes = surface->format->BytesPerPixel;
    auto* base = static_cast<uint8_t*>(surface->pixels);
    int previous = -1;
    for (int y = first; y < last; ++y) {
        const int source =
            unscaled ? y : static_cast<int>(static_cast<long long>(y) * SurfaceHeight / box_.H);
        uint8_t* out = base + static_cast<size_t>(box_.Y + y) * surface->pitch +
                       static_cast<size_t>(box_.X) * bytes;
        if (source == previous) {
            // Scaled up: this row repeats the one above it.
            std::memcpy(out, out - surface->pitch, static_cast<size_t>(box_.W) * bytes);
            continue;
        }
        previous = source;
        const uint16_t* in = shown_.data() + static_cast<size_t>(source) * SurfaceWidth;
        if (!unscaled) {
            ScaleRow(in, columns_, scaled_.data());
            in = scaled_.data();
        }
        ConvertSpan(in, box_.W, out, surface);
    }
}

void TDisplay::WindowSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
}

bool TDisplay::ToSurface(int wx, int wy, int& sx, int& sy) const {
    if (!window_) return false;
    return WindowToSurface(visible_.W, visible_.H, wx, wy, sx, sy);
}

} // namespace platform::sdl

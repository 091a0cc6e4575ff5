// The game's window: opening, full screen and presenting the back buffer.
#include "platform/sdl/sdl_display.h"

#include <SDL.h>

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

} // namespace

TDisplay::~TDisplay() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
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
    // Nearest sampling keeps the pixels sharp when full screen scales the picture up.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Pyre Wick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               SurfaceWidth, SurfaceHeight, flags);
    if (!window_) Fail("window");
    // Vsync where the driver has it; the loop keeps its own time either way.
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) Fail("renderer");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                 SurfaceWidth, SurfaceHeight);
    if (!texture_) Fail("texture");
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
}

void TDisplay::SwitchMode(bool fullScreen) {
    if (fullScreen) {
        SDL_GetWindowPosition(window_, &storedX_, &storedY_);
        placementStored_ = true;
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Fail("full screen");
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
    if (!open_ || !texture_) return;
    if (backBuffer.Width() != SurfaceWidth || backBuffer.Height() != SurfaceHeight) return;
    // Most menu frames repeat the one before; showing the same picture again changes
    // nothing on the screen but costs a copy, a conversion and a flip.
    const size_t pixels = static_cast<size_t>(SurfaceWidth) * SurfaceHeight;
    if (hasFrame_ && shown_.size() == pixels &&
        std::memcmp(shown_.data(), backBuffer.Data(), pixels * sizeof(uint16_t)) == 0)
        return;
    if (SDL_UpdateTexture(texture_, nullptr, backBuffer.Data(), SurfaceWidth * 2) != 0) return;
    shown_.assign(backBuffer.Data(), backBuffer.Data() + pixels);
    hasFrame_ = true;
    Draw();
}

void TDisplay::Redraw() {
    if (open_ && hasFrame_) Draw();
}

void TDisplay::Draw() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    const TRect r = LetterboxOf(w, h);
    const SDL_Rect dest{r.X, r.Y, r.W, r.H};
    if (r.W != w || r.H != h) {
        // Black bars; a picture that fills the whole window needs no clearing first.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
    ++framesShown_;
}

void TDisplay::WindowSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
}

bool TDisplay::ToSurface(int wx, int wy, int& sx, int& sy) const {
    int w = 0, h = 0;
    WindowSize(w, h);
    return WindowToSurface(w, h, wx, wy, sx, sy);
}

} // namespace platform::sdl

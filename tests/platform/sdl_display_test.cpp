#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/pictures.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_letterbox.h"
#include "platform/sdl/sdl_pixels.h"
#include "platform/surface.h"

namespace {

// Every RGB565 value once: each channel spread over 0..255 (black black, white white),
// in the window's layout as SDL maps it.
TEST(SdlPixels, ConversionSpreadsEveryChannelInTheWindowsLayout) {
    std::vector<uint16_t> all(65536);
    for (int i = 0; i < 65536; ++i) all[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888,
                          SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGRX8888}) {
        SDL_PixelFormat* f = SDL_AllocFormat(format);
        ASSERT_NE(f, nullptr);
        std::vector<uint32_t> ours(all.size());
        platform::sdl::ConvertRow(all.data(), 65536, ours.data(),
                                  {f->Rshift, f->Gshift, f->Bshift, f->Amask});
        int wrong = 0;
        for (int i = 0; i < 65536; ++i) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(ours[static_cast<size_t>(i)], f, &r, &g, &b, &a);
            // Each channel back to its own width gives the value it came from, and the
            // widening keeps the order and the ends.
            const int r5 = i >> 11, g6 = (i >> 5) & 63, b5 = i & 31;
            if (r >> 3 != r5 || g >> 2 != g6 || b >> 3 != b5 || a != 255) ++wrong;
            if ((r5 == 31 && r != 255) || (g6 == 63 && g != 255) || (b5 == 31 && b != 255)) ++wrong;
            if ((r5 == 0 && r != 0) || (g6 == 0 && g != 0) || (b5 == 0 && b != 0)) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << SDL_GetPixelFormatName(format);
        SDL_FreeFormat(f);
    }
}

// Runs of every length from every start, so that each way through the conversion (many
// pixels at a time, a few, one) gives each pixel exactly what one at a time gives it.
TEST(SdlPixels, ConversionIsTheSameForEveryLengthAndStart) {
    std::vector<uint16_t> in(80);
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint16_t>(i * 2731 + 17);
    for (const platform::sdl::TPixelLayout layout :
         {platform::sdl::TPixelLayout{16, 8, 0, 0xFF000000},
          platform::sdl::TPixelLayout{0, 8, 16, 0}, platform::sdl::TPixelLayout{24, 16, 8, 0}})
        for (int start = 0; start < 3; ++start)
            for (int count = 0; count + start <= 80; ++count) {
                std::vector<uint32_t> out(81, 0x12345678);
                platform::sdl::ConvertRow(in.data() + start, count, out.data(), layout);
                for (int i = 0; i < 81; ++i) {
                    const uint32_t p = in[static_cast<size_t>(std::min(i + start, 79))];
                    const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
                    const uint32_t want =
                        i >= count ? 0x12345678u
                                   : ((((r << 3) | (r >> 2)) << layout.RedShift) |
                                      (((g << 2) | (g >> 4)) << layout.GreenShift) |
                                      (((b << 3) | (b >> 2)) << layout.BlueShift) | layout.Fixed);
                    ASSERT_EQ(out[static_cast<size_t>(i)], want)
                        << layout.RedShift << " from " << start << ", " << count << " at " << i;
                }
            }
}

// The frame of each test: a colour from each pixel's place.
uint16_t Colour(int x, int y, int salt) {
    return static_cast<uint16_t>((x * 7 + y * 131 + salt * 977) & 0xFFFF);
}

void Paint(platform::TSurface& frame, int salt, int top, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < platform::SurfaceWidth; ++x) frame.SetPixel(x, y, Colour(x, y, salt));
}

// What the window shows at one of its pixels, as RGB565.
uint16_t Shown(SDL_Window* window, int wx, int wy) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    uint16_t out = 0;
    const auto* p =
        static_cast<const uint8_t*>(s->pixels) + wy * s->pitch + wx * s->format->BytesPerPixel;
    SDL_ConvertPixels(1, 1, s->format->format, p, s->pitch, SDL_PIXELFORMAT_RGB565, &out, 2);
    return out;
}

// Every window pixel holds the frame pixel the mouse mapping gives it, or black on a bar.
void ExpectWindowShows(platform::sdl::TDisplay& display, const platform::TSurface& frame) {
    int w = 0, h = 0;
    SDL_Surface* s = SDL_GetWindowSurface(display.Window());
    w = s->w;
    h = s->h;
    int wrong = 0;
    for (int wy = 0; wy < h; wy += 3)
        for (int wx = 0; wx < w; wx += 5) {
            int sx = 0, sy = 0;
            const uint16_t want = platform::sdl::WindowToSurface(w, h, wx, wy, sx, sy)
                                      ? frame.Pixel(sx, sy)
                                      : uint16_t{0};
            if (Shown(display.Window(), wx, wy) != want) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << w << "x" << h;
}

TEST(SdlDisplay, WindowShowsEveryFrameAndOnlyChangedRowsAreRedone) {
    platform::sdl::TMachine machine;
    platform::sdl::TDisplay& display = machine.Display();
    display.Open(false);
    platform::TSurface frame;
    Paint(frame, 1, 0, platform::SurfaceHeight);
    display.Present(frame);
    ExpectWindowShows(display, frame);
    // A band in the middle changes; the rest stays as it was.
    Paint(frame, 2, 200, 260);
    display.Present(frame);
    EXPECT_EQ(display.FramesShown(), 2);
    ExpectWindowShows(display, frame);
    // The first and last rows change.
    Paint(frame, 3, 0, 1);
    Paint(frame, 4, 599, 600);
    display.Present(frame);
    ExpectWindowShows(display, frame);
    // Full screen: the picture scaled with nearest sampling between black bars.
    display.Close();
    display.Open(true);
    ExpectWindowShows(display, frame);
    Paint(frame, 5, 100, 101);
    display.Present(frame);
    ExpectWindowShows(display, frame);
    display.Close();
    display.Open(false);
    ExpectWindowShows(display, frame);
}

TEST(SdlDisplay, ARecordedFrameSendsWhereItChanged) {
    platform::sdl::TMachine machine;
    platform::sdl::TDisplay& display = machine.Display();
    display.Open(false);
    platform::TRgbImage img;
    img.Width = 40;
    img.Height = 30;
    for (int i = 0; i < 40 * 30; ++i)
        for (int c = 0; c < 3; ++c) img.Pixels.push_back(static_cast<uint8_t>(i * (c + 3)));
    platform::TPictureCollectionItem sprite("sprite", img, 0, 0, 1, 0xFF00FF);
    platform::TSurface frame;
    frame.SetRecording(true);
    for (int x : {100, 101, 117, 117, 300}) {
        frame.Fill(platform::Rgb565(0, 80, 0));
        sprite.Draw(frame, x, 250, 0);
        sprite.Draw(frame, 790, x, 0);
        display.Present(frame);
        ExpectWindowShows(display, frame);
    }
    EXPECT_EQ(display.FramesShown(), 4); // the repeated frame is not sent again
}

} // namespace

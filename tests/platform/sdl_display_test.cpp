#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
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

// A rectangle of width x height inside larger rows, and the pixels in it that changed.
struct TUpdateCase {
    int Width, Height;
    std::vector<std::pair<int, int>> Changed; // x, y; all of them if empty and All
    bool All = false;
};

// The one-pass update against the plain conversion: for every width, place of a change,
// layout and way through (sixteen, eight or one pixel at a time), the copy and the window
// end up holding the frame inside the rectangle, rows without a change are not written,
// nothing outside is touched, and the rows said to have changed are those that did.
TEST(SdlPixels, OnePassUpdateBringsCopyAndWindowToTheFrame) {
    const std::vector<TUpdateCase> cases = {
        {1, 2, {}},                  // nothing changed
        {5, 2, {{0, 1}}},            // narrower than any block, first pixel
        {7, 3, {{6, 0}, {6, 2}}},    // last pixel, first and last row
        {8, 1, {{7, 0}}},            // one block of eight exactly
        {15, 2, {{14, 1}}},          // last pixel of a row shorter than sixteen
        {16, 2, {{0, 0}, {15, 1}}},  // one block of sixteen exactly
        {17, 1, {{16, 0}}},          // only in the last block, over the one before
        {31, 2, {{15, 0}, {16, 1}}}, // either side of a block edge
        {33, 3, {{16, 1}}},          // a middle row only
        {40, 4, {}},                 // wider, nothing changed
        {40, 3, {}, true},           // everything changed
        {800, 3, {{799, 0}, {0, 2}, {400, 2}}},
    };
    const platform::sdl::TPixelLayout layouts[] = {{16, 8, 0, 0xFF000000}, // red high, alpha
                                                   {0, 8, 16, 0},          // red low
                                                   {24, 16, 8, 0}};        // one at a time
    using platform::sdl::TPixelLoop;
    const uint32_t untouched = 0x5A5A5A5A;
    auto convert = [](uint32_t p, const platform::sdl::TPixelLayout& l) {
        const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
        return (((r << 3) | (r >> 2)) << l.RedShift) | (((g << 2) | (g >> 4)) << l.GreenShift) |
               (((b << 3) | (b >> 2)) << l.BlueShift) | l.Fixed;
    };
    for (const TUpdateCase& c : cases)
        for (const platform::sdl::TPixelLayout& layout : layouts)
            for (TPixelLoop loop : {TPixelLoop::Avx2, TPixelLoop::Sse2, TPixelLoop::OneAtATime}) {
                // The rectangle starts at (3, 1) of rows wider and more than it; the window
                // rows are longer still.
                const int left = 3, top = 1, stride = c.Width + 11, rows = c.Height + 2;
                const int windowStride = stride + 3;
                auto inside = [&](int x, int y) {
                    return x >= left && x < left + c.Width && y >= top && y < top + c.Height;
                };
                std::vector<uint16_t> frame(static_cast<size_t>(stride) * rows), shown;
                for (size_t i = 0; i < frame.size(); ++i)
                    frame[i] = static_cast<uint16_t>(i * 2731 + 17);
                shown = frame;
                std::vector<bool> rowChanged(static_cast<size_t>(rows), false);
                auto change = [&](int x, int y) {
                    shown[static_cast<size_t>(y) * stride + x] ^= 0x8421;
                    rowChanged[static_cast<size_t>(y)] = true;
                };
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < stride; ++x)
                        if (!inside(x, y)) shown[static_cast<size_t>(y) * stride + x] ^= 0xFFFF;
                if (c.All)
                    for (int y = top; y < top + c.Height; ++y)
                        for (int x = left; x < left + c.Width; ++x) change(x, y);
                for (const auto& [x, y] : c.Changed) change(left + x, top + y);
                // The window shows the copy in the rows that change; the others, and all
                // outside the rectangle, hold a mark that must stay.
                std::vector<uint32_t> window(static_cast<size_t>(windowStride) * rows, untouched);
                for (int y = top; y < top + c.Height; ++y)
                    for (int x = left; x < left + c.Width; ++x)
                        if (rowChanged[static_cast<size_t>(y)])
                            window[static_cast<size_t>(y) * windowStride + x] =
                                convert(shown[static_cast<size_t>(y) * stride + x], layout);
                const std::vector<uint16_t> before = shown;
                const size_t at = static_cast<size_t>(top) * stride + left;
                platform::sdl::TRowsToUpdate update;
                update.Frame = frame.data() + at;
                update.Shown = shown.data() + at;
                update.Stride = static_cast<size_t>(stride);
                update.Window = reinterpret_cast<uint8_t*>(
                    window.data() + static_cast<size_t>(top) * windowStride + left);
                update.Pitch = static_cast<size_t>(windowStride) * sizeof(uint32_t);
                update.Width = c.Width;
                update.Height = c.Height;
                int first = -7, last = -7;
                platform::sdl::UpdateRows(update, layout, first, last, loop);
                int wantFirst = c.Height, wantLast = -1;
                for (int y = top; y < top + c.Height; ++y)
                    if (rowChanged[static_cast<size_t>(y)]) {
                        wantFirst = std::min(wantFirst, y - top);
                        wantLast = y - top;
                    }
                const std::string what = std::to_string(c.Width) + " wide, layout " +
                                         std::to_string(layout.RedShift) + ", loop " +
                                         std::to_string(static_cast<int>(loop));
                EXPECT_EQ(first, wantFirst) << what;
                EXPECT_EQ(last, wantLast) << what;
                int wrong = 0;
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < windowStride; ++x) {
                        const uint32_t got = window[static_cast<size_t>(y) * windowStride + x];
                        if (x >= stride) {
                            wrong += got != untouched;
                            continue;
                        }
                        const size_t i = static_cast<size_t>(y) * stride + x;
                        if (!inside(x, y)) {
                            wrong += got != untouched || shown[i] != before[i];
                            continue;
                        }
                        wrong += shown[i] != frame[i];
                        wrong +=
                            got != (rowChanged[static_cast<size_t>(y)] ? convert(frame[i], layout)
                                                                       : untouched);
                    }
                EXPECT_EQ(wrong, 0) << what;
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

// Every window pixel holds the frame pixel the mouse mapping gives it, or black on a bar;
// within the part of the window that is on the screen when it is given (width and height),
// else within the whole surface.
void ExpectWindowShows(platform::sdl::TDisplay& display, const platform::TSurface& frame, int w = 0,
                       int h = 0) {
    SDL_Surface* s = SDL_GetWindowSurface(display.Window());
    if (w == 0) {
        w = s->w;
        h = s->h;
    }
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
        sprite.Draw(frame, x - 135, 400, 0); // at first only a few columns at the left edge
        display.Present(frame);
        ExpectWindowShows(display, frame);
    }
    EXPECT_EQ(display.FramesShown(), 4); // the repeated frame is not sent again
}

// The size the window system reports for the game's window, whatever SDL thinks it is.
platform::sdl::TSize ReportedWindow;

bool ReportWindow(SDL_Window*, int& width, int& height) {
    width = ReportedWindow.W;
    height = ReportedWindow.H;
    return true;
}

// A full screen that the window system did not carry out (no window manager) leaves SDL a
// desktop-sized surface over the 800x600 window: the picture must fill what is on the
// screen, and the mouse map to it, not to a picture scaled for the surface.
TEST(SdlDisplay, PictureFillsTheWindowThatReallyExists) {
    platform::sdl::TMachine machine;
    platform::sdl::TDisplay& display = machine.Display();
    display.MeasureWindowWith(ReportWindow);
    ReportedWindow = {800, 600};
    display.Open(false);
    platform::TSurface frame;
    Paint(frame, 6, 0, platform::SurfaceHeight);
    display.Present(frame);
    display.Close();
    display.Open(true);
    const SDL_Surface* s = SDL_GetWindowSurface(display.Window());
    ASSERT_GT(s->w, 800); // the desktop's size, as SDL sees the full screen
    ExpectWindowShows(display, frame, 800, 600);
    int x = -1, y = -1;
    ASSERT_TRUE(display.ToSurface(799, 599, x, y));
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 599);
    EXPECT_FALSE(display.ToSurface(850, 300, x, y));
    Paint(frame, 7, 300, 310); // the frames after it go there too
    display.Present(frame);
    ExpectWindowShows(display, frame, 800, 600);

    // The window grows to the surface (granted late): its next exposure scales the picture.
    ReportedWindow = {s->w, s->h};
    display.Redraw();
    ExpectWindowShows(display, frame);
    ASSERT_TRUE(display.ToSurface(s->w - 1, s->h - 1, x, y));
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 599);
    Paint(frame, 8, 0, 5);
    display.Present(frame);
    ExpectWindowShows(display, frame);
}

} // namespace

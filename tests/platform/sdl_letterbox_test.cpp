#include <gtest/gtest.h>

#include "platform/sdl/sdl_letterbox.h"

using platform::sdl::LetterboxOf;
using platform::sdl::TRect;
using platform::sdl::WindowToSurface;

namespace {

void ExpectRect(const TRect& r, int x, int y, int w, int h) {
    EXPECT_EQ(r.X, x);
    EXPECT_EQ(r.Y, y);
    EXPECT_EQ(r.W, w);
    EXPECT_EQ(r.H, h);
}

} // namespace

TEST(SdlLetterbox, PictureRectangleForSeveralScreens) {
    ExpectRect(LetterboxOf(800, 600), 0, 0, 800, 600);
    ExpectRect(LetterboxOf(1600, 1200), 0, 0, 1600, 1200);
    ExpectRect(LetterboxOf(1920, 1080), 240, 0, 1440, 1080); // bars left and right
    ExpectRect(LetterboxOf(1280, 1024), 0, 32, 1280, 960);   // bars above and below
    ExpectRect(LetterboxOf(1366, 768), 171, 0, 1024, 768);
    ExpectRect(LetterboxOf(0, 600), 0, 0, 0, 0);
}

TEST(SdlLetterbox, WindowPointsMapToSurfacePixels) {
    int x = -1, y = -1;
    // Window mode: one to one.
    ASSERT_TRUE(WindowToSurface(800, 600, 0, 0, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(WindowToSurface(800, 600, 799, 599, x, y));
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 599);
    EXPECT_FALSE(WindowToSurface(800, 600, 800, 10, x, y));
    EXPECT_FALSE(WindowToSurface(800, 600, 10, -1, x, y));

    // 1920x1080: picture from x 240 to 1679, 1.8 window pixels per surface pixel.
    ASSERT_TRUE(WindowToSurface(1920, 1080, 240, 0, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(WindowToSurface(1920, 1080, 1679, 1079, x, y));
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 599);
    ASSERT_TRUE(WindowToSurface(1920, 1080, 960, 540, x, y));
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    x = y = -7;
    EXPECT_FALSE(WindowToSurface(1920, 1080, 239, 500, x, y));  // left bar
    EXPECT_FALSE(WindowToSurface(1920, 1080, 1680, 500, x, y)); // right bar
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);

    // 1280x1024: bars of 32 above and below, 1.6 window pixels per surface pixel.
    EXPECT_FALSE(WindowToSurface(1280, 1024, 640, 31, x, y));
    ASSERT_TRUE(WindowToSurface(1280, 1024, 640, 32, x, y));
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(WindowToSurface(1280, 1024, 1279, 991, x, y));
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 599);
    EXPECT_FALSE(WindowToSurface(1280, 1024, 640, 992, x, y));

    // Twice the size: every surface pixel covers two window pixels.
    ASSERT_TRUE(WindowToSurface(1600, 1200, 3, 5, x, y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);

    EXPECT_FALSE(WindowToSurface(0, 0, 0, 0, x, y));
}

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

// The window the system really made can differ from the surface SDL hands us: a full screen
// that no window manager carried out leaves a desktop-sized surface over an 800x600 window.
// Only the part on the screen counts, and the picture and the mouse go by it.
TEST(SdlLetterbox, PictureFillsTheWindowThatReallyExists) {
    using platform::sdl::TSize;
    using platform::sdl::VisibleArea;
    struct TCase {
        TSize Surface, Window, Area;
    };
    const TCase cases[] = {
        {{1024, 768}, {800, 600}, {800, 600}},   // full screen refused: the window stayed
        {{1024, 768}, {1024, 768}, {1024, 768}}, // granted
        {{1920, 1080}, {1024, 768}, {1024, 768}},
        {{800, 600}, {1024, 768}, {800, 600}},    // grown, the surface not yet
        {{1920, 1080}, {1920, 600}, {1920, 600}}, // one way only
        {{1024, 768}, {0, 0}, {1024, 768}},       // not known: all of the surface
        {{0, 0}, {800, 600}, {0, 0}},
    };
    for (const TCase& c : cases) {
        const TSize area = VisibleArea(c.Surface, c.Window);
        EXPECT_EQ(area.W, c.Area.W) << c.Surface.W << "x" << c.Surface.H << " in " << c.Window.W;
        EXPECT_EQ(area.H, c.Area.H) << c.Surface.W << "x" << c.Surface.H << " in " << c.Window.W;
    }

    // The refused full screen: the whole picture one to one in the 800x600 that shows, and
    // the mouse maps there, not onto a picture scaled for 1024x768.
    const TSize area = VisibleArea({1024, 768}, {800, 600});
    ExpectRect(LetterboxOf(area.W, area.H), 0, 0, 800, 600);
    int x = -1, y = -1;
    ASSERT_TRUE(WindowToSurface(area.W, area.H, 799, 599, x, y));
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 599);
    ASSERT_TRUE(WindowToSurface(area.W, area.H, 400, 300, x, y));
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    EXPECT_FALSE(WindowToSurface(area.W, area.H, 900, 700, x, y));

    // A window one way wider than the surface: bars left and right within what shows.
    const TSize wide = VisibleArea({1920, 1080}, {1920, 600});
    ExpectRect(LetterboxOf(wide.W, wide.H), 560, 0, 800, 600);
    ASSERT_TRUE(WindowToSurface(wide.W, wide.H, 560, 0, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(WindowToSurface(wide.W, wide.H, 960, 700, x, y));
}

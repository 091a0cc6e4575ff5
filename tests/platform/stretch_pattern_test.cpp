#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/pictures.h"
#include "platform/surface.h"

namespace {

using platform::TRect;
using platform::TSurface;

// A 10x4 picture of two 5x4 patterns, a shade per pixel, a few pixels keyed out.
platform::TRgbImage Shades() {
    platform::TRgbImage img;
    img.Width = 10;
    img.Height = 4;
    for (int i = 0; i < 40; ++i) {
        const bool keyed = i % 7 == 0;
        img.Pixels.push_back(keyed ? 0xFF : static_cast<uint8_t>(i * 6));
        img.Pixels.push_back(keyed ? 0 : static_cast<uint8_t>(255 - i * 6));
        img.Pixels.push_back(keyed ? 0xFF : static_cast<uint8_t>(i * 3));
    }
    return img;
}

constexpr uint16_t Ground = 0x0841;

// Nearest sampling worked out pixel by pixel, as the surface must show it.
void ExpectStretched(const platform::TPictureCollectionItem& item, const TSurface& s,
                     const TRect& r, int pattern) {
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            uint16_t want = Ground, colour = 0;
            if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom &&
                item.PatternPixel(pattern, (x - r.Left) * item.PatternWidth() / w,
                                  (y - r.Top) * item.PatternHeight() / h, colour))
                want = colour;
            ASSERT_EQ(s.Pixel(x, y), want) << r.Left << "," << r.Top << " " << w << "x" << h
                                           << " pattern " << pattern << " at " << x << "," << y;
        }
}

TEST(StretchPattern, SamplesTheNearestPixelWhereverAndHoweverOftenItLands) {
    platform::TPictureCollectionItem item("shades", Shades(), 5, 4, 2, 0xFF00FF);
    struct TCase {
        TRect Rect;
        int Pattern;
    };
    // Shrunk, grown, cut off at each edge, one pixel, and the same sizes again elsewhere
    // after others were drawn; sizes that share a width or a height, and one size of both
    // patterns.
    const std::vector<TCase> cases = {
        {{2, 3, 6, 10}, 1},  {{2, 3, 9, 6}, 1},    {{2, 3, 6, 6}, 0},      {{2, 3, 6, 6}, 1},
        {{5, 0, 16, 9}, 0},  {{-3, -2, 4, 7}, 1},  {{30, 15, 47, 27}, 1},  {{12, 12, 13, 13}, 0},
        {{20, 1, 24, 4}, 1}, {{0, 0, 11, 9}, 0},   {{-30, 10, 10, 11}, 1}, {{9, 9, 13, 12}, 1},
        {{1, 8, 5, 11}, 1},  {{22, 2, 33, 11}, 0}, {{35, -5, 45, 30}, 0},
    };
    for (const TCase& c : cases) {
        TSurface s(40, 24);
        s.Fill(Ground);
        item.StretchPattern(s, c.Rect, c.Pattern);
        ExpectStretched(item, s, c.Rect, c.Pattern);
    }
}

TEST(StretchPattern, ManySizesAndHugeTargetsDrawAsFewDo) {
    platform::TPictureCollectionItem item("shades", Shades(), 5, 4, 2, 0xFF00FF);
    // More sizes than a picture keeps, the first of them again at the end.
    for (int w = 1; w <= 100; w += 1) {
        const TRect r{3, 2, 3 + (w % 37) + 1, 2 + (w % 19) + 1};
        TSurface s(40, 24);
        s.Fill(Ground);
        item.StretchPattern(s, r, w % 2);
        ExpectStretched(item, s, r, w % 2);
    }
    // Far bigger than any screen: only where it lands is drawn.
    const TRect huge{-20000, -9000, 20000, 9000};
    TSurface s(40, 24);
    s.Fill(Ground);
    item.StretchPattern(s, huge, 0);
    for (int y = 0; y < 24; y += 5)
        for (int x = 0; x < 40; x += 3) {
            uint16_t want = Ground, colour = 0;
            if (item.PatternPixel(0, (x + 20000) * 5 / 40000, (y + 9000) * 4 / 18000, colour))
                want = colour;
            ASSERT_EQ(s.Pixel(x, y), want) << x << "," << y;
        }
}

} // namespace

// The frame recorder on its own: what it redraws, and where it says the pixels changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frame_recorder.h"
#include "platform/pictures.h"
#include "platform/surface.h"

namespace {

using platform::TDrawCall;
using platform::TRect;

// A 5x4 picture, every pixel opaque, of one shade.
platform::TRgbImage Block() {
    platform::TRgbImage img;
    img.Width = 5;
    img.Height = 4;
    img.Pixels.assign(5 * 4 * 3, 0x90);
    return img;
}

// Writes the rectangles as text in their order, so one comparison covers count, order and edges,
// and a failure prints them readably.
std::string Show(const std::vector<TRect>& rects) {
    std::string out;
    for (const TRect& r : rects)
        out += "{" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
               std::to_string(r.Right) + "," + std::to_string(r.Bottom) + "}";
    return out;
}

// Plays a series of frames through one recorder and compares its pixels with a second buffer into
// which the same calls are drawn directly. The frames depend on each other: each is judged against
// the one before, so adding or moving one changes what the next should report.
TEST(FrameRecorder, RedrawsOnlyWhereAFrameDiffersAndSaysWhere) {
    const platform::TPictureCollectionItem block("block", Block(), 0, 0, 1, 0xFF00FF);
    // Four by two tiles of 16 pixels.
    constexpr int Width = 64, Height = 32;
    // Both buffers start with the same shade, which differs from the fill, so a tile that is
    // wrongly skipped in the first frame stays visible.
    std::vector<uint16_t> pixels(Width * Height, 0x1234), plain(pixels.size());
    const platform::TPixelRows rows{pixels.data(), Width, Height};
    platform::TFrameRecorder recorder(Width, Height, 4);
    auto fill = [] {
        TDrawCall c;
        c.Kind = TDrawCall::dcFill;
        // A fill carries its 16 bit colour in Left.
        c.Left = 0x0841;
        return c;
    };
    auto draw = [&](int x, int y) {
        TDrawCall c;
        c.Kind = TDrawCall::dcDraw;
        c.Item = &block;
        c.Left = x;
        c.Top = y;
        return c;
    };
    const TRect whole{0, 0, Width, Height};
    struct TCase {
        const char* What;
        std::vector<TDrawCall> Calls;
        bool Changed;
        std::vector<TRect> Damage; // where Changed
    };
    // Right and Bottom lie just outside: the 5x4 block at 1,1 gives {1,1,6,5}. A moved block
    // damages both its old and its new place, and the damage is as tight as the block, not widened
    // to tiles. A frame without a fill builds on the existing pixels, so it and the next one count
    // as changed everywhere.
    const std::vector<TCase> frames = {
        {"the first frame", {fill(), draw(1, 1)}, true, {whole}},
        {"the same again", {fill(), draw(1, 1)}, false, {}},
        {"the block moved two tiles on",
         {fill(), draw(40, 18)},
         true,
         {{1, 1, 6, 5}, {40, 18, 45, 22}}},
        {"a block added, the other kept",
         {fill(), draw(40, 18), draw(20, 2)},
         true,
         {{20, 2, 25, 6}}},
        {"a call recorded before a fill",
         {draw(3, 3), fill(), draw(40, 18), draw(20, 2)},
         false,
         {}},
        {"drawn over what was there", {draw(3, 3)}, true, {whole}},
        {"after that the whole frame", {fill(), draw(40, 18), draw(20, 2)}, true, {whole}},
    };
    std::vector<TRect> damage;
    for (const TCase& f : frames) {
        for (const TDrawCall& c : f.Calls) {
            // A fill covers whatever was recorded earlier in the frame, so RecordOver may drop
            // those calls; the frame with a draw before its fill therefore counts as unchanged.
            if (c.Kind == TDrawCall::dcFill)
                recorder.RecordOver(c);
            else
                recorder.Record(c);
            c.Run(platform::TPixelRows{plain.data(), Width, Height}, whole);
        }
        ASSERT_TRUE(recorder.Pending()) << f.What;
        EXPECT_EQ(recorder.RunFrame(rows, damage), f.Changed) << f.What;
        EXPECT_FALSE(recorder.Pending()) << f.What;
        // The list is compared only for a changed frame; nothing is asked of its contents
        // otherwise.
        if (f.Changed) {
            EXPECT_EQ(Show(damage), Show(f.Damage)) << f.What;
        }
        EXPECT_EQ(pixels, plain) << f.What;
    }
}

} // namespace

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/pictures.h"
#include "platform/surface.h"
#include "shell/help_screen.h"
#include "shell/high_score_screen.h"
#include "shell/main_menu.h"
#include "shell/reset.h"
#include "support/game_fixture.h"

namespace {

using platform::TSurface;

// A 6x4 picture of two 3x4 patterns, a shade per pixel, its top left pixel keyed out.
platform::TRgbImage Shades() {
    platform::TRgbImage img;
    img.Width = 6;
    img.Height = 4;
    for (int i = 0; i < 24; ++i) {
        img.Pixels.push_back(static_cast<uint8_t>(i * 10));
        img.Pixels.push_back(static_cast<uint8_t>(255 - i * 10));
        img.Pixels.push_back(static_cast<uint8_t>(i * 3));
    }
    img.Pixels[0] = img.Pixels[2] = 0xFF;
    img.Pixels[1] = 0;
    return img;
}

using TFrame = std::function<void(TSurface&)>;

// Runs frames on a recording surface and on a plain one, reading the pixels after each
// (as the present does): the two must never differ.
void ExpectSamePixels(const std::vector<TFrame>& frames) {
    // Three by two tiles of 16 pixels, the last ones cut short.
    TSurface recorded(40, 24, 4), plain(40, 24);
    recorded.SetRecording(true);
    std::vector<uint16_t> before;
    uint64_t version = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i](recorded);
        frames[i](plain);
        ASSERT_EQ(recorded.Hash(), plain.Hash()) << "frame " << i;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(recorded.Pixel(x, y), plain.Pixel(x, y)) << i << ": " << x << "," << y;
        // A frame right after the last changes pixels only inside its damage; an equal
        // version changes none.
        const uint64_t now = recorded.Version();
        if (i > 0 && (now == version || now == version + 1))
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 40; ++x) {
                    if (plain.Pixel(x, y) == before[static_cast<size_t>(y) * 40 + x]) continue;
                    bool inside = false;
                    if (now != version)
                        for (const platform::TRect& r : recorded.Damage())
                            inside |= x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                    ASSERT_TRUE(inside) << "frame " << i << " changed " << x << "," << y;
                }
        before.assign(plain.Data(), plain.Data() + 40 * 24);
        version = now;
    }
}

TEST(RecordedFrames, HoldThePixelsOfDrawingAtOnce) {
    platform::TPictureCollectionItem item("shades", Shades(), 3, 4, 2, 0xFF00FF);
    const TFrame first = [&](TSurface& s) {
        s.Fill(0);
        item.Draw(s, 1, 1, 0);
        item.StretchPattern(s, platform::TRect{5, 0, 11, 8}, 1);
    };
    const TFrame moved = [&](TSurface& s) {
        s.Fill(0);
        item.Draw(s, 2, 1, 0);
        item.StretchPattern(s, platform::TRect{5, 0, 11, 8}, 1);
    };
    const TFrame uncleared = [&](TSurface& s) { item.Draw(s, 12, 3, 1); };
    const TFrame poked = [&](TSurface& s) { s.SetPixel(0, 0, 0x1234); };
    const TFrame ownSize = [&](TSurface& s) {
        s.Fill(0x0841);
        item.StretchPattern(s, platform::TRect{-1, 5, 2, 9}, 0);
        item.Draw(s, 14, -2, 1);
    };
    // Pictures as big as the surface: one opaque, one with a single keyed pixel, which
    // must leave what lies under it.
    platform::TRgbImage full;
    full.Width = 41;
    full.Height = 25;
    full.Pixels.assign(41 * 25 * 3, 0x70);
    platform::TPictureCollectionItem opaque("opaque", full, 0, 0, 1, 0xFF00FF);
    const size_t hole = (5 * 41 + 30) * 3;
    full.Pixels[hole] = full.Pixels[hole + 2] = 0xFF;
    full.Pixels[hole + 1] = 0;
    platform::TPictureCollectionItem holed("holed", full, 0, 0, 1, 0xFF00FF);
    const TFrame covered = [&](TSurface& s) {
        s.Fill(0x0841);
        item.Draw(s, 1, 1, 0);
        opaque.Draw(s, -1, 0, 0);
        item.Draw(s, 4, 2, 1);
    };
    const TFrame holedOver = [&](TSurface& s) {
        s.Fill(0x0841);
        item.Draw(s, 28, 4, 0);
        holed.Draw(s, -1, -1, 0);
    };
    const TFrame notCovering = [&](TSurface& s) {
        s.Fill(0x0841);
        opaque.Draw(s, 1, 0, 0);
    };
    // Across tile edges: one moves by a pixel, two overlapping swap their order.
    const TFrame edges = [&](TSurface& s) {
        s.Fill(0);
        item.Draw(s, 14, 14, 0);
        item.StretchPattern(s, platform::TRect{30, 5, 38, 21}, 1);
        item.Draw(s, 15, 15, 1);
    };
    const TFrame edgesMoved = [&](TSurface& s) {
        s.Fill(0);
        item.Draw(s, 14, 14, 0);
        item.StretchPattern(s, platform::TRect{31, 5, 39, 21}, 1);
        item.Draw(s, 15, 15, 1);
    };
    const TFrame edgesSwapped = [&](TSurface& s) {
        s.Fill(0);
        item.Draw(s, 15, 15, 1);
        item.StretchPattern(s, platform::TRect{31, 5, 39, 21}, 1);
        item.Draw(s, 14, 14, 0);
    };
    // Solid patterns side by side, each partly over the one before, with one that moves
    // under them, one that moves over them, and one of them that leaves.
    auto row = [&](int under, int over, bool all) {
        return [&, under, over, all](TSurface& s) {
            s.Fill(0);
            item.Draw(s, under, 9, 0);
            for (int x = 0; x < 36; x += 2)
                if (all || x != 10) item.Draw(s, x, 8, 1);
            item.StretchPattern(s, platform::TRect{over, 7, over + 2, 13}, 0);
        };
    };
    const TFrame wall = row(4, 20, true), wallUnder = row(5, 20, true), wallOver = row(4, 21, true),
                 wallGap = row(4, 20, false);
    ExpectSamePixels({wall, wallUnder, wallUnder, wall, wallOver, wallGap, wall, wallGap, wallUnder,
                      first, wall});
    ExpectSamePixels({first,     first,      moved,        first,   first,       uncleared,
                      uncleared, first,      poked,        first,   ownSize,     ownSize,
                      first,     covered,    holedOver,    covered, notCovering, holedOver,
                      edges,     edgesMoved, edgesSwapped, edges,   edgesSwapped});
}

// A solid picture w x h of one colour.
platform::TRgbImage Block(int w, int h, uint8_t shade) {
    platform::TRgbImage img;
    img.Width = w;
    img.Height = h;
    img.Pixels.assign(static_cast<size_t>(w) * h * 3, shade);
    return img;
}

// Many frames of pictures that mostly stay and partly move, come and go, solid ones of
// many heights over and under see-through ones: recorded, they hold the pixels of
// drawing at once, also where later solid pictures hide earlier ones in part.
TEST(RecordedFrames, HoldThePixelsOfManyChangingFrames) {
    platform::TPictureCollectionItem shades("shades", Shades(), 3, 4, 2, 0xFF00FF);
    platform::TPictureCollectionItem tall("tall", Block(7, 30, 0x40), 0, 0, 1, 0xFF00FF);
    platform::TPictureCollectionItem flat("flat", Block(12, 3, 0x80), 0, 0, 1, 0xFF00FF);
    platform::TPictureCollectionItem square("square", Block(9, 9, 0xC0), 0, 0, 1, 0xFF00FF);
    const platform::TPictureCollectionItem* pictures[] = {&shades, &tall, &flat, &square};
    struct TThing {
        int Picture, Pattern, X, Y, W, H; // W > 0: stretched to W x H
    };
    std::mt19937 random(7);
    auto draw = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<TThing> things;
    for (int i = 0; i < 40; ++i)
        things.push_back(TThing{draw(4), draw(2), draw(80) - 10, draw(60) - 10,
                                draw(4) == 0 ? 2 + draw(14) : 0, 2 + draw(14)});
    for (const int shift : {3, 4, platform::TSurface::DefaultTileShift}) {
        TSurface recorded(70, 50, shift), plain(70, 50);
        recorded.SetRecording(true);
        for (int frame = 0; frame < 60; ++frame) {
            // A few move, one changes its place in the order, now and then one is hidden.
            for (int k = 0; k < 3; ++k) {
                TThing& t = things[static_cast<size_t>(draw(40))];
                t.X += draw(7) - 3;
                t.Y += draw(5) - 2;
            }
            if (draw(3) == 0) std::swap(things[static_cast<size_t>(draw(40))], things.back());
            const size_t hidden = draw(4) == 0 ? static_cast<size_t>(draw(40)) : things.size();
            for (TSurface* s : {&recorded, &plain}) {
                s->Fill(0x0841);
                for (size_t i = 0; i < things.size(); ++i) {
                    const TThing& t = things[i];
                    if (i == hidden) continue;
                    const platform::TPictureCollectionItem& p = *pictures[t.Picture];
                    if (t.W > 0)
                        p.StretchPattern(*s, platform::TRect{t.X, t.Y, t.X + t.W, t.Y + t.H},
                                         t.Pattern % p.PatternCount());
                    else
                        p.Draw(*s, t.X, t.Y, t.Pattern % p.PatternCount());
                }
            }
            ASSERT_EQ(recorded.Hash(), plain.Hash()) << "tiles " << shift << ", frame " << frame;
        }
    }
}

TEST(RecordedFrames, ARepeatedFrameKeepsItsVersionAndAChangedOneMovesIt) {
    std::optional<platform::TPictureCollectionItem> item;
    item.emplace("shades", Shades(), 3, 4, 2, 0xFF00FF);
    TSurface surface(16, 8);
    surface.SetRecording(true);
    auto frame = [&](int x) {
        surface.Fill(0);
        item->Draw(surface, x, 1, 0);
        return surface.Version();
    };
    const uint64_t a = frame(1);
    EXPECT_EQ(frame(1), a);
    const uint64_t b = frame(2);
    EXPECT_NE(b, a);
    EXPECT_NE(frame(1), b);
    // A picture made anew is another picture, even where it reuses the address.
    const uint64_t c = frame(1);
    item.emplace("shades", Shades(), 3, 4, 2, 0xFF00FF);
    EXPECT_NE(frame(1), c);
}

// The game's own frames, repeated and changed, recorded and drawn at once.
class RecordedGameFrames : public testsupport::GameTest {
protected:
    // Menu, high scores and help, with frames that repeat and frames that change; the
    // pixels after every tick.
    std::vector<uint64_t> Play(bool recording) {
        form.reset();
        shell::ResetAllGlobals();
        CreateForm();
        form->MDXDraw.Surface().SetRecording(recording);
        StartUp();
        std::vector<uint64_t> frames;
        auto tick = [&] {
            Tick();
            frames.push_back(form->MDXDraw.Surface().Hash());
        };
        tick();
        tick();
        KeyDown(platform::vk::Down);
        tick();
        tick();
        shell::CloseMainMenu();
        shell::ShowHighScores();
        tick();
        tick();
        shell::CloseHighScores();
        shell::ShowHelp();
        tick();
        shell::NextHelpPage();
        tick();
        tick();
        return frames;
    }
};

TEST_F(RecordedGameFrames, HoldThePixelsOfDrawingAtOnce) {
    WriteDataFiles();
    const std::vector<uint64_t> atOnce = Play(false), recorded = Play(true);
    EXPECT_EQ(recorded, atOnce);
    // The frames do change along the way, so equal lists say something.
    EXPECT_NE(atOnce[1], atOnce[2]);
    EXPECT_NE(atOnce[3], atOnce[4]);
    EXPECT_NE(atOnce[6], atOnce[7]);
}

} // namespace

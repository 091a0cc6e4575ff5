/*
 * Checks the sprite engine's move, draw and free passes, then image sprites, picture lookup,
 * pattern drawing and tiled backgrounds. Sprites register with the engine on construction, and the
 * named ones write to a shared journal when moved or drawn, so comparing the journal with a list
 * of names checks both which sprites were called and in what order. A test that looks at a second
 * pass clears the journal in between. The picture tests compare single surface pixels instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/pictures.h"
#include "platform/sprites.h"

namespace {

using platform::TSprite;
using platform::TSpriteEngine;

// Global, so it outlives a test; the fixture's SetUp empties it before the next one.
std::vector<std::string> Journal;

// Writes its name into the journal when advanced or drawn.
class TNamedSprite : public TSprite {
public:
    TNamedSprite(TSpriteEngine* e, std::string name, int z = 0)
        : TSprite(e), Name(std::move(name)) {
        // A size is needed for drawing: at the default position a 10 by 10 sprite meets the
        // surface.
        Width = Height = 10;
        SetZ(z);
    }
    // The lag is ignored. A sprite asked to spawn creates its child while the engine is still in
    // its move pass, which is the case under test.
    void Advance(int) override {
        Journal.push_back("move " + Name);
        if (SpawnOnMove) {
            // Cleared first, so one request makes one child.
            SpawnOnMove = false;
            Spawned = new TNamedSprite(Engine(), Name + "-child");
        }
    }
    void Render() override { Journal.push_back(Name); }
    std::string Name;
    bool SpawnOnMove = false;
    TNamedSprite* Spawned = nullptr;
};

class SpriteEngine : public ::testing::Test {
protected:
    void SetUp() override {
        Journal.clear();
        engine.SetSurface(&surface);
    }
    // Declared before the engine, so it is destroyed after the engine that holds its address.
    platform::TSurface surface;
    TSpriteEngine engine;
};

TEST_F(SpriteEngine, MovesInCreationOrderWhateverTheZ) {
    new TNamedSprite(&engine, "a", 5);
    new TNamedSprite(&engine, "b", 1);
    new TNamedSprite(&engine, "c", 3);
    engine.MoveAll(1);
    // Ascending Z would have given b, c, a.
    EXPECT_EQ(Journal, (std::vector<std::string>{"move a", "move b", "move c"}));
}

TEST_F(SpriteEngine, SpriteMadeDuringTheMovePassFirstMovesNextTick) {
    auto* a = new TNamedSprite(&engine, "a");
    new TNamedSprite(&engine, "b");
    a->SpawnOnMove = true;
    engine.MoveAll(1);
    // The child was created while a moved, yet this pass does not reach it; the next one moves it
    // last, after b.
    EXPECT_EQ(Journal, (std::vector<std::string>{"move a", "move b"}));
    Journal.clear();
    engine.MoveAll(1);
    EXPECT_EQ(Journal, (std::vector<std::string>{"move a", "move b", "move a-child"}));
}

TEST_F(SpriteEngine, DrawsAscendingZAndTheLastToArriveAtAZUnderneath) {
    new TNamedSprite(&engine, "top", 7);
    new TNamedSprite(&engine, "first6", 6);
    new TNamedSprite(&engine, "second6", 6);
    new TNamedSprite(&engine, "bottom", 2);
    engine.DrawAll();
    EXPECT_EQ(Journal, (std::vector<std::string>{"bottom", "second6", "first6", "top"}));
}

TEST_F(SpriteEngine, MovingToAZCountsAsArrivingThereButSettingTheSameZChangesNothing) {
    auto* a = new TNamedSprite(&engine, "a", 6);
    auto* b = new TNamedSprite(&engine, "b", 6);
    auto* c = new TNamedSprite(&engine, "c", 7);
    engine.DrawAll();
    EXPECT_EQ(Journal, (std::vector<std::string>{"b", "a", "c"}));

    Journal.clear();
    b->SetZ(6); // same value: order kept
    engine.DrawAll();
    EXPECT_EQ(Journal, (std::vector<std::string>{"b", "a", "c"}));

    Journal.clear();
    // Leaving a Z and coming back counts as a new arrival, although the Z ends up where it began.
    a->SetZ(7);
    a->SetZ(6); // a arrived at 6 after b: now a is underneath
    c->SetZ(6); // and c after both
    engine.DrawAll();
    EXPECT_EQ(Journal, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(SpriteEngine, DrawsOnlyVisibleSpritesThatMeetTheSurface) {
    auto* hidden = new TNamedSprite(&engine, "hidden");
    hidden->Visible = false;
    auto* left = new TNamedSprite(&engine, "left");
    left->X = -10; // right edge exactly at 0: off the surface
    auto* edge = new TNamedSprite(&engine, "edge");
    edge->X = -9.5; // one pixel column on the surface
    auto* below = new TNamedSprite(&engine, "below");
    // The default surface is 600 pixels high, so this is the first row below it.
    below->Y = 600;
    engine.DrawAll();
    EXPECT_EQ(Journal, (std::vector<std::string>{"edge"}));
}

TEST_F(SpriteEngine, FreeDeadFreesOnlyTheMarkedAndDestroyingRemovesAtOnce) {
    auto* a = new TNamedSprite(&engine, "a");
    auto* b = new TNamedSprite(&engine, "b");
    new TNamedSprite(&engine, "c");
    b->MarkDead();
    engine.MoveAll(1); // marked sprites still move until the sweep
    EXPECT_EQ(Journal.size(), 3u);
    engine.FreeDead();
    EXPECT_EQ(engine.Count(), 2);
    delete a;
    EXPECT_EQ(engine.Count(), 1);
    Journal.clear();
    engine.DrawAll();
    EXPECT_EQ(Journal, (std::vector<std::string>{"c"}));
}

// The killer moves before its victim and deletes it, so the engine must not go on to call the
// freed sprite.
TEST_F(SpriteEngine, ASpriteDestroyedDuringTheMovePassIsSkipped) {
    struct TKiller : TSprite {
        TKiller(TSpriteEngine* e, TSprite* victim) : TSprite(e), Victim(victim) {}
        void Advance(int) override {
            delete Victim;
            // Cleared so that a further move would delete nothing twice.
            Victim = nullptr;
        }
        TSprite* Victim;
    };
    auto* later = new TNamedSprite(&engine, "later");
    // Created without a victim because the victim has to come after it in creation order.
    auto* killer = new TKiller(&engine, nullptr);
    auto* victim = new TNamedSprite(&engine, "victim");
    killer->Victim = victim;
    engine.MoveAll(1);
    EXPECT_EQ(Journal, (std::vector<std::string>{"move later"}));
    EXPECT_EQ(engine.Count(), 2);
    (void)later;
}

// Many sprites created, moved between Zs and freed in a scripted mix; after each round the draw
// order must be ascending Z and, within a Z, the last to arrive there first, as the test itself
// keeps count of arrivals.
TEST_F(SpriteEngine, DrawOrderFollowsZAndArrivalThroughManyChanges) {
    struct TCase {
        const char* Name;
        // A span of 9 with a step of -37 gives 0, -37 and so on down to -296; a span of 1 gives
        // just 0.
        int ZSpan; // Zs drawn from 0 .. ZSpan - 1, spread by ZStep
        int ZStep;
        int Moves; // SetZ calls per round
        int Frees; // sprites freed per round, by FreeDead or at once
    };
    const TCase cases[] = {
        {"few Zs, few moves", 6, 1, 3, 2},           {"few Zs, many moves", 4, 1, 150, 10},
        {"one Z, moves only", 1, 1, 40, 0},          {"wide Z range", 50, 1000, 20, 5},
        {"negative and positive Zs", 9, -37, 10, 3},
    };
    struct TEntry {
        TNamedSprite* Sprite;
        // Taken from a rising counter, so a larger number means a later arrival at the present Z.
        uint64_t Arrival;
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        engine.Clear();
        // A fixed seed makes a failing round repeat exactly.
        uint32_t seed = 12345;
        auto next = [&seed](uint32_t n) {
            // Unsigned arithmetic wraps at 32 bits by definition. The shift below drops the low
            // bits, which vary least in such a generator; n must not be 0.
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % n;
        };
        uint64_t arrivals = 0;
        std::vector<TEntry> live;
        int names = 0;
        auto zOf = [&] { return static_cast<int>(next(c.ZSpan)) * c.ZStep; };
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(round);
            for (int i = 0; i < 40; ++i)
                live.push_back(
                    {new TNamedSprite(&engine, std::to_string(names++), zOf()), ++arrivals});
            for (int i = 0; i < c.Moves; ++i) {
                TEntry& e = live[next(static_cast<uint32_t>(live.size()))];
                const int z = zOf();
                // Setting the same Z is no arrival, so the test's count must not change either.
                if (z == e.Sprite->Z()) continue;
                e.Sprite->SetZ(z);
                e.Arrival = ++arrivals;
            }
            // Even turns mark the sprite for the sweep and odd turns delete it at once, so both
            // ways of freeing mix in a round.
            for (int i = 0; i < c.Frees && !live.empty(); ++i) {
                const size_t k = next(static_cast<uint32_t>(live.size()));
                if (i % 2)
                    delete live[k].Sprite;
                else
                    live[k].Sprite->MarkDead();
                // Erasing in place, not swapping with the last entry, keeps live in creation
                // order, which is compared below.
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
            }
            engine.FreeDead();
            // Marked sprites left live at once but stay in the engine until FreeDead, so the
            // counts agree only after it. With 2 frees a round the first leaves 38.
            ASSERT_EQ(engine.Count(), static_cast<int>(live.size()));
            // Held and moved in creation order still.
            std::vector<std::string> expected;
            // The cast holds because the engine was cleared and has been given nothing but named
            // sprites since.
            for (int i = 0; i < engine.Count(); ++i)
                expected.push_back(static_cast<TNamedSprite*>(engine.Item(i))->Name);
            std::vector<std::string> created;
            for (const TEntry& e : live) created.push_back(e.Sprite->Name);
            EXPECT_EQ(expected, created);

            // Sorts a copy, since live must stay in creation order for the next round.
            std::vector<TEntry> order = live;
            std::sort(order.begin(), order.end(), [](const TEntry& a, const TEntry& b) {
                if (a.Sprite->Z() != b.Sprite->Z()) return a.Sprite->Z() < b.Sprite->Z();
                // Arrival numbers are unique, so no two entries tie and an unstable sort still
                // gives one fixed order.
                return a.Arrival > b.Arrival;
            });
            expected.clear();
            for (const TEntry& e : order) expected.push_back(e.Sprite->Name);
            Journal.clear();
            engine.DrawAll();
            EXPECT_EQ(Journal, expected);
        }
    }
}

TEST_F(SpriteEngine, ASpriteFreedByAnotherOnesDestructorInTheSweepIsGoneToo) {
    struct TOwner : TNamedSprite {
        TOwner(TSpriteEngine* e, TSprite* owned) : TNamedSprite(e, "owner"), Owned(owned) {}
        // Runs inside the engine's sweep and removes a second, unmarked sprite that stands earlier
        // in the list. Nothing else may delete that sprite.
        ~TOwner() override { delete Owned; }
        TSprite* Owned;
    };
    new TNamedSprite(&engine, "a");
    auto* owned = new TNamedSprite(&engine, "owned");
    new TNamedSprite(&engine, "b");
    auto* owner = new TOwner(&engine, owned);
    new TNamedSprite(&engine, "c");
    owner->MarkDead();
    engine.FreeDead();
    // Five were made; the owner and the sprite it owned are gone.
    ASSERT_EQ(engine.Count(), 3);
    engine.MoveAll(1);
    EXPECT_EQ(Journal, (std::vector<std::string>{"move a", "move b", "move c"}));
    // The holes are gone: a sprite destroyed now is found where it is.
    delete engine.Item(1);
    // Item 1 was b, which leaves a and c.
    ASSERT_EQ(engine.Count(), 2);
    Journal.clear();
    engine.DrawAll();
    EXPECT_EQ(Journal, (std::vector<std::string>{"c", "a"}));
}

// A plain grey picture, three bytes to a pixel and no padding between rows. The cast comes first
// so that the product is worked out in size_t.
platform::TRgbImage Strip(int w, int h) {
    platform::TRgbImage img;
    img.Width = w;
    img.Height = h;
    img.Pixels.assign(static_cast<size_t>(w) * h * 3, 0x40);
    return img;
}

struct TAnimationCase {
    double frame, speed;
    int count;
    bool loop;
    int moves;
    double expectFrame, expectSpeed;
};

// Lets the test library print a failing case in readable form.
std::ostream& operator<<(std::ostream& out, const TAnimationCase& c) {
    return out << "frame " << c.frame << " speed " << c.speed << " of " << c.count
               << (c.loop ? " looped" : "") << " moves " << c.moves;
}

class ImageSpriteAnimation : public ::testing::TestWithParam<TAnimationCase> {};

TEST_P(ImageSpriteAnimation, StepsWrapsOrStops) {
    const TAnimationCase c = GetParam();
    // Declared before the sprite, so the sprite is destroyed while its engine still exists.
    TSpriteEngine engine;
    platform::TImageSprite s(&engine);
    s.Frame = c.frame;
    s.FrameSpeed = c.speed;
    s.FrameCount = c.count;
    s.LoopFrames = c.loop;
    // Adds speed times moves to the frame. From 3.5 at 0.75 with 4 frames it reaches 4.25: looping
    // takes off 4 and leaves 0.25, otherwise it stays on frame 3 with speed 0.
    s.Advance(c.moves);
    EXPECT_DOUBLE_EQ(s.Frame, c.expectFrame);
    EXPECT_DOUBLE_EQ(s.FrameSpeed, c.expectSpeed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageSpriteAnimation,
    ::testing::Values(TAnimationCase{0, 0.25, 4, true, 1, 0.25, 0.25},
                      TAnimationCase{0, 0.25, 4, true, 3, 0.75, 0.25},   // lag counts
                      TAnimationCase{3.5, 0.75, 4, true, 1, 0.25, 0.75}, // wraps
                      TAnimationCase{3.5, 0.75, 4, false, 1, 3, 0},      // stops on last
                      TAnimationCase{1, 0.5, 0, true, 1, 1, 0.5}));      // no frames

TEST(Pictures, LookupIgnoresCaseAndMissingNamesRaiseTheFixedTexts) {
    platform::TPictureCollection pictures;
    pictures.Add(std::make_unique<platform::TPictureCollectionItem>("BombPointer", Strip(10, 10), 0,
                                                                    0, 1, 0xFF00FF));
    // Comparing addresses shows that both spellings reach the same item and not a copy.
    EXPECT_EQ(&pictures.FindImage("bombpointer"), &pictures.FindImage("BOMBPOINTER"));
    try {
        // A stored name merely starts with this one, so a partial match must not count.
        pictures.FindImage("Bomb");
        FAIL() << "no error";
    } catch (const platform::EError& e) {
        EXPECT_STREQ(e.what(), "Image 'Bomb' not found");
    }
}

TEST(Pictures, PatternsLieInAGridAndAPatternOutsideDrawsNothing) {
    // 3 x 2 grid of 4x4 patterns, each a different shade, with a transparent corner.
    platform::TRgbImage img = Strip(12, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            uint8_t* px = &img.Pixels[(static_cast<size_t>(y) * 12 + x) * 3];
            // Patterns are numbered along the rows: pixel (5, 4) gives 1 * 3 + 1 = 4, whose red is
            // 160.
            const int pattern = (y / 4) * 3 + x / 4;
            px[0] = static_cast<uint8_t>(pattern * 40);
            px[1] = px[2] = 0;
            // Magenta is the key colour handed to the item below, so this corner stays undrawn.
            if (x % 4 == 0 && y % 4 == 0) {
                px[0] = 0xFF;
                px[2] = 0xFF;
            }
        }
    // The grid has room for six patterns but the count says five, so pattern 5 has pixels and must
    // still draw nothing.
    platform::TPictureCollectionItem item("grid", img, 4, 4, 5, 0xFF00FF);
    EXPECT_EQ(item.PatternCount(), 5);
    platform::TSurface surface(20, 20);
    surface.Fill(0x1234);
    item.Draw(surface, 2, 3, 4); // second row, middle
    EXPECT_EQ(surface.Pixel(3, 4), platform::Rgb565(160, 0, 0));
    EXPECT_EQ(surface.Pixel(2, 3), 0x1234); // colour key left the corner alone
    // The pattern covers columns 2 to 5, so column 6 is the first beyond it.
    EXPECT_EQ(surface.Pixel(6, 4), 0x1234);
    const uint64_t before = surface.Hash();
    item.Draw(surface, 0, 0, 5);
    item.Draw(surface, 0, 0, -1);
    EXPECT_EQ(surface.Hash(), before);
    // Clipped at the surface's edges: only the part inside lands, at the right place.
    surface.Fill(0x1234);
    // Surface pixel (0, 0) now shows the pattern's pixel (3, 2); the pattern ends at column 0 and
    // row 1.
    item.Draw(surface, -3, -2, 4);
    EXPECT_EQ(surface.Pixel(0, 0), platform::Rgb565(160, 0, 0));
    EXPECT_EQ(surface.Pixel(1, 2), 0x1234); // past the pattern: its neighbour is not drawn
    item.Draw(surface, 18, 17, 4);
    EXPECT_EQ(surface.Pixel(18, 17), 0x1234); // its keyed corner
    EXPECT_EQ(surface.Pixel(19, 19), platform::Rgb565(160, 0, 0));
    surface.Fill(0x1234);
    // Doubled in size, so target pixel (7, 7) samples (3, 3), and (1, 1) samples the keyed corner
    // (0, 0).
    item.StretchPattern(surface, platform::TRect{0, 0, 8, 8}, 1);
    EXPECT_EQ(surface.Pixel(7, 7), platform::Rgb565(40, 0, 0));
    EXPECT_EQ(surface.Pixel(1, 1), 0x1234); // the key's pixel, doubled
}

TEST(Pictures, BackgroundTilesItsFrameOverTheWholeSurface) {
    platform::TRgbImage img = Strip(30, 20);
    img.Pixels[0] = 0xFF; // one marked pixel at each tile's corner
    // A pattern size of 0 stands for the whole picture, here one tile of 30 by 20.
    platform::TPictureCollectionItem item("tile", img, 0, 0, 1, 0xFF00FF);
    platform::TSurface surface;
    TSpriteEngine engine;
    engine.SetSurface(&surface);
    platform::TBackgroundSprite bg(&engine);
    bg.Image = &item;
    // The map is a single cell, so covering the surface depends on Tile.
    bg.SetMapSize(1, 1);
    bg.Tile = true;
    engine.DrawAll();
    const uint16_t mark = platform::Rgb565(0xFF, 0x40, 0x40),
                   plain = platform::Rgb565(0x40, 0x40, 0x40);
    EXPECT_EQ(surface.Pixel(0, 0), mark);
    // Tile corners lie at multiples of 30 and 20: 780 is 26 * 30 and 580 is 29 * 20. The last
    // column of tiles is cut off at 800.
    EXPECT_EQ(surface.Pixel(780, 580), mark);
    EXPECT_EQ(surface.Pixel(799, 599), plain);
    EXPECT_EQ(surface.Pixel(31, 0), plain);
}

} // namespace

/*
 * Checks the scenery sprites, which are platforms, clouds and walls: what they are built with, how
 * they move at each step, and when they turn round or give up their slot. The fixture fixes the
 * tick length so that positions can be compared exactly. Most cases place one sprite near a bound,
 * advance it a step at a time and read its position, speed and used flag. Platforms that move also
 * carry two flames, which must follow them and die with them.
 */
#include <gtest/gtest.h>

#include "services/input_flags.h"
#include "world/cloud.h"
#include "world/fire.h"
#include "world/platform_sprite.h"
#include "world/pools.h"
#include "world/wall.h"
#include "world/world_sprites.h"

namespace {

using world::Clouds;
using world::CloudUsed;
using world::Platforms;
using world::PlatformUsed;

class Scenery : public worldtest::WorldSprites {
protected:
    // The base SetUp runs first, so the picture and the divisor are put on top of what it
    // prepares. Platform100 is 100 pixels wide and 19 high, a round width for the bound
    // calculations.
    void SetUp() override {
        WorldSprites::SetUp();
        AddPicture("Platform100", 100, 19, 1);
        // 50 ms ticks keep the steps exact: 50 pixels a second is 2.5 pixels a tick.
        shell::SpeedDivisor = 20;
    }
    // Y is always 169. The result is whatever is in slot 1, so the new platform is returned only
    // if the pool was empty before the call; loops clear the level first for that reason.
    world::TPlatform* AddPlatform(uint8_t kind, double x, double minX, double maxX, double speed,
                                  const char* name = "Platform2") {
        world::AddPlatform(name, kind, x, 169, minX, maxX, speed);
        return Platforms[1];
    }
};

TEST_F(Scenery, APlatformIsOnePatternOfItsPictureAtZ4) {
    world::TPlatform* p = AddPlatform(world::pkStill, 40.7, 0, 0, 0, "Platform1");
    const auto& picture = form->MDXImageList.FindImage("Platform1");
    EXPECT_EQ(p->Width, picture.PatternWidth());
    EXPECT_EQ(p->Height, picture.PatternHeight());
    // The fraction is kept in the position; it is cut off only when the sprite is drawn.
    EXPECT_EQ(p->X, 40.7);
    EXPECT_EQ(p->Y, 169);
    EXPECT_EQ(p->Z(), 4);
    EXPECT_EQ(p->Slot, 1);
    EXPECT_EQ(p->FrameSpeed, 0);
}

// The given bounds 100 and 500 and speed 50 must be replaced by 0, 800 and 0, so a step leaves X
// at 300.
TEST_F(Scenery, AStillPlatformIgnoresItsSpeedAndBounds) {
    for (uint8_t kind : {uint8_t{1}, uint8_t{2}, uint8_t{7}}) {
        world::ClearLevelObjects();
        world::TPlatform* p = AddPlatform(kind, 300, 100, 500, 50);
        EXPECT_EQ(p->Kind, kind);
        EXPECT_EQ(p->Speed, 0);
        EXPECT_EQ(p->MinX, 0);
        EXPECT_EQ(p->MaxX, 800);
        EXPECT_FALSE(p->HasEngines);
        EXPECT_EQ(p->Engines[1], nullptr);
        p->Advance(1);
        EXPECT_EQ(p->X, 300);
    }
    // Three platforms were made and the first two were marked dead by the clearing. Once those are
    // freed only the last remains; any flame made for it would be counted too.
    form->MDXSpriteEngine.FreeDead();
    EXPECT_EQ(SpriteCount(), 1); // no flames were made
}

TEST_F(Scenery, MovingPlatformsCarryTwoEngineFlames) {
    for (uint8_t kind : {world::pkPatrolling, world::pkDrifting}) {
        world::ClearLevelObjects();
        world::TPlatform* p = AddPlatform(kind, 10.75, 0, 800, 50);
        ASSERT_TRUE(p->HasEngines);
        EXPECT_EQ(p->Speed, 50);
        for (int i : {1, 2}) {
            world::TFire* e = p->Engines[i];
            ASSERT_NE(e, nullptr);
            // Compares addresses: the flame must use the very image in the list, not an equal one.
            EXPECT_EQ(e->Image, &form->MDXImageList.FindImage("EngineFire"));
            EXPECT_EQ(e->Z(), 4);
            EXPECT_EQ(e->Y, 200); // Floor(169 + 31)
            EXPECT_FALSE(e->OneShot);
            EXPECT_DOUBLE_EQ(e->FrameSpeed, world::PatternsPerSecond(10));
        }
        // The flames start at whole pixels: 10.75 gives 10, and 10.75 + 152 = 162.75 gives 162.
        // The first step replaces this with the platform's exact position, 10.75 + 2.5 = 13.25.
        EXPECT_EQ(p->Engines[1]->X, 10);
        EXPECT_EQ(p->Engines[2]->X, 162);
        // Moved with the platform, exactly.
        p->Advance(1);
        EXPECT_EQ(p->X, 13.25);
        EXPECT_EQ(p->Engines[1]->X, p->X);
        EXPECT_EQ(p->Engines[2]->X, p->X + 152);
        EXPECT_EQ(p->Engines[1]->Y, 200);
        EXPECT_EQ(p->Y, 169);
    }
}

// The stored MaxX is the right bound less the width, 532 - 100 = 432, so that X alone can be
// compared.
TEST_F(Scenery, APatrollingPlatformTurnsWithItsRightEdgeAtTheBound) {
    // 100 wide between 0 and 532: X turns above 432 and below 0.
    world::TPlatform* p = AddPlatform(world::pkPatrolling, 427, 0, 532, 100, "Platform100");
    EXPECT_EQ(p->MinX, 0);
    EXPECT_EQ(p->MaxX, 432);
    p->Advance(1); // 5 pixels a tick: exactly on the bound keeps going
    EXPECT_EQ(p->X, 432);
    EXPECT_EQ(p->Speed, 100);
    p->Advance(1); // beyond: turns, the overshoot stays
    EXPECT_EQ(p->X, 437);
    EXPECT_EQ(p->Speed, -100);
    p->Advance(1);
    EXPECT_EQ(p->X, 432);
    EXPECT_EQ(p->Speed, -100);
    // Moved by hand to one step from the left bound. X = 0 is still inside, and only -5 turns the
    // platform.
    p->X = 5;
    p->Advance(1);
    EXPECT_EQ(p->X, 0);
    EXPECT_EQ(p->Speed, -100);
    p->Advance(1);
    EXPECT_EQ(p->X, -5);
    EXPECT_EQ(p->Speed, 100);
}

// The turn depends on the position alone, not on the direction of travel. 440 steps to 445 and
// turns, then steps back to 440, which is still above 432, and turns again.
TEST_F(Scenery, APatrollingPlatformStillBeyondItsBoundTurnsAgain) {
    world::TPlatform* p = AddPlatform(world::pkPatrolling, 440, 0, 532, 100, "Platform100");
    p->Advance(1);
    EXPECT_EQ(p->Speed, -100);
    p->Advance(1); // back to 440, still beyond 432
    EXPECT_EQ(p->X, 440);
    EXPECT_EQ(p->Speed, 100);
}

struct TDriftCase {
    const char* Name;
    double Speed; // pixels per second
};

// The sign of the speed picks the edge, so the same two tests cover both directions.
class Drifting : public Scenery, public ::testing::WithParamInterface<TDriftCase> {};

TEST_P(Drifting, APlatformStaysOnTheEdgeAndGoesBeyondIt) {
    const TDriftCase& c = GetParam();
    world::TPlatform* p = AddPlatform(world::pkDrifting, 0, 0, 0, c.Speed);
    // On the right the edge is the screen width; on the left it is minus the sprite's width, where
    // its last column has just left the screen.
    const double edge = c.Speed > 0 ? 800 : -p->Width;
    // Starts one step short of the edge. Rightwards that is 797.5, then 800 exactly, which is
    // still kept, then 802.5, which frees the slot. Steps of 2.5 have exact doubles, so EXPECT_EQ
    // is enough.
    p->X = edge - c.Speed / 20;
    p->Advance(1);
    EXPECT_EQ(p->X, edge);
    EXPECT_TRUE(PlatformUsed[1]);
    EXPECT_FALSE(p->Deaded());
    p->Advance(1);
    EXPECT_FALSE(PlatformUsed[1]);
    // The sprites can still be read here because being dead does not free them.
    EXPECT_TRUE(p->Deaded());
    // The flames followed in that same step and died with it.
    for (int i : {1, 2}) EXPECT_TRUE(p->Engines[i]->Deaded());
    EXPECT_EQ(p->Engines[1]->X, p->X);
    EXPECT_EQ(p->Engines[2]->X, p->X + 152);
}

// The same edges and steps as for a platform, applied to a cloud, which has no flames to check.
TEST_P(Drifting, ACloudStaysOnTheEdgeAndGoesBeyondIt) {
    const TDriftCase& c = GetParam();
    world::AddCloud("Cloud", 0, 111, c.Speed);
    world::TCloud* cl = Clouds[1];
    const double edge = c.Speed > 0 ? 800 : -cl->Width;
    cl->X = edge - c.Speed / 20;
    cl->Advance(1);
    EXPECT_EQ(cl->X, edge);
    EXPECT_TRUE(CloudUsed[1]);
    cl->Advance(1);
    EXPECT_FALSE(CloudUsed[1]);
    EXPECT_TRUE(cl->Deaded());
}

INSTANTIATE_TEST_SUITE_P(Edges, Drifting,
                         ::testing::Values(TDriftCase{"Rightwards", 50},
                                           TDriftCase{"Leftwards", -50}),
                         [](const auto& p) { return std::string(p.param.Name); });

// A speed of 0 must not count as having drifted out, however many ticks the engine runs.
TEST_F(Scenery, StillDriftersKeepTheirSlots) {
    world::TPlatform* p = AddPlatform(world::pkDrifting, 300, 0, 0, 0);
    world::AddCloud("Cloud", 300, 111, 0);
    for (int tick = 0; tick < 1000; ++tick) form->MDXSpriteEngine.MoveAll(1);
    EXPECT_EQ(p->X, 300);
    EXPECT_EQ(Clouds[1]->X, 300);
    EXPECT_TRUE(PlatformUsed[1]);
    EXPECT_TRUE(CloudUsed[1]);
}

TEST_F(Scenery, ACloudDriftsAtZ3) {
    world::AddCloud("Cloud", -191, 111, 60);
    world::TCloud* c = Clouds[1];
    EXPECT_EQ(c->Slot, 1);
    EXPECT_EQ(c->Z(), 3);
    EXPECT_EQ(c->Width, form->MDXImageList.FindImage("Cloud").PatternWidth());
    EXPECT_EQ(c->Height, form->MDXImageList.FindImage("Cloud").PatternHeight());
    EXPECT_EQ(c->Y, 111);
    c->Advance(1);
    // 60 pixels a second is 3 a tick, so -191 becomes -188.
    EXPECT_EQ(c->X, -188);
}

TEST_F(Scenery, AWallStandsStillAtZ3) {
    world::AddWall("Wall", 160, 461);
    world::AddWall("Wall", 240, 461);
    // The second wall is examined, so its slot and X can't be right merely by matching the first.
    world::TWall* w = world::Walls[2];
    EXPECT_EQ(w->Slot, 2);
    EXPECT_EQ(w->Z(), 3);
    EXPECT_EQ(w->Width, form->MDXImageList.FindImage("Wall").PatternWidth());
    EXPECT_EQ(w->Height, form->MDXImageList.FindImage("Wall").PatternHeight());
    form->MDXSpriteEngine.MoveAll(5);
    EXPECT_EQ(w->X, 240);
    EXPECT_EQ(w->Y, 461);
}

// Position 10.9, 30.9 must draw from column 10 and row 30; rounding would start at 11 and 31. With
// 100 by 19 pixels the last ones are column 109 and row 48, and the pixels just outside stay 0.
TEST_F(Scenery, ScenerySpritesDrawUnscaledAtTruncatedPositions) {
    // Calls the world's function directly, because the fixture's helper of the same name fixes Y
    // at 169.
    world::AddPlatform("Platform100", world::pkStill, 10.9, 30.9, 0, 0, 0);
    Draw();
    EXPECT_EQ(Pixel(9, 35), 0);
    EXPECT_EQ(Pixel(10, 30), PatternColour(0));
    EXPECT_EQ(Pixel(109, 48), PatternColour(0));
    EXPECT_EQ(Pixel(110, 35), 0);
    EXPECT_EQ(Pixel(50, 49), 0);
}

} // namespace

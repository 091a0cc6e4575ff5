// The player's movement and controls, tick by tick with the game's timing: a tick is 30 ms and
// SpeedDivisor 1000/30, so a speed of v moves v * 0.03 pixels a tick and gravity adds 12 to the
// speed every tick.
#include <algorithm>
#include <vector>

#include "platform/surface.h"

#include "services/input_flags.h"
#include "world/bullet.h"
#include "world/fire.h"
#include "world/game_state.h"
#include "world/platform_sprite.h"
#include "world/player_fixture.h"
#include "world/pools.h"
#include "world/wall.h"

namespace {

using namespace world;
using shell::isFire;
using shell::isLeft;
using shell::isRight;
using shell::isUp;
using testsupport::PlayerTest;

constexpr double Eps = 1e-6;

TEST_F(PlayerTest, StartsAppearingAtItsPlaceWithTheGameSizes) {
    EXPECT_EQ(P().X, 500);
    EXPECT_EQ(P().Y, 100);
    EXPECT_EQ(P().Z(), 5);
    EXPECT_EQ(P().State, psAppearing);
    EXPECT_EQ(P().StateTimer, 800);
    EXPECT_EQ(P().Energy, 5);
    // 90 x 85 patterns at 0.8.
    EXPECT_EQ(P().Width, 72);
    EXPECT_EQ(P().Height, 68);
    EXPECT_EQ(P().Image->Name(), "PlayerLeft");
    EXPECT_EQ(P().JumpFlame->X, 512);
    EXPECT_EQ(P().JumpFlame->Y, 168);
    EXPECT_FALSE(P().JumpFlame->Visible);
    EXPECT_EQ(P().ItemBox.Left, 14);
    EXPECT_EQ(P().ItemBox.Width, 35);
    EXPECT_EQ(P().BodyBox.Left, 25);
    EXPECT_EQ(P().BodyBox.Width, 22);
}

TEST_F(PlayerTest, FallsFromTheStartOntoTheGroundLine) {
    Steps(60);
    EXPECT_EQ(P().Y, GroundY);
    EXPECT_FALSE(P().InAir);
    EXPECT_EQ(P().VY, 0);
}

// Tapped jump from the ground line: Up held in tick 1 (the jump), let go in tick 2. In tick n the
// player moves (-380 + 12 (n - 1)) * 0.03 = -11.4 + 0.36 (n - 1), so after n ticks he is
// 11.4 n - 0.18 n (n - 1) above the ground line. The moves turn downward from tick 33, so the peak
// is after tick 32: 364.8 - 178.56 = 186.24 pixels up, at Y 330.76. After 64 ticks he is still
// 3.84 above the line; tick 65 would take him 7.8 below it, so he lands in tick 65.
// Held jump: the same for 10 ticks (419.2 after tick 10, 97.8 up), then the high jump in tick 11
// restarts at -380: after m more ticks he is 97.8 + 11.4 m - 0.18 m (m - 1) up, highest at m = 32:
// 97.8 + 186.24 = 284.04 up (Y 232.96) after tick 42. At m = 71 he is 12.6 up, at m = 72 he would
// be 1.56 below: he lands in tick 82, and Up still held jumps again in tick 83.
struct TJumpTrace {
    std::vector<double> X, Y;
    int Landed = 0;
};

class PlayerJumpTest : public PlayerTest {
protected:
    TJumpTrace Jump(int releaseTick) {
        StandAt(300);
        TJumpTrace t;
        for (int tick = 1; tick <= 100 && t.Landed == 0; ++tick) {
            Hold(isUp, tick < releaseTick);
            Step();
            t.X.push_back(P().X);
            t.Y.push_back(P().Y);
            if (!P().InAir) t.Landed = tick;
        }
        return t;
    }
};

TEST_F(PlayerJumpTest, TappedJumpPeaksAt186AndLandsInTick65) {
    const TJumpTrace t = Jump(2);
    EXPECT_NEAR(t.Y[0], GroundY - 11.4, Eps);
    EXPECT_NEAR(t.Y[1], GroundY - 11.4 - 11.04, Eps);
    double top = GroundY;
    int topTick = 0;
    for (size_t i = 0; i < t.Y.size(); ++i)
        if (t.Y[i] < top) top = t.Y[i], topTick = static_cast<int>(i) + 1;
    EXPECT_NEAR(GroundY - top, 186.24, Eps);
    EXPECT_EQ(topTick, 32);
    EXPECT_NEAR(t.Y[63], GroundY - 3.84, Eps);
    EXPECT_EQ(t.Landed, 65);
    EXPECT_EQ(t.Y[64], GroundY);
    for (double x : t.X) EXPECT_EQ(x, 300);
    EXPECT_EQ(P().JumpPhase, 2);
}

TEST_F(PlayerJumpTest, HeldJumpMakesTheHighJumpTenTicksLaterAndJumpsAgainOnLanding) {
    const TJumpTrace t = Jump(1000);
    EXPECT_NEAR(t.Y[9], GroundY - 97.8, Eps);
    EXPECT_NEAR(t.Y[10], GroundY - 97.8 - 11.4, Eps);
    double top = GroundY;
    int topTick = 0;
    for (size_t i = 0; i < t.Y.size(); ++i)
        if (t.Y[i] < top) top = t.Y[i], topTick = static_cast<int>(i) + 1;
    EXPECT_NEAR(GroundY - top, 284.04, Eps);
    EXPECT_EQ(topTick, 42);
    EXPECT_NEAR(t.Y[80], GroundY - 12.6, Eps);
    EXPECT_EQ(t.Landed, 82);
    EXPECT_EQ(P().JumpPhase, 2);
    Step();
    EXPECT_TRUE(P().InAir);
    EXPECT_EQ(P().JumpPhase, 1);
    EXPECT_EQ(P().JumpHoldTimer, 300);
    EXPECT_NEAR(P().Y, GroundY - 11.4, Eps);
}

TEST_F(PlayerJumpTest, HighJumpComesOnlyWhileUpStaysHeld) {
    // Let go in tick 10, one tick before the hold time is used up: no second push.
    const TJumpTrace t = Jump(11);
    double top = GroundY;
    for (double y : t.Y) top = std::min(top, y);
    EXPECT_NEAR(GroundY - top, 186.24, Eps);
    EXPECT_EQ(t.Landed, 65);
}

TEST_F(PlayerTest, JumpFlameShowsUpToTheTickItsTimerRunsOut) {
    StandAt(300);
    Hold(isUp);
    Step();
    Release(isUp);
    // 100 ms: 70, 40, 10, -20 after ticks 1 to 4.
    const std::vector<int32_t> timers = {70, 40, 10, -20};
    for (size_t i = 0; i < timers.size(); ++i) {
        if (i > 0) Step();
        EXPECT_TRUE(P().JumpFlame->Visible) << i;
        EXPECT_EQ(P().JumpFlameTimer, timers[i]);
    }
    Step();
    EXPECT_FALSE(P().JumpFlame->Visible);
    EXPECT_EQ(P().JumpFlame->Image->Name(), "PlayerJump");
    // Under the feet, facing left.
    EXPECT_NEAR(P().JumpFlame->X, P().X + 12, Eps);
    EXPECT_NEAR(P().JumpFlame->Y, P().Y + 68, Eps);
}

TEST_F(PlayerTest, NewPressWhileRisingStopsTheRise) {
    StandAt(300);
    Hold(isUp);
    Step(); // the jump
    Release(isUp);
    Step(); // Up let go: a tap
    Step(); // seen released again: a new press counts
    Hold(isUp);
    Step();
    const double y = P().Y;
    EXPECT_LT(P().VY, 0);
    Release(isUp);
    Step(); // the second tap
    EXPECT_NEAR(P().Y, y, Eps);
    EXPECT_NEAR(P().VY, 12, Eps);
    EXPECT_TRUE(P().InAir);
}

TEST_F(PlayerTest, PressWhileFallingQuartersTheFallEvenWithoutAJump) {
    AddWall("Wall", 400, 461);
    // Standing at the wall's right end, then walking off it.
    StandAt(455);
    P().Y = 461 - 68;
    P().WallIndex = 1;
    Hold(isRight);
    Step();
    Release(isRight);
    EXPECT_TRUE(P().InAir);
    Steps(5);
    Hold(isUp);
    Step();
    const double falling = P().VY;
    EXPECT_NEAR(falling, 12 * 7, Eps);
    Release(isUp);
    Step();
    EXPECT_NEAR(P().VY, falling / 4 + 12, Eps);
    EXPECT_EQ(P().JumpPhase, 0);
    EXPECT_TRUE(P().JumpFlame->Visible);
    EXPECT_EQ(P().JumpFlame->Image->Name(), "PlayerHighJump");
    EXPECT_EQ(P().JumpFlameTimer, 40);
}

TEST_F(PlayerTest, FlapRules) {
    struct TCase {
        double VY, After;
    };
    for (const TCase& c : {TCase{100, 25}, TCase{-100, 0}, TCase{0, 0}}) {
        P().VY = c.VY;
        P().JumpFlame->Visible = false;
        P().Flap();
        EXPECT_EQ(P().VY, c.After) << c.VY;
        EXPECT_EQ(P().JumpFlame->Visible, c.VY > 0) << c.VY;
    }
}

TEST_F(PlayerTest, EngineHoldsTheRiseAtMinus150AndNeverJumps) {
    StandAt(300);
    P().GiveBonus(bkEngine);
    Hold(isUp);
    for (int i = 1; i <= 5; ++i) {
        Step();
        EXPECT_NEAR(P().Y, GroundY - 4.5 * i, Eps);
        EXPECT_NEAR(P().VY, -150 + 12, Eps);
        EXPECT_TRUE(P().EngineFlame->Visible);
    }
    EXPECT_EQ(P().JumpPhase, 0);
    EXPECT_FALSE(P().JumpFlame->Visible);
    EXPECT_EQ(P().Image->Name(), "PlayerLeftEngine");
    // Facing left, the flame hangs at X + 47.2.
    EXPECT_NEAR(P().EngineFlame->X, P().X + 47.2, Eps);
    EXPECT_NEAR(P().EngineFlame->Y, P().Y + 42.4, Eps);
    Release(isUp);
    // Rising slower each tick; the flame goes out in the first tick that starts falling.
    Steps(12);
    EXPECT_TRUE(P().EngineFlame->Visible);
    Step();
    EXPECT_GT(P().VY, 0);
    EXPECT_FALSE(P().EngineFlame->Visible);
}

TEST_F(PlayerTest, EngineLiftsOffAPlatform) {
    AddPlatform("Platform1", pkStill, 300, 417, 0, 800, 0);
    StandAt(330);
    P().Y = 417 - 68;
    P().PlatformIndex = 1;
    P().GiveBonus(bkEngine);
    Hold(isUp);
    Step();
    EXPECT_EQ(P().PlatformIndex, 0);
    EXPECT_TRUE(P().InAir);
    EXPECT_NEAR(P().Y, 417 - 68 - 4.5, Eps);
}

TEST_F(PlayerTest, CeilingStopsTheTopAtZero) {
    StandAt(300);
    P().GiveBonus(bkEngine);
    P().Y = 3;
    P().InAir = true;
    Hold(isUp);
    Step();
    EXPECT_EQ(P().Y, 0);
    EXPECT_NEAR(P().VY, 12, Eps);
    Step();
    EXPECT_EQ(P().Y, 0);
}

TEST_F(PlayerTest, WalkingKeys) {
    struct TCase {
        bool Left, Right;
        double WalkVX;
        int Facing;
    };
    const TCase cases[] = {
        {true, false, -150, -1}, {false, true, 150, 1}, {true, true, 150, 1}, {false, false, 0, 1}};
    StandAt(300);
    for (const TCase& c : cases) {
        Hold(isLeft, c.Left);
        Hold(isRight, c.Right);
        const double x = P().X;
        Step();
        EXPECT_EQ(P().WalkVX, c.WalkVX) << c.Left << c.Right;
        EXPECT_EQ(P().Facing, c.Facing) << c.Left << c.Right;
        EXPECT_NEAR(P().X - x, c.WalkVX * 0.03, Eps);
    }
}

TEST_F(PlayerTest, WalkingAnimatesOnlyOnTheGround) {
    StandAt(300);
    Step();
    EXPECT_EQ(P().FrameSpeed, 0);
    Hold(isRight);
    Step();
    Step();
    EXPECT_NEAR(P().FrameSpeed, 0.45, Eps);
    EXPECT_EQ(P().Image->Name(), "PlayerRight");
    EXPECT_GT(P().Frame, 0);
    Hold(isUp);
    Step();
    Step();
    const double frame = P().Frame;
    Step();
    EXPECT_EQ(P().FrameSpeed, 0);
    EXPECT_EQ(P().Frame, frame);
}

TEST_F(PlayerTest, EdgeClampsKeepTheBodyInTheField) {
    StandAt(745);
    Hold(isRight);
    Steps(3);
    EXPECT_EQ(P().X, 753);
    Release(isRight);
    StandAt(-20);
    Hold(isLeft);
    Steps(2);
    EXPECT_EQ(P().X, -25);
}

TEST_F(PlayerTest, StandsStillOnAPatrollingPlatformAndWalksOnIt) {
    // Player first, as in the game: he moves before the platforms in each tick.
    AddPlatform("Platform2", pkPatrolling, 300, 400, 0, 800, 60);
    TPlatform* p = Platforms[1];
    StandAt(350);
    P().Y = 400 - 68;
    P().PlatformIndex = 1;
    Steps(10);
    EXPECT_NEAR(P().X, 350 + 18, Eps);
    EXPECT_NEAR(p->X, 300 + 18, Eps);
    EXPECT_EQ(P().Y, 400 - 68);
    EXPECT_EQ(P().PlatformIndex, 1);
    EXPECT_NEAR(P().VX, 60, Eps);
    Hold(isRight);
    Steps(10);
    EXPECT_NEAR(P().X - p->X, 50 + 45, Eps);
    EXPECT_NEAR(P().VX, 210, Eps);
    EXPECT_FALSE(P().InAir);
}

TEST_F(PlayerTest, DriftingPlatformLeavingTheFieldDropsThePlayer) {
    AddPlatform("Platform2", pkDrifting, 700, 300, 0, 800, 100);
    StandAt(720);
    P().Y = 300 - 68;
    P().PlatformIndex = 1;
    int removed = 0;
    for (int tick = 1; tick <= 60 && removed == 0; ++tick) {
        Step();
        ASSERT_FALSE(P().InAir) << tick;
        if (!PlatformUsed[1]) removed = tick;
    }
    ASSERT_GT(removed, 0);
    EXPECT_EQ(P().PlatformIndex, 0);
    EXPECT_EQ(P().X, 753);
    Step();
    EXPECT_EQ(P().VX, 0);
    EXPECT_TRUE(P().InAir);
}

TEST_F(PlayerTest, JumpsUpThroughAPlatformAndLandsOnItFromAbove) {
    AddPlatform("Platform1", pkStill, 300, 417, 0, 800, 0);
    StandAt(330);
    Hold(isUp);
    Step();
    Release(isUp);
    double top = GroundY;
    bool landed = false;
    for (int tick = 2; tick <= 70 && !landed; ++tick) {
        Step();
        top = std::min(top, P().Y);
        landed = !P().InAir;
    }
    ASSERT_TRUE(landed);
    EXPECT_LT(top + 68, 417); // the feet went up past the platform's top
    EXPECT_EQ(P().Y, 417 - 68);
    EXPECT_EQ(P().PlatformIndex, 1);
    EXPECT_EQ(P().VY, 0);
    Steps(5);
    EXPECT_EQ(P().Y, 417 - 68);
}

TEST_F(PlayerTest, PlatformCarriesOnlyAFallingPlayer) {
    AddPlatform("Platform1", pkStill, 300, 417, 0, 800, 0);
    struct TCase {
        double VY;
        bool Lands;
    };
    for (const TCase& c : {TCase{200, true}, TCase{-200, false}}) {
        // Feet 3 pixels into the top, the way one tick's movement leaves them.
        P().X = 330;
        P().Y = 417 - 68 + 3;
        P().VY = c.VY;
        P().InAir = true;
        P().PlatformIndex = 0;
        P().CheckCollisions();
        EXPECT_EQ(!P().InAir, c.Lands) << c.VY;
        EXPECT_EQ(P().PlatformIndex, c.Lands ? 1 : 0) << c.VY;
        EXPECT_EQ(P().Y, c.Lands ? 417 - 68 : 417 - 68 + 3) << c.VY;
    }
}

TEST_F(PlayerTest, LandingOnAPatrollingPlatformTakesItsSpeed) {
    AddPlatform("Platform2", pkPatrolling, 300, 400, 0, 800, 60);
    P().State = psNormal;
    P().X = 350;
    P().Y = 400 - 68 - 2;
    P().VY = 200;
    P().InAir = true;
    Step();
    EXPECT_EQ(P().PlatformIndex, 1);
    EXPECT_EQ(P().Y, 400 - 68);
    EXPECT_NEAR(P().VX, 60, Eps);
    const double x = P().X;
    Step();
    EXPECT_NEAR(P().X - x, 1.8, Eps);
}

TEST_F(PlayerTest, DrawsItsPatternStretchedIntoTheRoundedRectangle) {
    platform::TSurface& s = form->MDXDraw.Surface();
    const uint16_t blank = 0x0821;
    struct TBox {
        int Left, Top, Right, Bottom; // of the drawn pixels, inclusive
    };
    auto drawn = [&] {
        TBox b{s.Width(), s.Height(), -1, -1};
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (s.Pixel(x, y) != blank) {
                    b.Left = std::min(b.Left, x), b.Right = std::max(b.Right, x);
                    b.Top = std::min(b.Top, y), b.Bottom = std::max(b.Bottom, y);
                }
        return b;
    };
    s.Fill(blank);
    P().Image->Draw(s, 0, 0, 2);
    const TBox full = drawn();
    s.Fill(blank);
    P().X = 101.5; // 102 .. 174 with halves to even
    P().Y = 200.5; // 200 .. 268
    P().Frame = 2.7;
    P().Render();
    const TBox b = drawn();
    ASSERT_GE(b.Right, 0);
    EXPECT_GE(b.Left, 102);
    EXPECT_LT(b.Right, 174);
    EXPECT_GE(b.Top, 200);
    EXPECT_LT(b.Bottom, 268);
    // Pattern 2 at 0.8 of its size.
    EXPECT_NEAR(b.Right - b.Left + 1, 0.8 * (full.Right - full.Left + 1), 1.5);
    EXPECT_NEAR(b.Bottom - b.Top + 1, 0.8 * (full.Bottom - full.Top + 1), 1.5);
    EXPECT_NEAR(b.Left - 102, 0.8 * full.Left, 1.5);
}

TEST_F(PlayerTest, WallsStopThePlayerFromEveryFace) {
    AddWall("Wall", 400, 461); // 80 x 94: 400..480, 461..555
    AddWall("Wall", 400, 235); // 235..329
    // From the left, walking right on the ground: the body ends a pixel short of the wall.
    StandAt(351);
    Hold(isRight);
    Steps(3);
    EXPECT_EQ(P().X, 400 - 48);
    // From the right, walking left.
    Release(isRight);
    StandAt(457);
    Hold(isLeft);
    Steps(3);
    EXPECT_EQ(P().X, 456);
    Release(isLeft);
    // Falling onto the top.
    P().X = 410;
    P().Y = 461 - 68 - 1;
    P().VY = 200;
    P().InAir = true;
    Step();
    EXPECT_EQ(P().Y, 461 - 68);
    EXPECT_EQ(P().WallIndex, 1);
    EXPECT_FALSE(P().InAir);
    Step();
    EXPECT_EQ(P().Y, 461 - 68);
    // The head against the upper wall's underside: pushed below it, falling again.
    P().WallIndex = 0;
    P().Y = 335;
    P().VY = -380;
    P().InAir = true;
    Step();
    EXPECT_EQ(P().Y, 330);
    EXPECT_NEAR(P().VY, 12, Eps);
    EXPECT_TRUE(P().InAir);
}

TEST_F(PlayerTest, LandsOnAWallTopWhileRising) {
    AddWall("Wall", 400, 461);
    P().State = psNormal;
    P().X = 410;
    P().Y = 461 - 68 + 15; // after the move the feet are 3.6 below the top, within 11.4
    P().VY = -380;
    P().InAir = true;
    Step();
    EXPECT_EQ(P().Y, 461 - 68);
    EXPECT_EQ(P().WallIndex, 1);
    EXPECT_FALSE(P().InAir);
    EXPECT_EQ(P().VY, 0);
}

TEST_F(PlayerTest, BodyEdgeExactlyOnAnEndStillStands) {
    AddPlatform("Platform1", pkStill, 300, 300, 0, 800, 0); // 300..450
    AddWall("Wall", 400, 461);                              // 400..480
    AddWall("Wall", 600, 461);
    Walls[2]->Width = 10; // narrower than the body: 600..610
    struct TCase {
        int Platform, Wall;
        double X;
        bool Falls;
    };
    const TCase cases[] = {
        {1, 0, 253, false}, {1, 0, 252.5, true}, {1, 0, 425, false}, {1, 0, 425.5, true},
        {0, 1, 353, false}, {0, 1, 352.5, true}, {0, 1, 455, false}, {0, 1, 455.5, true},
        {0, 2, 570, false}, // body 595..617 spans the wall
    };
    P().State = psNormal;
    for (const TCase& c : cases) {
        P().X = c.X;
        P().Y = 100;
        P().InAir = false;
        P().PlatformIndex = c.Platform;
        P().WallIndex = c.Wall;
        EXPECT_EQ(P().NeedsToFall(), c.Falls) << c.Platform << " " << c.Wall << " " << c.X;
        P().InAir = true;
        EXPECT_TRUE(P().NeedsToFall()) << "a jump leaves at once";
    }
}

TEST_F(PlayerTest, WaterSinksOneTickLateAndOnlyWellInsideTheTile) {
    MakeWater(3); // 200..300: sinks with the body more than 17 pixels inside both edges
    struct TCase {
        double X;
        bool Sinks;
    };
    const TCase cases[] = {{192, false}, {192.5, true}, {235.5, true}, {236, false}};
    for (const TCase& c : cases) {
        Lives = 3;
        StandAt(c.X);
        const int water = Sounds("Water");
        Step();
        EXPECT_EQ(P().OverWater, c.Sinks) << c.X;
        EXPECT_EQ(P().State, psNormal) << c.X;
        EXPECT_EQ(P().Y, GroundY) << c.X;
        Step();
        EXPECT_EQ(P().State, c.Sinks ? psDying : psNormal) << c.X;
        EXPECT_EQ(P().Y, c.Sinks ? 600 : GroundY) << c.X;
        EXPECT_EQ(Sounds("Water") - water, c.Sinks ? 1 : 0) << c.X;
        EXPECT_EQ(Lives, c.Sinks ? 2 : 3) << c.X;
        P().OverWater = false;
    }
}

TEST_F(PlayerTest, StandsOnWaterWhileAppearing) {
    MakeWater(3);
    StandAt(220);
    P().Respawn();
    P().X = 220;
    P().Y = GroundY;
    for (int tick = 1; tick <= 26; ++tick) {
        Step();
        ASSERT_EQ(P().Y, GroundY) << tick;
        ASSERT_FALSE(P().OverWater) << tick;
    }
    // The 800 ms end in tick 27: normal, and found over water in the same tick.
    Step();
    EXPECT_EQ(P().State, psNormal);
    EXPECT_TRUE(P().OverWater);
    Step();
    EXPECT_EQ(P().State, psDying);
}

TEST_F(PlayerTest, ShotBeforeTheFirstWalkingKeyHasNoSpeed) {
    StandAt(300);
    P().GiveBonus(bkGun);
    Hold(isFire);
    Controls();
    ASSERT_TRUE(BulletUsed[1]);
    EXPECT_NEAR(Bullets[1]->X, 308, Eps);
    EXPECT_NEAR(Bullets[1]->Y, GroundY + 25.6, Eps);
    EXPECT_EQ(Bullets[1]->VX, 0);
    EXPECT_FALSE(Bullets[1]->Enemy);
    EXPECT_EQ(Sounds("Shot"), 1);
    form->MDXSpriteEngine.MoveAll(1);
    EXPECT_TRUE(P().GunFlame->Visible);
    EXPECT_EQ(P().GunFlame->Image->Name(), "ShootFireLeft");
    EXPECT_NEAR(P().GunFlame->X, 300 - P().GunFlame->Width, Eps);
    EXPECT_NEAR(P().GunFlame->Y, GroundY + 22.6, Eps);
    // One shot per press.
    Step();
    EXPECT_EQ(Sounds("Shot"), 1);
}

TEST_F(PlayerTest, ShotFacingRightFliesRightFromTheGun) {
    StandAt(300);
    P().GiveBonus(bkGun);
    Hold(isRight);
    Step();
    Release(isRight);
    shell::CtrlFire = true;
    const double x = P().X;
    Controls();
    EXPECT_FALSE(shell::CtrlFire);
    ASSERT_TRUE(BulletUsed[1]);
    EXPECT_NEAR(Bullets[1]->X, x + 42, Eps);
    EXPECT_EQ(Bullets[1]->VX, 500);
    form->MDXSpriteEngine.MoveAll(1);
    EXPECT_EQ(P().GunFlame->Image->Name(), "ShootFireRight");
    EXPECT_NEAR(P().GunFlame->X, P().X + P().Width, Eps);
    EXPECT_EQ(P().Image->Name(), "PlayerRightGun");
}

TEST_F(PlayerTest, ShotWithEveryBulletSlotTakenStillSoundsAndFlashes) {
    StandAt(300);
    P().GiveBonus(bkGun);
    for (int i = 1; i <= BulletSlots; ++i) BulletUsed[i] = true;
    const int bullets = form->MDXSpriteEngine.Count();
    P().Shoot();
    EXPECT_EQ(form->MDXSpriteEngine.Count(), bullets);
    EXPECT_EQ(Sounds("Shot"), 1);
    EXPECT_TRUE(P().GunFlame->Visible);
    EXPECT_EQ(P().GunFlame->Frame, 0);
}

TEST_F(PlayerTest, FireWhileAppearingOrFrozenFiresNothing) {
    P().GiveBonus(bkGun);
    for (uint8_t state : {psAppearing, psFrozen}) {
        P().State = state;
        shell::CtrlFire = true;
        PlayerControls();
        EXPECT_FALSE(BulletUsed[1]) << int(state);
        EXPECT_FALSE(shell::CtrlFire) << int(state);
    }
    EXPECT_EQ(Sounds("Shot"), 0);
    // Without the gun no shot either; the request is still used up.
    P().ClearBonus();
    P().State = psNormal;
    shell::CtrlFire = true;
    PlayerControls();
    EXPECT_FALSE(BulletUsed[1]);
    EXPECT_FALSE(shell::CtrlFire);
}

} // namespace

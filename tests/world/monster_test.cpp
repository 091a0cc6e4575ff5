// Tests of the monsters: kinds, entry, bounces, random speeds, walking, walls, guns, explosions.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "world/bullet.h"
#include "world/fire.h"
#include "world/monster.h"
#include "world/platform_sprite.h"
#include "world/pools.h"
#include "world/wall.h"
#include "world_fixture.h"

namespace {

using namespace world;

class MonsterTest : public testsupport::WorldTest {
protected:
    TMonster* Add(int32_t kind, double x, double y) {
        AddMonster(kind, x, y);
        for (int i = MonsterSlots; i >= 1; --i)
            if (MonsterUsed[i]) return Monsters[i];
        return nullptr;
    }
    TBullet* LastBullet() {
        for (int i = BulletSlots; i >= 1; --i)
            if (BulletUsed[i]) return Bullets[i];
        return nullptr;
    }
    // The next draw of the generator, to tell how many draws a step made.
    static int32_t Probe() { return shell::Random(1000000); }
    // A seed whose first Random(3) is 0, so a gun that tries fires.
    static uint32_t SeedThatFires() {
        for (uint32_t s = 1;; ++s) {
            shell::Randomize(s);
            if (shell::Random(3) == 0) return s;
        }
    }
};

TEST_F(MonsterTest, TheConstructorSetsEachKindUp) {
    struct TCase {
        int32_t Kind;
        double VX, VY;
        int Z;
        const char* Picture;
        const char* Engine;
        int32_t GunTimer1, GunTimer2;
    };
    const TCase cases[] = {
        {1, 0, 0, 5, "Monster1Right", nullptr, 0, 0},
        {2, 20, 20, 6, "Monster2", "EngineFire", 0, 0},
        {3, 200, 0, 6, "Monster3Right", "EngineFireLeft", 0, 0},
        {4, 0, 0, 5, "Monster4Right", nullptr, 1000, 0},
        {5, -100, -100, 6, "Monster5", "EngineFire", 0, 0},
        {6, 100, 100, 6, "Monster6", "EngineFire", 1500, 1000},
        {7, -50, 0, 6, "Monster7", "EngineFireRight", 2000, 3000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        TMonster* m = Add(c.Kind, 300.75, 200.25);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->State, msAlive);
        EXPECT_DOUBLE_EQ(m->VX, c.VX);
        EXPECT_DOUBLE_EQ(m->VY, c.VY);
        EXPECT_DOUBLE_EQ(m->WalkSpeed, 0);
        EXPECT_EQ(m->Z(), c.Z);
        EXPECT_EQ(m->Image->Name(), c.Picture);
        EXPECT_EQ(m->Width, m->Image->PatternWidth());
        EXPECT_EQ(m->GunTimer[1], c.GunTimer1);
        EXPECT_EQ(m->GunTimer[2], c.GunTimer2);
        EXPECT_EQ(m->EngineCount, c.Engine ? (c.Kind == 3 || c.Kind == 7 ? 1 : 2) : 0);
        for (int i = 1; i <= m->EngineCount; ++i) {
            EXPECT_EQ(m->Engines[i]->Image->Name(), c.Engine);
            EXPECT_EQ(m->Engines[i]->Z(), c.Z);
            EXPECT_DOUBLE_EQ(m->Engines[i]->X, 300.75 + MonsterEngineX[c.Kind][i]);
            EXPECT_DOUBLE_EQ(m->Engines[i]->Y, 200.25 + MonsterEngineY[c.Kind]);
        }
        // Only the walkers animate, at 10 patterns a second.
        EXPECT_DOUBLE_EQ(m->FrameSpeed, (c.Kind == 1 || c.Kind == 4) ? 0.3 : 0);
        EXPECT_EQ(m->FrameCount, (c.Kind == 1 || c.Kind == 4) ? 4 : 0);
        RemoveMonster(m->Slot);
        Step();
    }
}

TEST_F(MonsterTest, TablesGiveHitPointsPointsAndDamage) {
    const int32_t hitPoints[] = {0, 1, 1, 2, 2, 1, 2, 2};
    const int32_t points[] = {0, 10, 10, 20, 20, 20, 30, 30};
    const int32_t damage[] = {0, 0, 0, 0, 1, 1, 2, 5};
    for (int kind = 1; kind <= 7; ++kind) {
        SCOPED_TRACE(kind);
        TMonster* m = Add(kind, 300, 200);
        EXPECT_EQ(m->HitPoints, hitPoints[kind]);
        EXPECT_EQ(m->Points, points[kind]);
        EXPECT_EQ(m->Damage, damage[kind]);
        RemoveMonster(m->Slot);
    }
}

TEST_F(MonsterTest, ABouncerNeitherBouncesNorChangesSpeedBeforeItHasEntered) {
    // Kind 2's entry point beside the field: 0.6 pixels a step, over two seconds to come in.
    TMonster* m = Add(2, -44, 149);
    shell::Randomize(5);
    Steps(73);
    EXPECT_FALSE(m->Entered);
    EXPECT_DOUBLE_EQ(m->VX, 20);
    EXPECT_DOUBLE_EQ(m->VY, 20);
    EXPECT_LT(m->X, 0.001);
    // No draw was made.
    const int32_t next = Probe();
    shell::Randomize(5);
    EXPECT_EQ(next, Probe());
    // Tested before the move: the step that brings it inside does not count it yet.
    Step();
    EXPECT_FALSE(m->Entered);
    Step();
    EXPECT_TRUE(m->Entered);
}

TEST_F(MonsterTest, TouchingAnEdgeIsNotInside) {
    struct TCase {
        double X, Y;
        bool Inside;
    };
    // Monster2 is 44 x 42.
    const TCase cases[] = {{0, 100, false},     {0.01, 100, true}, {756, 100, false},
                           {755.99, 100, true}, {100, 0, false},   {100, 543, false},
                           {100, 542.9, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.X + c.Y);
        TMonster* m = Add(2, c.X, c.Y);
        m->CheckEntered();
        EXPECT_EQ(m->Entered, c.Inside);
        RemoveMonster(m->Slot);
    }
}

TEST_F(MonsterTest, ASideBounceComesBeforeTopAndBottomAndARandomChangeOnlyWithoutABounce) {
    struct TCase {
        double X, Y, StartVX;
        double VX, VY; // after the step
        bool Draws;
    };
    // Kind 2 (44 x 42) moving 0.6 a step on each axis, already entered.
    const TCase cases[] = {
        {756, 543, 20, -20, 20, false}, // past the right edge and the bottom: only the side
        {400, 543, 20, 20, -20, false}, // past the bottom only
        {0.5, 300, -20, 20, 20, false}, // X -0.1 after the move
        {0.7, 300, -20, -20, 20, true}, // X 0.1: nothing met, the random draw
        {400, 300, 20, 20, 20, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.X * 1000 + c.Y);
        TMonster* m = Add(2, c.X, c.Y);
        m->Entered = true;
        m->VX = c.StartVX;
        shell::Randomize(77);
        Step();
        const int32_t next = Probe();
        shell::Randomize(77);
        const bool drew = next != Probe();
        EXPECT_EQ(drew, c.Draws);
        if (!c.Draws) {
            EXPECT_DOUBLE_EQ(m->VX, c.VX);
            EXPECT_DOUBLE_EQ(m->VY, c.VY);
        }
        RemoveMonster(m->Slot);
    }
}

TEST_F(MonsterTest, RandomSpeedChangesOfTheBouncersStayInTheirRanges) {
    struct TCase {
        int32_t Kind;
        int Low1, High1, Low2, High2; // r = 1 or 3, then r = 2 or 4
        int MinChanges, MaxChanges;   // in 100000 steps
    };
    const TCase cases[] = {{2, 50, 99, -50, -1, 3600, 4400}, {6, 50, 79, -50, -21, 1700, 2300}};
    // A field too large to meet, so that only the random changes act.
    PlayArea = TPlayArea{-1e12, 1e12, -1e12, 1e12};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        TMonster* m = Add(c.Kind, 0, 0);
        m->Entered = true;
        m->GunCount = 0; // its spit would only fill the bullet pool
        std::set<int> seen;
        int changes = 0;
        for (int i = 0; i < 100000; ++i) {
            const double vx = m->VX, vy = m->VY;
            form->MDXSpriteEngine.MoveAll(1);
            if (m->VX != vx || m->VY != vy) {
                ++changes;
                const double v = m->VX != vx ? m->VX : m->VY;
                EXPECT_EQ(v, std::floor(v));
                const bool inFirst = v >= c.Low1 && v <= c.High1,
                           inSecond = v >= c.Low2 && v <= c.High2;
                EXPECT_TRUE(inFirst || inSecond) << v;
                seen.insert(static_cast<int>(v));
            }
        }
        EXPECT_GE(changes, c.MinChanges);
        EXPECT_LE(changes, c.MaxChanges);
        for (int bound : {c.Low1, c.High1, c.Low2, c.High2})
            EXPECT_EQ(seen.count(bound), 1u) << bound;
        RemoveMonster(m->Slot);
    }
}

TEST_F(MonsterTest, AWalkerTurnsAtItsPlatformsEnds) {
    shell::SpeedDivisor = 40; // whole steps: 10 pixels a second is 0.25 a step
    AddPlatform("Platform1", 1, 100, 400, 0, 800, 0);
    TMonster* m = Add(1, 0, 0);
    m->PlaceOnPlatform(1, 10, 10);
    EXPECT_DOUBLE_EQ(m->X, 110);
    EXPECT_DOUBLE_EQ(m->Y, 400 - 44);
    EXPECT_EQ(m->PlatformIndex, 1);
    // The right end: X + Width at or beyond 250 turns it, tested before the move.
    m->X = 250 - 48 - 0.25;
    Step();
    EXPECT_DOUBLE_EQ(m->X, 202);
    EXPECT_DOUBLE_EQ(m->WalkSpeed, 10);
    Step();
    EXPECT_DOUBLE_EQ(m->WalkSpeed, -10);
    EXPECT_DOUBLE_EQ(m->X, 201.75);
    Step();
    EXPECT_EQ(m->Image->Name(), "Monster1Left");
    // The left end: at or left of the platform's X.
    m->X = 100.25;
    Step();
    EXPECT_DOUBLE_EQ(m->X, 100);
    EXPECT_DOUBLE_EQ(m->WalkSpeed, -10);
    Step();
    EXPECT_DOUBLE_EQ(m->WalkSpeed, 10);
    EXPECT_DOUBLE_EQ(m->X, 100.25);
}

TEST_F(MonsterTest, AWalkerRidesItsPatrollingPlatform) {
    shell::SpeedDivisor = 40;
    AddPlatform("Platform2", 0, 300, 300, 100, 700, 40);
    TMonster* m = Add(4, 0, 0);
    m->PlaceOnPlatform(1, 10, 10);
    const double platformSpeed = Platforms[1]->Speed;
    const double x = m->X;
    Step();
    EXPECT_DOUBLE_EQ(m->X, x + (platformSpeed + 10) / 40);
    EXPECT_DOUBLE_EQ(m->Y, 300 - 50);
}

TEST_F(MonsterTest, AWalkerMeetingAWallIsSetOnePixelClearAndTurnsWithItsPicture) {
    shell::SpeedDivisor = 40;
    AddWall("Wall", 200, 330); // 80 x 94, its left face at 200
    // Off any platform it does not walk, so only the wall moves it.
    TMonster* m = Add(1, 200 - 48 + 0.2, 356); // its right edge 0.2 into the wall, within 0.25
    m->WalkSpeed = 10;
    Step();
    EXPECT_DOUBLE_EQ(m->WalkSpeed, -10);
    EXPECT_EQ(m->Image->Name(), "Monster1Left");
    EXPECT_DOUBLE_EQ(m->X, 200 - 48 - 1);
    EXPECT_DOUBLE_EQ(m->Y, 356);
    // From the other side.
    m->X = 280 - 0.2;
    Step();
    EXPECT_DOUBLE_EQ(m->WalkSpeed, 10);
    EXPECT_EQ(m->Image->Name(), "Monster1Right");
    EXPECT_DOUBLE_EQ(m->X, 281);
}

TEST_F(MonsterTest, TheWalkingSpeedWidensTheVerticalToleranceToo) {
    shell::SpeedDivisor = 40;
    AddWall("Wall", 300, 300);
    struct TCase {
        double WalkSpeed;
        double VY; // after the step
    };
    // The monster's bottom 0.2 below the wall's top; VY 5 alone allows 0.125, with 10 more 0.375.
    const TCase cases[] = {{0, 5}, {10, -5}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.WalkSpeed);
        TMonster* m = Add(1, 310, 300 - 44 + 0.2); // not on a platform: it does not walk
        m->WalkSpeed = c.WalkSpeed;
        m->VY = 5;
        Step();
        EXPECT_DOUBLE_EQ(m->VY, c.VY);
        EXPECT_DOUBLE_EQ(m->X, 310); // a top contact does not move it
        RemoveMonster(m->Slot);
    }
}

TEST_F(MonsterTest, MuzzlesOfTheShootingKinds) {
    struct TCase {
        int32_t Kind;
        double WalkSpeed;
        int32_t Gun;
        uint8_t Bullet;
        double X, Y; // for a monster at (300, 200)
        bool Still;
    };
    const TCase cases[] = {
        {4, 10, 1, 1, 300 + 25 + 20, 208, false}, // Monster4 is 50 wide
        {4, -10, 1, 1, 300 + 25 - 20, 208, false},
        {6, 0, 1, 2, 313, 207, false},
        {6, -10, 2, 3, 313, 207, false}, // the fixed muzzle is not mirrored
        {7, 0, 1, 4, 320, 240, true},
        {7, 0, 2, 5, 320, 240, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind * 10 + c.Gun);
        TMonster* m = Add(c.Kind, 300, 200);
        m->WalkSpeed = c.WalkSpeed;
        shell::Randomize(9);
        const int32_t draw = shell::Random(1000);
        shell::Randomize(9);
        m->Shoot(c.Gun);
        TBullet* b = LastBullet();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Kind, c.Bullet);
        EXPECT_TRUE(b->Enemy);
        EXPECT_EQ(b->Damage, m->Damage);
        EXPECT_DOUBLE_EQ(b->X, c.X);
        EXPECT_DOUBLE_EQ(b->Y, c.Y);
        if (c.Still) {
            EXPECT_DOUBLE_EQ(b->VX, 0);
            EXPECT_DOUBLE_EQ(b->VY, 0);
        } else {
            // Within about 45 degrees of ahead; a zero walking speed faces right.
            double a = (draw / 2000.0 - 0.25) * 3.14159;
            if (c.WalkSpeed < 0) a += 3.14159;
            EXPECT_DOUBLE_EQ(b->VX, std::cos(a) * 200);
            EXPECT_DOUBLE_EQ(b->VY, std::sin(a) * 200);
            EXPECT_GT(std::fabs(b->VX), 141);
            EXPECT_EQ(b->VX > 0, c.WalkSpeed >= 0);
        }
        RemoveBullet(b->Slot);
        RemoveMonster(m->Slot);
    }
    EXPECT_EQ(LastBullet(), nullptr);
}

TEST_F(MonsterTest, AGunTriesOncePerIntervalAndFiresOneTryInThree) {
    TMonster* m = Add(4, 300, 100); // not on a platform: it stands still
    int fired = 0, tries = 0;
    TBullet* seen[BulletSlots + 1] = {};
    for (int step = 1; step <= 35 * 300; ++step) {
        const int32_t before = m->GunTimer[1];
        Step();
        const bool tried = before <= 0;
        if (tried) {
            ++tries;
            EXPECT_EQ(step % 35, 0) << step; // 1000 ms counts down to -20 in 34 steps
            EXPECT_EQ(m->GunTimer[1], 1000);
        } else {
            EXPECT_EQ(m->GunTimer[1], before - 30);
        }
        int fresh = 0;
        for (int i = 1; i <= BulletSlots; ++i) {
            if (BulletUsed[i] && Bullets[i] != seen[i]) ++fresh;
            seen[i] = BulletUsed[i] ? Bullets[i] : nullptr;
        }
        EXPECT_LE(fresh, tried ? 1 : 0);
        fired += fresh;
    }
    EXPECT_EQ(tries, 300);
    EXPECT_GT(fired, 70);
    EXPECT_LT(fired, 130);
}

TEST_F(MonsterTest, AnExplodingMonstersGunTriesButNeverFires) {
    const uint32_t seed = SeedThatFires();
    TMonster* m = Add(4, 300, 100);
    m->Explode();
    m->GunTimer[1] = 0;
    shell::Randomize(seed);
    Step();
    EXPECT_EQ(LastBullet(), nullptr);
    EXPECT_EQ(m->GunTimer[1], 1000);
    // Exactly the one draw of the try was made.
    const int32_t next = Probe();
    shell::Randomize(seed);
    shell::Random(3);
    EXPECT_EQ(next, Probe());
}

TEST_F(MonsterTest, ABomberRemovedInItsMoveStillDropsABombInThatTick) {
    shell::SpeedDivisor = 40; // 50 pixels a second is 1.25 a step
    const uint32_t seed = SeedThatFires();
    TMonster* m = Add(7, -200, 111); // Monster7 is 100 wide: gone at X + 100 <= -101
    m->GunTimer[1] = 0;
    shell::Randomize(seed);
    Step();
    EXPECT_FALSE(MonsterUsed[m->Slot]);
    EXPECT_TRUE(m->Engines[1]->Deaded());
    TBullet* b = LastBullet();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Kind, 4);
    EXPECT_DOUBLE_EQ(b->X, -201.25 + 20);
    EXPECT_DOUBLE_EQ(b->Y, 151);
    // Its engine was still placed.
    EXPECT_DOUBLE_EQ(m->Engines[1]->X, -201.25 + 78);
}

TEST_F(MonsterTest, TheFlyersLeaveOnlyAWidthAndAPixelBeyondTheField) {
    shell::SpeedDivisor = 40;
    struct TCase {
        int32_t Kind;
        double X;
        bool Gone;
    };
    // Monster3 (64 wide) moves 5 a step to the right, Monster7 (100 wide) 1.25 to the left.
    const TCase cases[] = {{3, 800 + 65 - 5, true},
                           {3, 800 + 65 - 5.01, false},
                           {7, -201 + 1.25, true},
                           {7, -201 + 1.26, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.X);
        TMonster* m = Add(c.Kind, c.X, 111);
        m->GunCount = 0;
        Step();
        EXPECT_EQ(MonsterUsed[m->Slot], !c.Gone);
        if (!c.Gone) RemoveMonster(m->Slot);
    }
}

TEST_F(MonsterTest, TheChaserClosesInByAQuarterOfItsDistanceASecond) {
    MakePlayer(400, 300);
    TMonster* m = Add(5, 898, 149);
    Step();
    // The constructor's speeds serve for the first move only.
    EXPECT_DOUBLE_EQ(m->X, 898 - 3);
    EXPECT_DOUBLE_EQ(m->Y, 149 - 3);
    EXPECT_DOUBLE_EQ(m->VX, (400 - 895) / 4.0);
    EXPECT_DOUBLE_EQ(m->VY, (300 - 146) / 4.0);
    for (int i = 0; i < 3000; ++i) Step();
    EXPECT_NEAR(m->X, 400, 1);
    EXPECT_NEAR(m->Y, 300, 1);
}

TEST_F(MonsterTest, TheExplosionSitsByTheMonstersSizeAndEndsTheMonsterTheTickAfter) {
    TMonster* m = Add(7, 300.5, 100.7); // 100 x 48: a = 28, b = (48 - 57) div 2 = -4
    m->Explode();
    EXPECT_EQ(m->State, msExploding);
    EXPECT_EQ(CountSounds("Monster_Explosion"), 1);
    ASSERT_TRUE(m->HasExplosion);
    EXPECT_EQ(m->Explosion->Image->Name(), "MonsterExplode");
    EXPECT_DOUBLE_EQ(m->Explosion->X, 272);
    EXPECT_DOUBLE_EQ(m->Explosion->Y, 104);
    EXPECT_EQ(m->Explosion->Z(), 6);
    EXPECT_TRUE(m->Explosion->OneShot);
    EXPECT_NEAR(m->Explosion->FrameSpeed, 0.6, 1e-12);
    EXPECT_FALSE(m->Visible);
    EXPECT_FALSE(m->Engines[1]->Visible);
    // The mega bomb skips it: one sound, one flame.
    ExplodeMonsters();
    EXPECT_EQ(CountSounds("Monster_Explosion"), 1);
    // It goes on moving while the flame plays.
    const double x = m->X;
    int steps = 0;
    while (m->Explosion->Visible && steps < 100) {
        Step();
        ++steps;
        EXPECT_TRUE(MonsterUsed[m->Slot]);
    }
    EXPECT_LT(m->X, x);
    Step();
    EXPECT_FALSE(MonsterUsed[m->Slot]);
    EXPECT_TRUE(m->Explosion->Deaded());
    EXPECT_TRUE(m->Engines[1]->Deaded());
}

TEST_F(MonsterTest, SignOfCountsZeroAsPositive) {
    EXPECT_EQ(SignOf(0.0), 1);
    EXPECT_EQ(SignOf(-0.0), 1);
    EXPECT_EQ(SignOf(3), 1);
    EXPECT_EQ(SignOf(-0.001), -1);
}

// A slot that holds no platform carries nobody: the monster stays where and as it is.
TEST_F(MonsterTest, PlacingOnAFreePlatformSlotLeavesTheMonsterAsItIs) {
    ClearLevelObjects();
    AddPlatform("Platform1", pkStill, 200, 300, 0, 0, 0);
    RemovePlatform(1);
    Step();
    for (int32_t slot : {1, 2, PlatformSlots}) {
        SCOPED_TRACE(slot);
        TMonster* m = Add(1, 100, 120);
        m->PlaceOnPlatform(slot, 10, 10);
        EXPECT_EQ(m->PlatformIndex, 0);
        EXPECT_DOUBLE_EQ(m->X, 100);
        EXPECT_DOUBLE_EQ(m->Y, 120);
        EXPECT_DOUBLE_EQ(m->WalkSpeed, 0);
        RemoveMonster(m->Slot);
    }
}

} // namespace

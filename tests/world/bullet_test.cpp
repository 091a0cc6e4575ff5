// Tests of the bullets: pictures, leaving the field, bombs, impacts, scoring and the player.
#include <gtest/gtest.h>

#include <limits>

#include "world/bullet.h"
#include "world/fire.h"
#include "world/monster.h"
#include "world/pools.h"
#include "world/wall.h"
#include "world_fixture.h"

namespace {

using namespace world;

// Bullets are made through the game's own AddBullet and then looked up in the pool, so each test
// drives real pool objects with Step and reads their fields afterwards. The checks also read a
// bullet after the tick that removed it, so they rely on a dead sprite staying allocated that
// long.
class BulletTest : public testsupport::WorldTest {
protected:
    // Returns the bullet in the highest used slot. That is the new one only while no older bullet
    // sits in a higher slot, so the loops below remove their bullet before the next round. The
    // result is null when no slot is in use at all.
    TBullet* Shot(uint8_t kind, bool enemy, int32_t damage, double x, double y, double vx = 0,
                  double vy = 0) {
        AddBullet(kind, enemy, damage, x, y, vx, vy);
        // Slots count from 1 to BulletSlots, so index 0 is not examined.
        for (int i = BulletSlots; i >= 1; --i)
            if (BulletUsed[i]) return Bullets[i];
        return nullptr;
    }
    // Finds the new monster as Shot finds a bullet: the highest used slot wins. A test that needs
    // two monsters must keep each pointer as it is returned.
    TMonster* Monster(int32_t kind, double x, double y) {
        AddMonster(kind, x, y);
        for (int i = MonsterSlots; i >= 1; --i)
            if (MonsterUsed[i]) return Monsters[i];
        return nullptr;
    }
    // Where a bullet meets the still player's item box (X + 14 to X + 49, full height).
    static constexpr double PlayerX = 400, PlayerY = 300;
};

TEST_F(BulletTest, KindsTakeTheirPicturesAndTheBombsFall) {
    struct TCase {
        uint8_t Kind;
        bool Enemy;
        const char* Picture;
        bool Bomb;
    };
    // Kind 1 is listed twice because its picture depends on who fired it.
    const TCase cases[] = {{1, false, "BulletPlayer", false}, {1, true, "BulletEnemy", false},
                           {2, true, "Spittle1", false},      {3, true, "Spittle2", false},
                           {4, true, "Monster7_Bomb1", true}, {5, true, "Monster7_Bomb2", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Picture);
        TBullet* b = Shot(c.Kind, c.Enemy, 3, 100.5, 200.5, 10, 20);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Image->Name(), c.Picture);
        EXPECT_EQ(b->Width, b->Image->PatternWidth());
        EXPECT_EQ(b->Height, b->Image->PatternHeight());
        EXPECT_EQ(b->Z(), 6);
        EXPECT_EQ(b->Gravity, c.Bomb);
        EXPECT_EQ(b->IsBomb, c.Bomb);
        EXPECT_EQ(b->Damage, 3);
        EXPECT_DOUBLE_EQ(b->X, 100.5);
        EXPECT_DOUBLE_EQ(b->Y, 200.5);
        // Frees the slot so that the next Shot cannot return this bullet.
        RemoveBullet(b->Slot);
    }
}

// A tick moves the bomb by its old speed and adds gravity afterwards. From rest at 200 the first
// tick therefore moves it by 0 and leaves a speed of 12; the second moves it by 12 / 33.33 = 0.36.
TEST_F(BulletTest, ABombDroppedWithNoSpeedKeepsItsPlaceInItsFirstTick) {
    TBullet* b = Shot(4, true, 5, 300, 200);
    Step();
    EXPECT_DOUBLE_EQ(b->Y, 200);
    EXPECT_DOUBLE_EQ(b->VY, 12); // 400 / (1000 / 30)
    Step();
    EXPECT_DOUBLE_EQ(b->Y, 200 + 12 / (1000.0 / 30));
}

// The bottom rule looks at the lower edge: 571 + 14 = 585 is still inside and 571.5 is not. On the
// other sides the whole picture must be past the border, so X = -14, whose right edge is exactly
// 0, stays.
TEST_F(BulletTest, APlainBulletLeavesByTheBottomAtOnceButByTheOtherSidesOnlyWhollyOutside) {
    struct TCase {
        double X, Y; // a still 14 x 14 spit
        bool Gone;
    };
    const TCase cases[] = {{300, 571, false},  {300, 571.5, true}, {800, 300, false},
                           {800.5, 300, true}, {-14, 300, false},  {-14.5, 300, true},
                           {300, -14, false},  {300, -14.5, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.X * 1000 + c.Y);
        TBullet* b = Shot(2, true, 0, c.X, c.Y);
        Step();
        EXPECT_EQ(BulletUsed[b->Slot], !c.Gone);
        EXPECT_EQ(b->Deaded(), c.Gone);
        // A bullet that has gone has already given its slot back, so only survivors are removed
        // here.
        if (!c.Gone) RemoveBullet(b->Slot);
    }
}

// Leaving by the side does not remove a bomb that is still falling. It is set down at 585 minus
// its height of 22 and explodes there, and losing its Gravity flag is what lets the next tick
// remove it.
TEST_F(BulletTest, ABombThatLeavesSidewaysLandsOnTheBottomLineAndGoesTheTickAfter) {
    // Dropped by a bomber still beyond the right edge.
    TBullet* b = Shot(4, true, 5, 820.5, 151);
    Step();
    EXPECT_TRUE(b->Exploded);
    EXPECT_FALSE(b->Visible);
    EXPECT_DOUBLE_EQ(b->Y, 585 - 22);
    EXPECT_DOUBLE_EQ(b->VY, 0);
    EXPECT_FALSE(b->Gravity);
    EXPECT_EQ(CountSounds("Bomb_Explosion"), 1);
    ASSERT_NE(b->Explosion, nullptr);
    EXPECT_EQ(b->Explosion->Image->Name(), "Bomb_Player_Explode");
    // 820.5 - 20 = 800.5, floored to 800.
    EXPECT_DOUBLE_EQ(b->Explosion->X, 800);
    EXPECT_DOUBLE_EQ(b->Explosion->Y, 585 - 22 - 50);
    EXPECT_TRUE(BulletUsed[b->Slot]);
    // Still outside and no longer falling: removed with its flame.
    Step();
    EXPECT_FALSE(BulletUsed[b->Slot]);
    EXPECT_TRUE(b->Explosion->Deaded());
    EXPECT_EQ(CountSounds("Bomb_Explosion"), 1);
}

// A speed of 300 is 9 pixels a tick, so the bomb would reach 569 and is held at 563 instead. It
// keeps its slot while the flame is visible, and the tick after the flame hides removes both.
TEST_F(BulletTest, ABombLandsOnTheBottomLineAndGoesTheTickAfterItsFlameHasPlayed) {
    TBullet* b = Shot(5, true, 0, 300, 560, 0, 300);
    Step();
    ASSERT_TRUE(b->Exploded);
    EXPECT_DOUBLE_EQ(b->Y, 563);
    int steps = 0;
    // The limit of 100 ends the loop if the flame should never hide.
    while (b->Explosion->Visible && steps < 100) {
        Step();
        ++steps;
        EXPECT_TRUE(BulletUsed[b->Slot]);
        EXPECT_DOUBLE_EQ(b->Y, 563);
    }
    EXPECT_GT(steps, 5);
    Step();
    EXPECT_FALSE(BulletUsed[b->Slot]);
    EXPECT_TRUE(b->Explosion->Deaded());
}

TEST_F(BulletTest, TheBombsFlameSitsTwentyLeftAndFiftyAboveFloored) {
    TBullet* b = Shot(4, true, 5, 100.5, 200.7);
    b->Explode();
    EXPECT_DOUBLE_EQ(b->Explosion->X, 80);
    EXPECT_DOUBLE_EQ(b->Explosion->Y, 150);
    EXPECT_EQ(b->Explosion->Z(), 6);
    EXPECT_TRUE(b->Explosion->OneShot);
    EXPECT_NEAR(b->Explosion->FrameSpeed, 0.6, 1e-12);
    // A second explosion does nothing.
    TFire* flame = b->Explosion;
    b->Explode();
    EXPECT_EQ(b->Explosion, flame);
    EXPECT_EQ(CountSounds("Bomb_Explosion"), 1);
}

// Using up the shot on one monster does not end its collisions for that tick, so the other monster
// is hit too. Each is worth 10 points, which makes 20.
TEST_F(BulletTest, AShotThroughTwoMonstersAtOnceHitsBoth) {
    TMonster* a = Monster(1, 300, 200);
    TMonster* b = Monster(2, 310, 210);
    TBullet* s = Shot(1, false, 0, 320, 220);
    Step();
    EXPECT_EQ(a->State, msExploding);
    EXPECT_EQ(b->State, msExploding);
    EXPECT_EQ(GameScore, 20);
    EXPECT_FALSE(BulletUsed[s->Slot]);
    EXPECT_EQ(CountSounds("Monster_Explosion"), 2);
}

// The first shot takes the hit points from 2 to 1. The second finds 1 left and starts the
// explosion without lowering the count, so it stays at 1 and does not reach 0. The third meets an
// exploding monster and adds no score.
TEST_F(BulletTest, AMonsterOfTwoHitPointsNeedsTwoShotsAndScoresOnce) {
    TMonster* m = Monster(3, 300, 200);
    // Standing still keeps the monster under all three shots, which are fired at the same place.
    m->VX = 0;
    const int points[] = {0, 20, 20};
    const int hitPoints[] = {1, 1, 1};
    for (int shot = 0; shot < 3; ++shot) {
        SCOPED_TRACE(shot);
        Shot(1, false, 0, 310, 210);
        Step();
        EXPECT_EQ(GameScore, points[shot]);
        EXPECT_EQ(m->HitPoints, hitPoints[shot]);
        EXPECT_EQ(m->State, shot == 0 ? msAlive : msExploding);
    }
    EXPECT_EQ(CountSounds("Monster_Explosion"), 1);
}

// An exploding monster still absorbs shots, and the first even lowers its hit points from 2 to 1.
// At 1 nothing more happens: no score and no second explosion sound.
TEST_F(BulletTest, AShotIsUsedUpOnAnExplodingMonsterAndScoresNothing) {
    TMonster* strong = Monster(6, 300, 200); // 2 hit points
    strong->Explode();
    TBullet* s = Shot(1, false, 0, 310, 210);
    Step();
    EXPECT_FALSE(BulletUsed[s->Slot]);
    EXPECT_EQ(strong->HitPoints, 1);
    Shot(1, false, 0, 310, 210);
    Step();
    EXPECT_EQ(strong->HitPoints, 1);
    EXPECT_EQ(GameScore, 0);
    EXPECT_EQ(CountSounds("Monster_Explosion"), 1);
}

// Collisions are still worked out for a bullet removed by the move of the same tick. A speed of
// 500 carries it 15 pixels, from 795 to 810, past the right border at 800 but still over the
// monster that starts at 780.
TEST_F(BulletTest, AShotThatLeftTheFieldStillMeetsAMonsterInThatTick) {
    TMonster* m = Monster(2, 780, 300);
    m->VX = m->VY = 0;
    TBullet* s = Shot(1, false, 0, 795, 310, 500, 0); // 810 after the move: gone, but still on it
    Step();
    EXPECT_TRUE(s->Deaded());
    EXPECT_EQ(m->State, msExploding);
    EXPECT_EQ(GameScore, 10);
}

// Both shots lie right on a target of their own side, so an unchanged state and energy can only
// mean that the owner was taken into account.
TEST_F(BulletTest, MonstersShotsPassMonstersAndThePlayersShotsPassThePlayer) {
    TPlayer* p = MakePlayer(PlayerX, PlayerY);
    TMonster* m = Monster(2, 100, 100);
    m->VX = m->VY = 0;
    TBullet* enemy = Shot(1, true, 1, 110, 110);
    TBullet* own = Shot(1, false, 0, PlayerX + 20, PlayerY + 20);
    Step();
    EXPECT_TRUE(BulletUsed[enemy->Slot]);
    EXPECT_TRUE(BulletUsed[own->Slot]);
    EXPECT_EQ(m->State, msAlive);
    EXPECT_EQ(p->Energy, 5);
}

TEST_F(BulletTest, MonstersShotsHurtOrFreezeAPlayerInPlayOnly) {
    struct TCase {
        uint8_t Kind;
        uint8_t PlayerState;
        uint8_t Bonus;
        int32_t Energy; // after the hit, from 5
        uint8_t StateAfter;
    };
    // Kind 2 freezes and takes no energy although its damage is 2, while kind 3 with the same
    // damage takes 5 down to 3. Only the bkEnergo bonus wards off a hit here; a player who is
    // appearing, frozen or dying is not affected by one either.
    const TCase cases[] = {
        {1, psNormal, bkNone, 4, psNormal},   {3, psNormal, bkGun, 3, psNormal},
        {4, psNormal, bkNone, 0, psDying},    {2, psNormal, bkNone, 5, psFrozen},
        {5, psNormal, bkEngine, 5, psFrozen}, {1, psNormal, bkEnergo, 5, psNormal},
        {2, psNormal, bkEnergo, 5, psNormal}, {1, psAppearing, bkNone, 5, psAppearing},
        {1, psFrozen, bkNone, 5, psFrozen},   {2, psFrozen, bkNone, 5, psFrozen},
        {4, psDying, bkNone, 5, psDying},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind * 1000 + c.PlayerState * 10 + c.Bonus);
        TPlayer* p = MakePlayer(PlayerX, PlayerY);
        p->State = c.PlayerState;
        ActiveBonus = c.Bonus;
        // Indexed by kind; entry 0 is a filler because kinds start at 1.
        const int32_t damage[] = {0, 1, 2, 2, 5, 0};
        TBullet* b = Shot(c.Kind, true, damage[c.Kind], PlayerX + 20, PlayerY + 20);
        Step();
        EXPECT_EQ(p->Energy, c.Energy);
        EXPECT_EQ(p->State, c.StateAfter);
        // Used up in every case: a plain shot is gone, a bomb has exploded.
        if (b->IsBomb) {
            EXPECT_TRUE(b->Exploded);
        } else {
            EXPECT_FALSE(BulletUsed[b->Slot]);
        }
        // Each case needs a fresh player and empty pools. The player is marked dead separately and
        // the global pointer is cleared before the Step, so that no tick runs with a dead player
        // in it.
        ClearLevelObjects();
        p->MarkDead();
        Player = nullptr;
        Step();
    }
}

TEST_F(BulletTest, WallsAreTestedBeforeThePlayer) {
    TPlayer* p = MakePlayer(PlayerX, PlayerY);
    // The wall and the player overlap where the shots are placed, so both are met in the same tick
    // and the order decides the result.
    AddWall("Wall", PlayerX + 30, PlayerY);
    // A bomb on the wall and the player explodes on the wall and spares the player.
    TBullet* bomb = Shot(4, true, 5, PlayerX + 25, PlayerY + 10);
    Step();
    EXPECT_TRUE(bomb->Exploded);
    EXPECT_EQ(p->Energy, 5);
    // A plain bullet there vanishes on the wall and still hurts the player.
    TBullet* bullet = Shot(1, true, 1, PlayerX + 25, PlayerY + 10);
    // The exploded bomb still lies in the same place, but it no longer hits anything, so the drop
    // from 5 to 4 comes from the bullet alone.
    Step();
    EXPECT_FALSE(BulletUsed[bullet->Slot]);
    EXPECT_FALSE(bullet->Visible);
    EXPECT_EQ(p->Energy, 4);
}

// A wall hides a plain shot as well as removing it, whereas a hit on the player removes it and
// leaves Visible set; the spit row shows that difference. A bomb explodes once however many things
// it touches, and keeps its slot for the flame.
TEST_F(BulletTest, AShotOnAMonsterWallsAndThePlayerAtOnceMeetsEachInTurn) {
    struct TCase {
        const char* Name;
        uint8_t Kind;
        bool Enemy;
        bool OnMonster; // a still monster of two hit points under the shot
        int Walls;      // walls under the shot
        int32_t HitPoints, Energy;
        bool Used, Visible, Exploded;
    };
    const TCase cases[] = {
        {"own shot, monster and wall", 1, false, true, 1, 1, 5, false, false, false},
        {"own shot, two walls", 1, false, false, 2, 2, 5, false, false, false},
        {"own bomb, monster and walls", 4, false, true, 2, 1, 5, true, false, true},
        {"enemy shot, monster, walls, player", 1, true, true, 2, 2, 4, false, false, false},
        {"enemy spit, player only", 3, true, false, 0, 2, 3, false, true, false},
        {"enemy bomb, monster, walls, player", 4, true, true, 2, 2, 5, true, false, true},
    };
    const double x = PlayerX + 25, y = PlayerY + 10;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The sound count runs on through all the cases, so each one compares against its own
        // starting value.
        const int bombs = CountSounds("Bomb_Explosion");
        TPlayer* p = MakePlayer(PlayerX, PlayerY);
        TMonster* m = Monster(3, x - 15, y - 10);
        m->VX = 0;
        // The monster exists in every case, so its hit points can be checked each time; here it is
        // only moved out of the shot's way.
        if (!c.OnMonster) m->X = 100;
        // Each further wall is shifted 10 right and 40 up, so the walls differ in place yet still
        // overlap the shot.
        for (int i = 0; i < c.Walls; ++i) AddWall("Wall", x - 20 + 10 * i, y - 40 * i);
        const int32_t damage[] = {0, 1, 2, 2, 5, 0};
        TBullet* b = Shot(c.Kind, c.Enemy, damage[c.Kind], x, y);
        Step();
        EXPECT_EQ(m->HitPoints, c.HitPoints);
        EXPECT_EQ(m->State, msAlive);
        EXPECT_EQ(p->Energy, c.Energy);
        EXPECT_EQ(BulletUsed[b->Slot], c.Used);
        EXPECT_EQ(b->Deaded(), !c.Used);
        EXPECT_EQ(b->Visible, c.Visible);
        EXPECT_EQ(b->Exploded, c.Exploded);
        EXPECT_EQ(CountSounds("Bomb_Explosion") - bombs, c.Exploded ? 1 : 0);
        ClearLevelObjects();
        p->MarkDead();
        Player = nullptr;
        Step();
    }
}

TEST_F(BulletTest, ABombThatLandsOnThePlayerExplodesButItsFlameHurtsNobody) {
    TPlayer* p = MakePlayer(PlayerX, PlayerY);
    TBullet* b = Shot(4, true, 5, PlayerX + 20, PlayerY + 20);
    // The bonus wards off the landing itself, so the player still has his full 5 energy when the
    // flame starts.
    ActiveBonus = bkEnergo;
    Step();
    EXPECT_TRUE(b->Exploded);
    EXPECT_EQ(p->Energy, 5);
    // With the bonus gone, any harm done by the flame would now show in the energy.
    ActiveBonus = bkNone;
    // The exploded bomb lies on the player while its flame plays, and takes part in nothing.
    for (int i = 0; i < 100 && BulletUsed[b->Slot]; ++i) Step();
    EXPECT_FALSE(BulletUsed[b->Slot]);
    EXPECT_EQ(p->Energy, 5);
    EXPECT_EQ(CountSounds("Bomb_Explosion"), 1);
}

// A hit met by Collide lands on the player it met: the game's own player is left alone.
TEST_F(BulletTest, AnEnemyShotHitsThePlayerItCollidesWith) {
    struct TCase {
        uint8_t Kind;
        int32_t Energy;
        uint8_t State;
    };
    // Every shot is given a damage of 2, so kinds 1 and 4 leave 5 - 2 = 3, and kind 2 freezes
    // without taking energy.
    const TCase cases[] = {{1, 3, psNormal}, {2, 5, psFrozen}, {4, 3, psNormal}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Kind));
        TPlayer* game = MakePlayer(PlayerX, PlayerY);
        testsupport::TStillPlayer* other = new testsupport::TStillPlayer();
        other->State = psNormal;
        other->Energy = 5;
        TBullet* b = Shot(c.Kind, true, 2, 100, 100);
        // Called directly and not through Step, so that this one pair is tested and the game's own
        // player is not met by the tick.
        b->Collide(other);
        EXPECT_EQ(other->Energy, c.Energy);
        EXPECT_EQ(other->State, c.State);
        EXPECT_EQ(game->Energy, 5);
        EXPECT_EQ(game->State, psNormal);
        ClearLevelObjects();
        // Freezing this player created the overlay sprite, which must be released by hand before
        // the next case.
        if (other->State == psFrozen) platform::ReleaseSprite(FreezeOverlay);
        other->MarkDead();
        game->MarkDead();
        Player = nullptr;
        Step();
    }
}

// The score wraps as a 32-bit integer does, past the largest value to the smallest.
TEST_F(BulletTest, TheScoreForAMonsterWrapsAtTheTopOfItsRange) {
    const int32_t top = std::numeric_limits<int32_t>::max();
    GameScore = top - 5;
    // One hit point left, so that a single shot is enough to score.
    Monster(3, 300, 200)->HitPoints = 1; // 20 points
    Shot(1, false, 0, 310, 210);
    Step();
    // The sum lies 15 past the maximum. The first step past it lands on the minimum, and the other
    // 14 are counted from there.
    EXPECT_EQ(GameScore, std::numeric_limits<int32_t>::min() + 14);
}

} // namespace

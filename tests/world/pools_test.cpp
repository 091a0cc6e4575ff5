/*
 * Checks the slot pools that hold the level's objects: how a slot is found and filled, what
 * removal does to an object and the flames it owns, and what the counting and bulk operations make
 * of the slots. The fixture's helpers add an object through the world's own functions and then
 * overwrite its kind, phase or state, so a case needs no game ticks to reach it. A used flag, an
 * object pointer and the engine's sprite list are separate records of one object. Removal clears
 * the flag and marks the sprite dead, while the sprite itself stays until FreeDead, which is why
 * tests still read removed objects through saved pointers. A table of adders lets the filling and
 * clearing tests run over several pools alike.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/errors.h"
#include "world/bullet.h"
#include "world/cloud.h"
#include "world/fire.h"
#include "world/game_state.h"
#include "world/level_item.h"
#include "world/monster.h"
#include "world/platform_sprite.h"
#include "world/player.h"
#include "world/pools.h"
#include "world/wall.h"
#include "world/world_sprites.h"

namespace {

using namespace world;

// Slots are numbered from 1, so the helpers skip index 0 of the flag arrays.
class Pools : public worldtest::WorldSprites {
protected:
    // The flame belongs to no object until a test stores it in an owner's field, so whether it
    // dies shows if removal followed that field.
    TFire* Flame() { return new TFire("EngineFire", 0, 0, 4); }

    // N is deduced from the flag array and includes the unused slot 0. With slots 1 and 2 taken it
    // returns 3; with a full pool it returns N, which is no valid index, so callers need a free
    // slot.
    template <int N>
    static int32_t FirstFree(const bool (&used)[N]) {
        int32_t slot = 1;
        while (slot < N && used[slot]) ++slot;
        return slot;
    }

    // An item of the kind in the first free slot, put into the phase; returns the slot.
    int32_t Item(uint8_t kind, uint8_t phase) {
        // The slot is worked out before the add, because it can't be told from the flags
        // afterwards which one has just been set.
        const int32_t slot = FirstFree(LevelItemUsed);
        AddLevelItem(kind, 100, 100);
        // EXPECT is used because gtest's ASSERT macros return without a value and so can't stand
        // in a function that returns the slot.
        EXPECT_TRUE(LevelItemUsed[slot]);
        LevelItems[slot]->Kind = kind;
        LevelItems[slot]->Phase = phase;
        return slot;
    }

    // A monster of the kind in the first free slot; made as a flying kind, so that it needs no
    // platform. Returns the slot.
    int32_t Monster(int32_t kind, uint8_t state = msAlive) {
        const int32_t slot = FirstFree(MonsterUsed);
        AddMonster(2, 300, 100);
        EXPECT_TRUE(MonsterUsed[slot]);
        // The kind changes only after construction, so whatever the constructor set up is that of
        // kind 2. Tests that need engines or an explosion attach them by hand.
        Monsters[slot]->Kind = kind;
        Monsters[slot]->State = state;
        return slot;
    }

    // Starts at 1, so a flag set in slot 0 would not show up in this count.
    template <int N>
    static int CountUsed(const bool (&used)[N]) {
        int n = 0;
        for (int i = 1; i < N; ++i) n += used[i] ? 1 : 0;
        return n;
    }
};

// The array decays to a pointer in Used and loses its length, so Slots must carry it. Slots is the
// highest valid index, which makes the array Slots + 1 flags long.
struct TPoolCase {
    const char* Name;
    std::function<void()> Add;
    const bool* Used; // slot 0 first
    int Slots;
};

// The lambdas only describe the adds; nothing is made until a test calls Add, after the fixture
// has been set up. Each Add must take exactly one slot, since the tests count on the nth call
// filling slot n.
const TPoolCase PoolCases[] = {
    {"Platforms", [] { AddPlatform("Platform1", pkStill, 0, 442, 0, 0, 0); }, PlatformUsed,
     PlatformSlots},
    {"Clouds", [] { AddCloud("Cloud", 0, 111, 10); }, CloudUsed, CloudSlots},
    {"Walls", [] { AddWall("Wall", 0, 461); }, WallUsed, WallSlots},
    {"LevelItems", [] { AddLevelItem(ikMoney10, 100, 100); }, LevelItemUsed, LevelItemSlots},
    {"Monsters", [] { AddMonster(2, 300, 100); }, MonsterUsed, MonsterSlots},
    {"Bullets", [] { AddBullet(1, false, 1, 300, 300, 200, 0); }, BulletUsed, BulletSlots},
};

class PoolSizes : public Pools, public ::testing::WithParamInterface<TPoolCase> {};

// Checking slot i straight after the ith add also proves that slots are handed out in rising
// order, not merely that the pool ends up full.
TEST_P(PoolSizes, AFullPoolMakesNothingMore) {
    const TPoolCase& c = GetParam();
    for (int i = 1; i <= c.Slots; ++i) {
        c.Add();
        ASSERT_TRUE(c.Used[i]) << "slot " << i;
    }
    // Compared after one add too many: an object built before the pool was found full would raise
    // the sprite count even though no flag changed.
    const int sprites = SpriteCount();
    c.Add();
    EXPECT_EQ(SpriteCount(), sprites);
    for (int i = 1; i <= c.Slots; ++i) EXPECT_TRUE(c.Used[i]);
    EXPECT_FALSE(c.Used[0]);
}

// The names become part of the gtest test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Every, PoolSizes, ::testing::ValuesIn(PoolCases),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(Pools, TheFirstFreeSlotIsTakenAndKnownToItsObject) {
    // X is set to the slot number, so the 555 given later can't be mistaken for a platform of this
    // loop.
    for (int i = 1; i <= PlatformSlots; ++i) AddPlatform("Platform1", pkStill, i, 442, 0, 0, 0);
    for (int i = 1; i <= PlatformSlots; ++i) EXPECT_EQ(Platforms[i]->Slot, i);
    // The removed platform is dead but not freed, so its memory can't be reused and the new
    // platform is bound to have another address.
    TPlatform* old = Platforms[7];
    RemovePlatform(7);
    EXPECT_FALSE(PlatformUsed[7]);
    AddPlatform("Platform2", pkDrifting, 555, 169, 0, 0, 50);
    ASSERT_TRUE(PlatformUsed[7]);
    EXPECT_NE(Platforms[7], old);
    EXPECT_EQ(Platforms[7]->Slot, 7);
    EXPECT_EQ(Platforms[7]->X, 555);
}

// An add that throws must leave nothing behind: no flag, no pointer and no sprite in the engine.
// The third wall then lands in slot 2, the one the failed add was heading for.
TEST_F(Pools, AConstructorErrorLeavesTheSlotFree) {
    AddWall("Wall", 0, 461);
    try {
        AddWall("NoSuchWall", 80, 461);
        // Reached only if the add didn't throw; FAIL then leaves the test at once.
        FAIL() << "no error";
    } catch (const platform::EError& e) {
        EXPECT_STREQ(e.what(), "Image 'NoSuchWall' not found");
    }
    EXPECT_FALSE(WallUsed[2]);
    EXPECT_EQ(Walls[2], nullptr);
    EXPECT_EQ(SpriteCount(), 1);
    AddWall("Wall", 160, 461);
    EXPECT_TRUE(WallUsed[2]);
    EXPECT_EQ(Walls[2]->Slot, 2);
}

TEST_F(Pools, AnEmptyItemTakesNoSlot) {
    AddLevelItem(ikNone, 100, 100);
    EXPECT_EQ(CountUsed(LevelItemUsed), 0);
    EXPECT_EQ(SpriteCount(), 0);
}

TEST_F(Pools, ARemovedSpriteStaysInTheEngineUntilTheDeadAreFreed) {
    AddWall("Wall", 0, 461);
    AddCloud("Cloud", 0, 111, 10);
    RemoveWall(1);
    RemoveCloud(1);
    EXPECT_FALSE(WallUsed[1]);
    EXPECT_FALSE(CloudUsed[1]);
    // Both sprites are still counted although their slots are free; the two numbers part only when
    // FreeDead runs.
    EXPECT_EQ(SpriteCount(), 2);
    EXPECT_EQ(DeadCount(), 2);
    form->MDXSpriteEngine.FreeDead();
    EXPECT_EQ(SpriteCount(), 0);
}

// The player is put on platform 2 by index alone. Removing platform 1 must leave that index as it
// is, and removing platform 2 must reset it to 0, the slot that never holds a platform.
TEST_F(Pools, RemovingAPlatformKillsItsEnginesAndDropsItsRider) {
    AddPlatform("Platform2", pkPatrolling, 100, 329, 0, 800, 50);
    AddPlatform("Platform2", pkPatrolling, 400, 329, 0, 800, 50);
    Player = new TPlayer("PlayerLeft");
    Player->PlatformIndex = 2;
    // Saved before the removal, so that the checks don't depend on what the pool keeps in a freed
    // slot.
    TPlatform* first = Platforms[1];
    RemovePlatform(1);
    EXPECT_TRUE(first->Deaded());
    EXPECT_TRUE(first->Engines[1]->Deaded());
    EXPECT_TRUE(first->Engines[2]->Deaded());
    EXPECT_EQ(Player->PlatformIndex, 2);
    EXPECT_FALSE(Platforms[2]->Engines[1]->Deaded());
    RemovePlatform(2);
    EXPECT_EQ(Player->PlatformIndex, 0);
    EXPECT_FALSE(Player->Deaded());
}

// HasFlame decides, not the pointer: both items point at a flame, but only the one with the flag
// set takes it along. The pool starts empty, so the two items are in slots 1 and 2.
TEST_F(Pools, RemovingAnItemKillsItsFlameOnlyWhenItHasOne) {
    TLevelItem* lit = LevelItems[Item(ikBomb, ipBurning)];
    TLevelItem* unlit = LevelItems[Item(ikBomb, ipArmed)];
    lit->Flame = Flame();
    lit->HasFlame = true;
    unlit->Flame = Flame(); // a stale reference that is not its flame
    unlit->HasFlame = false;
    RemoveLevelItem(1);
    RemoveLevelItem(2);
    EXPECT_TRUE(lit->Deaded());
    EXPECT_TRUE(lit->Flame->Deaded());
    EXPECT_TRUE(unlit->Deaded());
    EXPECT_FALSE(unlit->Flame->Deaded());
    EXPECT_EQ(CountUsed(LevelItemUsed), 0);
}

TEST_F(Pools, RemovingAMonsterKillsItsExplosionAndItsEngines) {
    TMonster* m = Monsters[Monster(5, msExploding)];
    m->Explosion = Flame();
    m->HasExplosion = true;
    // Engines are indexed from 1 up to EngineCount, so a count of 1 covers Engines[1] alone.
    m->EngineCount = 1;
    m->Engines[1] = Flame();
    m->Engines[2] = Flame(); // beyond EngineCount: not one of its engines
    TMonster* quiet = Monsters[Monster(3)];
    // An explosion pointer without its flag, the counterpart of the unlit item above.
    quiet->Explosion = Flame();
    quiet->HasExplosion = false;
    quiet->EngineCount = 0;
    RemoveMonster(1);
    RemoveMonster(2);
    EXPECT_TRUE(m->Deaded());
    EXPECT_TRUE(m->Explosion->Deaded());
    EXPECT_TRUE(m->Engines[1]->Deaded());
    EXPECT_FALSE(m->Engines[2]->Deaded());
    EXPECT_TRUE(quiet->Deaded());
    EXPECT_FALSE(quiet->Explosion->Deaded());
    EXPECT_EQ(CountMonsters(), 0);
}

// For a bullet the Exploded flag itself tells whether the explosion is its own; the whole bullet's
// flame must outlive it.
TEST_F(Pools, RemovingABulletKillsItsExplosionOnceItExploded) {
    AddBullet(4, true, 10, 300, 100, 0, 0);
    AddBullet(4, true, 10, 400, 100, 0, 0);
    TBullet* burst = Bullets[1];
    TBullet* whole = Bullets[2];
    burst->Explosion = Flame();
    burst->Exploded = true;
    whole->Explosion = Flame();
    whole->Exploded = false;
    RemoveBullet(1);
    RemoveBullet(2);
    EXPECT_TRUE(burst->Deaded());
    EXPECT_TRUE(burst->Explosion->Deaded());
    EXPECT_TRUE(whole->Deaded());
    EXPECT_FALSE(whole->Explosion->Deaded());
    EXPECT_FALSE(BulletUsed[1]);
    EXPECT_FALSE(BulletUsed[2]);
}

TEST_F(Pools, CountsSeeOnlyUsedSlots) {
    Item(ikBomb, ipArmed);
    Item(ikBomb, ipBurning);
    Item(ikMine, ipArmed);
    Item(ikDynamite, ipExploded);
    Item(ikDynamite, ipArmed);
    Item(ikGun, ipArmed);
    Item(ikMoney10, ipArmed);
    Item(ikMine, ipAppearing);
    // The freed slot 9 still points at an armed bomb. A count that ignored the used flags would
    // give 2 armed bombs, 4 armed hazards and 7 hazards.
    RemoveLevelItem(Item(ikBomb, ipArmed)); // stale in a free slot

    struct TCount {
        const char* What;
        int32_t Got, Expected;
    };
    // Bombs, mines and dynamite are the hazards, in whatever phase: two of each kind make 6, and
    // one of each is armed, which makes 3. The gun and the money are armed too but count as
    // neither.
    const TCount counts[] = {
        {"armed bombs", CountArmedItems(ikBomb), 1},
        {"armed mines", CountArmedItems(ikMine), 1},
        {"armed dynamite", CountArmedItems(ikDynamite), 1},
        {"armed guns", CountArmedItems(ikGun), 1},
        {"armed lives", CountArmedItems(ikLife), 0},
        {"armed hazards", CountArmedHazards(), 3},
        {"hazards", CountHazards(), 6},
    };
    for (const TCount& c : counts) EXPECT_EQ(c.Got, c.Expected) << c.What;

    Monster(2);
    Monster(2);
    Monster(3, msExploding);
    Monster(1);
    // Leaves a third monster of kind 2 in a freed slot, so the expected 2 of that kind also shows
    // that the flag is looked at.
    RemoveMonster(Monster(2));
    EXPECT_EQ(CountMonsters(), 4);
    EXPECT_EQ(CountMonstersOfKind(2), 2);
    EXPECT_EQ(CountMonstersOfKind(3), 1); // exploding ones count
    EXPECT_EQ(CountMonstersOfKind(1), 1);
    EXPECT_EQ(CountMonstersOfKind(5), 0);
}

// Each item meets only half of the condition: the money is armed but no hazard, the bomb is a
// hazard but already burning.
TEST_F(Pools, NoHazardToLightChangesNothing) {
    Item(ikMoney10, ipArmed);
    Item(ikBomb, ipBurning);
    LightHazard(1);
    EXPECT_EQ(LevelItems[1]->Phase, ipArmed);
    EXPECT_EQ(LevelItems[2]->Phase, ipBurning);
}

// LightHazard takes a position among the armed hazards in slot order, counted from 1, not a slot
// number. Here slots 4 and 9 qualify, so 2 means slot 9.
TEST_F(Pools, LightHazardCountsOnlyArmedHazards) {
    Item(ikMoney10, ipArmed);     // 1
    Item(ikBomb, ipBurning);      // 2
    Item(ikMine, ipAppearing);    // 3
    Item(ikMine, ipArmed);        // 4
    Item(ikGun, ipArmed);         // 5
    Item(ikDynamite, ipExploded); // 6
    Item(ikLife, ipArmed);        // 7
    Item(ikBomb, ipArmed);        // 8, removed below
    Item(ikMine, ipArmed);        // 9
    RemoveLevelItem(8);
    // Zero, a negative number and one past the two candidates must all light nothing. As nothing
    // changes, the calls can follow each other on the same items.
    for (int32_t n : {0, -1, 3}) {
        LightHazard(n);
        EXPECT_EQ(LevelItems[4]->Phase, ipArmed) << n;
        EXPECT_EQ(LevelItems[9]->Phase, ipArmed) << n;
    }
    LightHazard(2);
    // Had the removed bomb in slot 8 been counted, it would have been the second and slot 9 would
    // still be armed.
    EXPECT_EQ(LevelItems[9]->Phase, ipBurning);
    EXPECT_EQ(LevelItems[4]->Phase, ipArmed);
    EXPECT_EQ(LevelItems[1]->Phase, ipArmed);
    EXPECT_EQ(LevelItems[8]->Phase, ipArmed);
}

// Kinds 1 and 4 are spared and kind 2 explodes. The monster already exploding keeps its running
// flame, so just one sound and one sprite are added. Exploding frees no slot, hence still 4
// monsters.
TEST_F(Pools, TheMegaBombExplodesOnlyTheMonstersThatFlewIn) {
    TMonster* walker1 = Monsters[Monster(1)];
    TMonster* walker4 = Monsters[Monster(4)];
    TMonster* flyer = Monsters[Monster(2)];
    TMonster* exploding = Monsters[Monster(5, msExploding)];
    TFire* running = Flame();
    exploding->Explosion = running;
    exploding->HasExplosion = true;
    // Both baselines are taken after the setup, because the running flame is a sprite as well.
    const int sounds = PlayedSounds();
    const int sprites = SpriteCount();
    ExplodeMonsters();
    EXPECT_EQ(flyer->State, msExploding);
    EXPECT_TRUE(flyer->HasExplosion);
    EXPECT_EQ(walker1->State, msAlive);
    EXPECT_EQ(walker4->State, msAlive);
    EXPECT_FALSE(walker1->HasExplosion);
    EXPECT_EQ(exploding->Explosion, running);
    EXPECT_EQ(PlayedSounds(), sounds + 1);
    EXPECT_EQ(SpriteCount(), sprites + 1);
    EXPECT_EQ(CountMonsters(), 4);
}

// Kinds 1 and 4 stay and the others go, including one already exploding, which the mega bomb
// leaves alone.
TEST_F(Pools, ARespawnRemovesTheMonstersThatFlewIn) {
    TMonster* walker1 = Monsters[Monster(1)];
    TMonster* walker4 = Monsters[Monster(4)];
    // Makes a gap, so the removal has to go on past a free slot to reach slots 4 and 5.
    RemoveMonster(Monster(2)); // slot 3 free
    TMonster* flyer = Monsters[Monster(6)];
    TMonster* exploding = Monsters[Monster(3, msExploding)];
    RemoveSpawnedMonsters();
    EXPECT_TRUE(MonsterUsed[1]);
    EXPECT_TRUE(MonsterUsed[2]);
    EXPECT_FALSE(MonsterUsed[4]);
    EXPECT_FALSE(MonsterUsed[5]);
    EXPECT_FALSE(walker1->Deaded());
    EXPECT_FALSE(walker4->Deaded());
    EXPECT_TRUE(flyer->Deaded());
    EXPECT_TRUE(exploding->Deaded());
    EXPECT_EQ(CountMonsters(), 2);
}

TEST_F(Pools, ClearingAnEmptyLevelDoesNothing) {
    // A sprite in no pool, which clearing must leave alive.
    auto* other = new TFire("EngineFire", 0, 0, 4);
    ClearLevelObjects();
    EXPECT_FALSE(other->Deaded());
    EXPECT_EQ(DeadCount(), 0);
}

// Fills the pools and gives the items, monsters and bullets flames of their own, so that each
// sprite in the engine is either a pooled object or owned by one. After clearing, the dead must
// equal the whole sprite count; one forgotten flame would leave it short.
TEST_F(Pools, ClearingAFullLevelKillsEveryObjectAndFlame) {
    for (const TPoolCase& c : PoolCases)
        for (int i = 1; i <= c.Slots; ++i) c.Add();
    for (int32_t i = 1; i <= LevelItemSlots; ++i) {
        LevelItems[i]->Flame = Flame();
        LevelItems[i]->HasFlame = true;
    }
    for (int32_t i = 1; i <= MonsterSlots; ++i) {
        TMonster* m = Monsters[i];
        m->Explosion = Flame();
        m->HasExplosion = true;
        // Engines a monster already has are kept, since overwriting the pointers would leave live
        // flames that no monster owns and spoil the final count.
        if (m->EngineCount == 0) {
            m->EngineCount = 2;
            m->Engines[1] = Flame();
            m->Engines[2] = Flame();
        }
    }
    for (int32_t i = 1; i <= BulletSlots; ++i) {
        Bullets[i]->Explosion = Flame();
        Bullets[i]->Exploded = true;
    }
    ASSERT_EQ(DeadCount(), 0);
    ClearLevelObjects();
    EXPECT_EQ(DeadCount(), SpriteCount());
    // The range is Slots + 1 flags long, so slot 0 is checked here too.
    for (const TPoolCase& c : PoolCases)
        EXPECT_EQ(std::count(c.Used, c.Used + c.Slots + 1, true), 0) << c.Name;
    form->MDXSpriteEngine.FreeDead();
    EXPECT_EQ(SpriteCount(), 0);
}

// ClearPoolFlags resets only the flags. The sprites stay alive and the pointers stay in place,
// unlike with ClearLevelObjects, which marks the objects dead.
TEST_F(Pools, ANewGameFreesEverySlotWithoutTouchingTheObjects) {
    for (const TPoolCase& c : PoolCases) c.Add();
    TWall* wall = Walls[1];
    ClearPoolFlags();
    for (const TPoolCase& c : PoolCases)
        EXPECT_EQ(std::count(c.Used, c.Used + c.Slots + 1, true), 0) << c.Name;
    EXPECT_EQ(DeadCount(), 0);
    EXPECT_EQ(Walls[1], wall);
}

TEST_F(Pools, TheEightGroundTilesAreMarkedDead) {
    for (int i = 1; i <= 8; ++i) GroundTiles[i] = new shell::TCaption("Wall", (i - 1) * 100, 566);
    // Same class and picture as the tiles but not in GroundTiles, so it shows that removal goes by
    // the array and not by the kind of sprite.
    auto* panel = new shell::TCaption("Wall", 0, 585);
    RemoveGroundTiles();
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(GroundTiles[i]->Deaded()) << i;
    EXPECT_FALSE(panel->Deaded());
}

} // namespace

// A long headless run of a small level: consistent pools and one game per seed.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "services/captions.h"
#include "world/bullet.h"
#include "world/fire.h"
#include "world/level.h"
#include "world/level_item.h"
#include "world/monster.h"
#include "world/platform_sprite.h"
#include "world/pools.h"
#include "world/wall.h"
#include "world_fixture.h"

namespace {

using namespace world;

// A small level with one monster of each kind, run for a few thousand ticks while the test plays
// the spawner's part: flyers come back, hazards are lit, items and the player's shots appear.
class WorldRun : public testsupport::WorldTest {
protected:
    // What a run met. The test reads it at the end, to be sure that agreement came from an
    // eventful run and not from an empty field.
    struct TTally {
        std::set<int> MonsterKinds, BulletKinds;
        int HazardsExploded = 0, MonstersExploded = 0, Removals = 0;
    };

    void BuildScene() {
        // Ground tiles are numbered from 1 and stand 100 pixels apart from x = 0, so tile 3 is at
        // x = 200.
        for (int i = 1; i <= GroundTileCount; ++i) {
            GroundTiles[i] = new shell::TCaption("Green", (i - 1) * 100, 566);
            GroundKinds[i] = gkGrass;
        }
        BonusLifetime = 5000;
        Lives = 1000000; // the run is about the objects, not about the end of a game
        MakeRunningPlayer();
        AddPlatform("Platform1", 1, 80, 442, 0, 800, 0);
        AddPlatform("Platform1", 1, 480, 329, 0, 800, 0);
        AddPlatform("Platform2", 0, 250, 216, 100, 700, 60);
        AddWall("Wall", 0, 461);
        AddWall("Wall", 400, 348);
        AddWall("Wall", 720, 235);
        AddMonster(4, 0, 0);
        // Monsters are reached by slot, so these two must be added first, to an empty pool, where
        // they take slots 1 and 2. With another monster added before them, PlaceOnPlatform would
        // go to the wrong one.
        Monsters[1]->PlaceOnPlatform(1, 10, 10);
        AddMonster(1, 0, 0);
        Monsters[2]->PlaceOnPlatform(2, 10, 10);
        for (int kind : {2, 3, 5, 6, 7}) SpawnFlyer(kind);
        // Kinds 1, 2, 3, 1, 2, 3 at x = 60, 180 and so on to 660.
        for (int i = 0; i < 6; ++i)
            AddLevelItem(static_cast<uint8_t>(1 + i % 3), 60 + i * 120, 520);
    }

    // A real TPlayer, unlike the fixture's still one, so that its own steps run in MoveAll and
    // Play can steer it.
    void MakeRunningPlayer() {
        Player = new TPlayer("PlayerLeft");
        Player->X = 300;
        Player->Y = 400;
    }

    static void SpawnFlyer(int kind) {
        struct TEntry {
            double X, Y;
        };
        // Indexed by kind. Entries 0, 1 and 4 only fill places, since BuildScene puts kinds 1 and
        // 4 on platforms. Kinds 2, 3 and 6 start left of x = 0, kinds 5 and 7 at x = 898.
        const TEntry entries[] = {{0, 0}, {0, 0},     {-44, 149}, {-98, 111},
                                  {0, 0}, {898, 149}, {-45, 111}, {898, 111}};
        AddMonster(kind, entries[kind].X, entries[kind].Y);
    }

    // The spawner's part and the player's, before the sprites move.
    void Play(int tick) {
        if (tick % 200 == 0)
            for (int kind : {2, 3, 5, 6, 7})
                if (CountMonstersOfKind(kind) == 0) SpawnFlyer(kind);
        // The draws here come from one seeded sequence: at tick 360 the hazard is drawn first,
        // then the item, then the player's move. Adding or reordering a draw changes the rest of
        // the run, though alike for both runs of a seed.
        if (tick % 90 == 0) LightHazard(shell::Random(CountArmedHazards()) + 1);
        if (tick % 120 == 0) {
            const uint8_t kind = static_cast<uint8_t>(shell::Random(11) + 1);
            AddLevelItem(kind, shell::Random(700) + 20, shell::Random(450) + 60);
        }
        // The shot starts at X + 42 when Facing is 1 and at X + 8 otherwise; the sign of its speed
        // gives the direction.
        if (tick % 15 == 0 && Player->State == psNormal) {
            const double vx = Player->Facing == 1 ? 500 : -500;
            AddBullet(1, false, 0, Player->X + (vx > 0 ? 42 : 8), Player->Y + 25.6, vx, 0);
        }
        if (tick % 60 == 0) {
            switch (shell::Random(4)) {
            case 0: Player->MoveLeft(); break;
            case 1: Player->MoveRight(); break;
            case 2: Player->StopMoving(); break;
            default: Player->Jump(); break;
            }
        }
        if (Player->Energy < 3) Player->Energy = 5;
    }

    // After the move: a used flag exactly where a live object sits in its slot, the flames of
    // every removed object dead, and no live flame that nothing live owns.
    void CheckPools(int tick, TTally& tally) {
        SCOPED_TRACE(tick);
        // Filled by the first pass and the player's flames, read by the last pass. One pass would
        // not do, because a flame may come before its owner in the engine.
        std::set<const platform::TSprite*> owned;
        auto own = [&](const platform::TSprite* s) {
            // A null or dead flame claims nothing, so a pointer that is not set may be passed.
            if (s && !s->Deaded()) owned.insert(s);
        };
        // A flame goes with its owner: dead with a removed one, owned by a live one.
        auto follows = [&](const platform::TSprite* owner, const platform::TSprite* flame) {
            if (!owner->Deaded()) {
                own(flame);
            } else if (!flame->Deaded()) {
                ADD_FAILURE() << "a live flame of a removed object";
            }
        };
        platform::TSpriteEngine& engine = form->MDXSpriteEngine;
        for (int i = 0; i < engine.Count(); ++i) {
            platform::TSprite* s = engine.Item(i);
            if (auto* m = dynamic_cast<TMonster*>(s)) {
                // Tested both ways: a live monster must be the one its slot names, a dead one must
                // not be. The pointer matters when a newer monster has already taken a dead one's
                // slot.
                const bool listed = MonsterUsed[m->Slot] && Monsters[m->Slot] == m;
                ASSERT_EQ(listed, !m->Deaded()) << "monster kind " << m->Kind;
                for (int e = 1; e <= m->EngineCount; ++e) follows(m, m->Engines[e]);
                // With a dead owner, follows reads the flame without a null test, so the flag is
                // asked first.
                if (m->HasExplosion) follows(m, m->Explosion);
                tally.MonsterKinds.insert(m->Kind);
            } else if (auto* b = dynamic_cast<TBullet*>(s)) {
                const bool listed = BulletUsed[b->Slot] && Bullets[b->Slot] == b;
                ASSERT_EQ(listed, !b->Deaded()) << "bullet kind " << int(b->Kind);
                if (b->Exploded) follows(b, b->Explosion);
                tally.BulletKinds.insert(b->Kind);
            } else if (auto* item = dynamic_cast<TLevelItem*>(s)) {
                const bool listed = LevelItemUsed[item->Slot] && LevelItems[item->Slot] == item;
                ASSERT_EQ(listed, !item->Deaded()) << "item kind " << int(item->Kind);
                if (item->HasFlame) follows(item, item->Flame);
            } else if (auto* p = dynamic_cast<TPlatform*>(s)) {
                // A dead platform claims nothing, so an engine flame that outlives it fails in the
                // last pass.
                if (p->HasEngines && !p->Deaded()) {
                    own(p->Engines[1]);
                    own(p->Engines[2]);
                }
            }
        }
        own(Player->JumpFlame);
        own(Player->EngineFlame);
        own(Player->GunFlame);
        // Now from the slots to the objects: whatever a used slot points to must carry that slot's
        // number. The next two loops do the same for bullets and items.
        for (int i = 1; i <= MonsterSlots; ++i) {
            if (MonsterUsed[i]) {
                ASSERT_EQ(Monsters[i]->Slot, i);
            }
        }
        for (int i = 1; i <= BulletSlots; ++i) {
            if (BulletUsed[i]) {
                ASSERT_EQ(Bullets[i]->Slot, i);
            }
        }
        for (int i = 1; i <= LevelItemSlots; ++i) {
            if (LevelItemUsed[i]) {
                ASSERT_EQ(LevelItems[i]->Slot, i);
            }
        }
        for (int i = 0; i < engine.Count(); ++i) {
            const auto* f = dynamic_cast<const TFire*>(engine.Item(i));
            if (f && !f->Deaded()) {
                ASSERT_EQ(owned.count(f), 1u)
                    << "a flame of " << f->Image->Name() << " nobody owns";
            }
        }
    }

    // Positions of every live pooled object now and then, to compare two runs.
    std::vector<double> Run(uint32_t seed, int ticks, TTally& tally) {
        // Seeded before the scene is built, so that draws made while building repeat as well.
        shell::Randomize(seed);
        BuildScene();
        std::vector<double> trace;
        std::set<const TMonster*> exploding;
        std::set<const TLevelItem*> exploded;
        for (int tick = 1; tick <= ticks; ++tick) {
            // The order matters: last tick's dead go first, new objects join before the move, and
            // the check runs before the next FreeDead, while removed objects can still be read.
            form->MDXSpriteEngine.FreeDead();
            Play(tick);
            form->MDXSpriteEngine.MoveAll(1);
            CheckPools(tick, tally);
            // An ASSERT in CheckPools leaves only that method, so the run has to stop itself here.
            if (HasFailure()) return trace;
            // The insert succeeds only once for a monster, so one that explodes over many ticks
            // counts once.
            for (int i = 1; i <= MonsterSlots; ++i)
                if (MonsterUsed[i] && Monsters[i]->State == msExploding &&
                    exploding.insert(Monsters[i]).second)
                    ++tally.MonstersExploded;
            for (int i = 1; i <= LevelItemSlots; ++i)
                if (LevelItemUsed[i] && LevelItems[i]->Phase == ipExploded &&
                    exploded.insert(LevelItems[i]).second)
                    ++tally.HazardsExploded;
            if (tick % 50 != 0) continue;
            for (int i = 1; i <= MonsterSlots; ++i)
                if (MonsterUsed[i])
                    trace.insert(trace.end(), {double(i), double(Monsters[i]->Kind), Monsters[i]->X,
                                               Monsters[i]->Y});
            for (int i = 1; i <= BulletSlots; ++i)
                if (BulletUsed[i])
                    trace.insert(trace.end(), {double(i), double(Bullets[i]->Kind), Bullets[i]->X,
                                               Bullets[i]->Y});
            for (int i = 1; i <= LevelItemSlots; ++i)
                if (LevelItemUsed[i])
                    trace.insert(trace.end(),
                                 {double(i), double(LevelItems[i]->Phase), LevelItems[i]->X});
            trace.insert(trace.end(), {Player->X, Player->Y, double(GameScore)});
        }
        return trace;
    }

    // Empties the engine and resets the globals, so that the second run starts like the first.
    // State that steers the game and is left over here would show up as a difference between the
    // traces.
    void Forget() {
        form->MDXSpriteEngine.Clear();
        shell::ForgetSprites();
        ResetPoolsGlobals();
        ResetGameStateGlobals();
        ResetLevelGlobals();
    }
};

TEST_F(WorldRun, PoolsStayConsistentAndTheSameSeedPlaysTheSameGame) {
    constexpr int Ticks = 4000;
    TTally first, second;
    const std::vector<double> a = Run(20261219, Ticks, first);
    ASSERT_FALSE(HasFailure());
    Forget();
    const std::vector<double> b = Run(20261219, Ticks, second);
    ASSERT_FALSE(HasFailure());
    // Compared exactly, with no tolerance: the same seed must repeat the same arithmetic.
    EXPECT_EQ(a, b);
    // The run met what it is meant to test.
    EXPECT_EQ(first.MonsterKinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    // The test itself fires only kind 1, so kinds 2 to 5 have to come from the game's own code.
    EXPECT_EQ(first.BulletKinds, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_GT(first.HazardsExploded, 3);
    EXPECT_GT(first.MonstersExploded, 3);
    // 80 samples hold 240 numbers from the player and the score, so passing 1000 needs pooled
    // objects in the trace.
    EXPECT_GT(a.size(), 1000u);
}

} // namespace

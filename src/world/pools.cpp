// The six fixed object pools of a level and their bulk routines.
#include "world/pools.h"

#include "world/bullet.h"
#include "world/cloud.h"
#include "world/fire.h"
#include "world/game_state.h"
#include "world/level_item.h"
#include "world/monster.h"
#include "world/platform.h"
#include "world/player.h"
#include "world/wall.h"

namespace world {

TPoolsState Pools;

TPlatform* (&Platforms)[PlatformSlots + 1] = Pools.Platforms;
bool (&PlatformUsed)[PlatformSlots + 1] = Pools.PlatformUsed;
TCloud* (&Clouds)[CloudSlots + 1] = Pools.Clouds;
bool (&CloudUsed)[CloudSlots + 1] = Pools.CloudUsed;
TWall* (&Walls)[WallSlots + 1] = Pools.Walls;
bool (&WallUsed)[WallSlots + 1] = Pools.WallUsed;
TLevelItem* (&LevelItems)[LevelItemSlots + 1] = Pools.LevelItems;
bool (&LevelItemUsed)[LevelItemSlots + 1] = Pools.LevelItemUsed;
TMonster* (&Monsters)[MonsterSlots + 1] = Pools.Monsters;
bool (&MonsterUsed)[MonsterSlots + 1] = Pools.MonsterUsed;
TBullet* (&Bullets)[BulletSlots + 1] = Pools.Bullets;
bool (&BulletUsed)[BulletSlots + 1] = Pools.BulletUsed;

namespace {

// Takes the first free slot and stores what make(slot) returns there. A full pool makes nothing;
// a constructor that throws leaves the slot free and the error goes on to the caller.
template <typename T, int N, typename Make>
void AddToPool(T* (&refs)[N], bool (&used)[N], Make make) {
    for (int32_t slot = 1; slot < N; ++slot) {
        if (!used[slot]) {
            refs[slot] = make(slot);
            used[slot] = true;
            return;
        }
    }
}

void KillFlame(TFire* flame) {
    if (flame) flame->MarkDead();
}

bool IsHazard(uint8_t kind) { return kind == ikBomb || kind == ikMine || kind == ikDynamite; }

// The walking kinds belong to the level; the others flew in.
bool FlewIn(const TMonster& m) { return m.Kind != 1 && m.Kind != 4; }

} // namespace

void AddPlatform(const std::string& name, uint8_t kind, double x, double y, double minX,
                 double maxX, double speed) {
    AddToPool(Platforms, PlatformUsed, [&](int32_t slot) {
        return new TPlatform(name, kind, slot, x, y, minX, maxX, speed);
    });
}

void AddCloud(const std::string& name, double x, double y, double speed) {
    AddToPool(Clouds, CloudUsed, [&](int32_t slot) { return new TCloud(name, slot, x, y, speed); });
}

void AddWall(const std::string& name, double x, double y) {
    AddToPool(Walls, WallUsed, [&](int32_t slot) { return new TWall(name, slot, x, y); });
}

void AddLevelItem(uint8_t kind, double x, double y) {
    // The bonus spawner hands over an empty draw this way.
    if (kind == ikNone) return;
    AddToPool(LevelItems, LevelItemUsed,
              [&](int32_t slot) { return new TLevelItem(kind, slot, x, y); });
}

void AddMonster(int32_t kind, double x, double y) {
    AddToPool(Monsters, MonsterUsed, [&](int32_t slot) { return new TMonster(kind, slot, x, y); });
}

void AddBullet(uint8_t kind, bool enemy, int32_t damage, double x, double y, double vx, double vy) {
    AddToPool(Bullets, BulletUsed,
              [&](int32_t slot) { return new TBullet(kind, slot, x, y, vx, vy, enemy, damage); });
}

void RemovePlatform(int32_t slot) {
    PlatformUsed[slot] = false;
    TPlatform* p = Platforms[slot];
    if (p->HasEngines) {
        KillFlame(p->Engines[1]);
        KillFlame(p->Engines[2]);
    }
    // A free slot carries nobody.
    if (Player && Player->PlatformIndex == slot) Player->PlatformIndex = 0;
    p->MarkDead();
}

void RemoveCloud(int32_t slot) {
    CloudUsed[slot] = false;
    Clouds[slot]->MarkDead();
}

void RemoveWall(int32_t slot) {
    WallUsed[slot] = false;
    Walls[slot]->MarkDead();
}

void RemoveLevelItem(int32_t slot) {
    LevelItemUsed[slot] = false;
    TLevelItem* item = LevelItems[slot];
    if (item->HasFlame) KillFlame(item->Flame);
    item->MarkDead();
}

void RemoveMonster(int32_t slot) {
    MonsterUsed[slot] = false;
    TMonster* m = Monsters[slot];
    if (m->HasExplosion) KillFlame(m->Explosion);
    for (int32_t i = 1; i <= m->EngineCount; ++i) KillFlame(m->Engines[i]);
    m->MarkDead();
}

void RemoveBullet(int32_t slot) {
    BulletUsed[slot] = false;
    TBullet* b = Bullets[slot];
    if (b->Exploded) KillFlame(b->Explosion);
    b->MarkDead();
}

int32_t CountArmedItems(uint8_t kind) {
    int32_t n = 0;
    for (int32_t i = 1; i <= LevelItemSlots; ++i) {
        if (LevelItemUsed[i] && LevelItems[i]->Kind == kind && LevelItems[i]->Phase == ipArmed) ++n;
    }
    return n;
}

int32_t CountArmedHazards() {
    int32_t n = 0;
    for (int32_t i = 1; i <= LevelItemSlots; ++i) {
        if (LevelItemUsed[i] && IsHazard(LevelItems[i]->Kind) && LevelItems[i]->Phase == ipArmed)
            ++n;
    }
    return n;
}

int32_t CountHazards() {
    int32_t n = 0;
    for (int32_t i = 1; i <= LevelItemSlots; ++i) {
        if (LevelItemUsed[i] && IsHazard(LevelItems[i]->Kind)) ++n;
    }
    return n;
}

int32_t CountMonsters() {
    int32_t n = 0;
    for (int32_t i = 1; i <= MonsterSlots; ++i) {
        if (MonsterUsed[i]) ++n;
    }
    return n;
}

int32_t CountMonstersOfKind(int32_t kind) {
    int32_t n = 0;
    for (int32_t i = 1; i <= MonsterSlots; ++i) {
        if (MonsterUsed[i] && Monsters[i]->Kind == kind) ++n;
    }
    return n;
}

void LightHazard(int32_t n) {
    int32_t counter = 0;
    for (int32_t i = 1; i <= LevelItemSlots; ++i) {
        if (LevelItemUsed[i] && IsHazard(LevelItems[i]->Kind) && LevelItems[i]->Phase == ipArmed) {
            ++counter;
            if (counter == n) {
                LevelItems[i]->LightFuse();
                return;
            }
        }
    }
}

void ExplodeMonsters() {
    for (int32_t i = 1; i <= MonsterSlots; ++i) {
        // One already exploding keeps its running explosion.
        if (MonsterUsed[i] && FlewIn(*Monsters[i]) && Monsters[i]->State != msExploding) {
            Monsters[i]->Explode();
        }
    }
}

void RemoveSpawnedMonsters() {
    for (int32_t i = 1; i <= MonsterSlots; ++i) {
        if (MonsterUsed[i] && FlewIn(*Monsters[i])) RemoveMonster(i);
    }
}

void ClearLevelObjects() {
    for (int32_t i = 1; i <= PlatformSlots; ++i) {
        if (PlatformUsed[i]) RemovePlatform(i);
    }
    for (int32_t i = 1; i <= CloudSlots; ++i) {
        if (CloudUsed[i]) RemoveCloud(i);
    }
    for (int32_t i = 1; i <= WallSlots; ++i) {
        if (WallUsed[i]) RemoveWall(i);
    }
    for (int32_t i = 1; i <= LevelItemSlots; ++i) {
        if (LevelItemUsed[i]) RemoveLevelItem(i);
    }
    for (int32_t i = 1; i <= MonsterSlots; ++i) {
        if (MonsterUsed[i]) RemoveMonster(i);
    }
    for (int32_t i = 1; i <= BulletSlots; ++i) {
        if (BulletUsed[i]) RemoveBullet(i);
    }
}

void RemoveGroundTiles() {
    for (int32_t i = 1; i <= 8; ++i) {
        if (GroundTiles[i]) GroundTiles[i]->MarkDead();
    }
}

void ClearPoolFlags() {
    // No pooled object exists at a new game, so the stale references are left alone.
    for (bool& f : PlatformUsed) f = false;
    for (bool& f : CloudUsed) f = false;
    for (bool& f : WallUsed) f = false;
    for (bool& f : LevelItemUsed) f = false;
    for (bool& f : MonsterUsed) f = false;
    for (bool& f : BulletUsed) f = false;
}

void ResetPoolsGlobals() { Pools = TPoolsState{}; }

} // namespace world

// The object pools: taking a slot, freeing it with the object's flames, counts and sweeps.
#include "world/pools.h"

#include "world/bullet.h"
#include "world/cloud.h"
#include "world/fire.h"
#include "world/game_state.h"
#include "world/level_item.h"
#include "world/monster.h"
#include "world/platform_sprite.h"
#include "world/player.h"
#include "world/wall.h"

namespace world {

namespace {

// Each pool is a pair of parallel arrays: index i in one holds the object, and the same index in
// the other says whether the slot is taken. The arrays have one entry more than the pool has
// slots, so a slot number is used directly as an index. Keeping all the pairs in one struct lets
// ResetPoolsGlobals restore them with one assignment.
struct TPoolsState {
    TPlatform* Platforms[PlatformSlots + 1] = {};
    bool PlatformUsed[PlatformSlots + 1] = {};
    TCloud* Clouds[CloudSlots + 1] = {};
    bool CloudUsed[CloudSlots + 1] = {};
    TWall* Walls[WallSlots + 1] = {};
    bool WallUsed[WallSlots + 1] = {};
    TLevelItem* LevelItems[LevelItemSlots + 1] = {};
    bool LevelItemUsed[LevelItemSlots + 1] = {};
    TMonster* Monsters[MonsterSlots + 1] = {};
    bool MonsterUsed[MonsterSlots + 1] = {};
    TBullet* Bullets[BulletSlots + 1] = {};
    bool BulletUsed[BulletSlots + 1] = {};
};

TPoolsState State;

} // namespace

// These public names are references bound to the arrays inside State, not copies. They stay valid
// because State is only ever assigned to in place, so a write through either name is seen through
// the other.
TPlatform* (&Platforms)[PlatformSlots + 1] = State.Platforms;
bool (&PlatformUsed)[PlatformSlots + 1] = State.PlatformUsed;
TCloud* (&Clouds)[CloudSlots + 1] = State.Clouds;
bool (&CloudUsed)[CloudSlots + 1] = State.CloudUsed;
TWall* (&Walls)[WallSlots + 1] = State.Walls;
bool (&WallUsed)[WallSlots + 1] = State.WallUsed;
TLevelItem* (&LevelItems)[LevelItemSlots + 1] = State.LevelItems;
bool (&LevelItemUsed)[LevelItemSlots + 1] = State.LevelItemUsed;
TMonster* (&Monsters)[MonsterSlots + 1] = State.Monsters;
bool (&MonsterUsed)[MonsterSlots + 1] = State.MonsterUsed;
TBullet* (&Bullets)[BulletSlots + 1] = State.Bullets;
bool (&BulletUsed)[BulletSlots + 1] = State.BulletUsed;

namespace {

// Takes the first free slot and stores what make(slot) returns there. A full pool makes nothing;
// a constructor that throws leaves the slot free and the error goes on to the caller.
template <typename T, int N, typename Make>
void AddToPool(T* (&refs)[N], bool (&used)[N], Make make) {
    // N is deduced from the array, so it is the slot count plus one. For clouds N is 6 and the
    // loop tries slots 1 to 5.
    for (int32_t slot = 1; slot < N; ++slot) {
        if (!used[slot]) {
            // Whatever stale reference the slot still held is overwritten here. Nothing is
            // deleted, since removal only marks an object dead.
            refs[slot] = make(slot);
            used[slot] = true;
            return;
        }
    }
}

// Accepts null, so the Remove routines can pass a flame reference without testing it first.
void KillFlame(TFire* flame) {
    if (flame) flame->MarkDead();
}

// How many used slots hold an object that passes the test.
template <typename T, int N, typename Test>
int32_t CountUsed(T* const (&refs)[N], const bool (&used)[N], Test test) {
    // The flag is tested before the reference is followed, because a free slot holds null or a
    // stale object.
    int32_t n = 0;
    for (int32_t slot = 1; slot < N; ++slot)
        if (used[slot] && test(*refs[slot])) ++n;
    return n;
}

// Removes the object of every used slot, in slot order.
template <int N>
void RemoveEveryUsed(const bool (&used)[N], void (*remove)(int32_t)) {
    // The remove routine clears the flag of the slot being visited while this loop runs. That
    // disturbs nothing, as a slot is looked at once and the flags of later slots are untouched.
    for (int32_t slot = 1; slot < N; ++slot)
        if (used[slot]) remove(slot);
}

// Shared by CountArmedHazards and LightHazard, so the count and the numbering of armed hazards
// agree.
bool IsArmedHazard(const TLevelItem& item) { return IsHazard(item.Kind) && item.Phase == ipArmed; }

// The walking kinds belong to the level; the others flew in.
bool FlewIn(const TMonster& m) { return !IsWalker(m.Kind); }

} // namespace

void AddPlatform(const std::string& name, uint8_t kind, double x, double y, double minX,
                 double maxX, double speed) {
    // The lambda captures the arguments by reference, which holds because AddToPool calls it
    // before returning. The slot goes to the constructor so that the object is given its own
    // index.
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
    // The argument order changes here: the constructor takes enemy and damage last, after the
    // position and velocity.
    AddToPool(Bullets, BulletUsed,
              [&](int32_t slot) { return new TBullet(kind, slot, x, y, vx, vy, enemy, damage); });
}

// The slot must have held an object, since the reference is followed without a null test. The same
// holds for the other Remove routines.
void RemovePlatform(int32_t slot) {
    PlatformUsed[slot] = false;
    TPlatform* p = Platforms[slot];
    if (p->HasEngines) {
        KillFlame(p->Engines[1]);
        KillFlame(p->Engines[2]);
    }
    // A free slot carries nobody.
    if (Player && Player->PlatformIndex == slot) Player->PlatformIndex = 0;
    // Marking comes last, after the engine flames have been reached through the platform.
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
    // Engines are numbered from 1, and a count of 0 skips the loop.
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
    return CountUsed(LevelItems, LevelItemUsed, [kind](const TLevelItem& item) {
        return item.Kind == kind && item.Phase == ipArmed;
    });
}

int32_t CountArmedHazards() { return CountUsed(LevelItems, LevelItemUsed, IsArmedHazard); }

// Counts hazards in any phase, so the result is never below CountArmedHazards.
int32_t CountHazards() {
    return CountUsed(LevelItems, LevelItemUsed,
                     [](const TLevelItem& item) { return IsHazard(item.Kind); });
}

int32_t CountMonsters() {
    // The test accepts everything, so monsters that are already exploding count too while their
    // slot is in use.
    return CountUsed(Monsters, MonsterUsed, [](const TMonster&) { return true; });
}

int32_t CountMonstersOfKind(int32_t kind) {
    return CountUsed(Monsters, MonsterUsed, [kind](const TMonster& m) { return m.Kind == kind; });
}

// Here n is a position among the armed hazards in slot order, not a slot number. With armed
// hazards in slots 2, 5 and 9, n = 2 lights the one in slot 5. An n below 1 or above
// CountArmedHazards lights nothing.
void LightHazard(int32_t n) {
    int32_t counter = 0;
    for (int32_t i = 1; i <= LevelItemSlots; ++i) {
        if (LevelItemUsed[i] && IsArmedHazard(*LevelItems[i])) {
            ++counter;
            if (counter == n) {
                LevelItems[i]->LightFuse();
                return;
            }
        }
    }
}

// Starts explosions without freeing any slot itself, unlike RemoveSpawnedMonsters.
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
        // There is no test of State here, so monsters in mid-explosion go as well, and
        // RemoveMonster takes their explosion flame with them.
        if (MonsterUsed[i] && FlewIn(*Monsters[i])) RemoveMonster(i);
    }
}

void ClearLevelObjects() {
    // Going through the Remove routines, rather than clearing flags, also ends the flames and
    // resets the player's PlatformIndex if it names a removed platform. Ground tiles are not
    // pooled and need RemoveGroundTiles.
    RemoveEveryUsed(PlatformUsed, RemovePlatform);
    RemoveEveryUsed(CloudUsed, RemoveCloud);
    RemoveEveryUsed(WallUsed, RemoveWall);
    RemoveEveryUsed(LevelItemUsed, RemoveLevelItem);
    RemoveEveryUsed(MonsterUsed, RemoveMonster);
    RemoveEveryUsed(BulletUsed, RemoveBullet);
}

void RemoveGroundTiles() {
    for (int32_t i = 1; i <= GroundTileCount; ++i) {
        // Ground tiles have no used flags, so null marks an absent one. The references stay in the
        // array after marking.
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

// Sets every reference to null as well as every flag to false, which ClearPoolFlags does not. No
// object is marked dead or deleted.
void ResetPoolsGlobals() { State = TPoolsState{}; }

} // namespace world

// The six fixed object pools of a level, indexed from 1, and their bulk routines.
#pragma once
#include <cstdint>
#include <string>

namespace world {

class TPlatform;
class TCloud;
class TWall;
class TLevelItem;
class TMonster;
class TBullet;

constexpr int PlatformSlots = 20;
constexpr int CloudSlots = 5;
constexpr int WallSlots = 200;
constexpr int LevelItemSlots = 50;
constexpr int MonsterSlots = 10;
constexpr int BulletSlots = 20;

// Slot 0 of every array is unused. The reference in a free slot is stale.
extern TPlatform* (&Platforms)[PlatformSlots + 1];
extern bool (&PlatformUsed)[PlatformSlots + 1];
extern TCloud* (&Clouds)[CloudSlots + 1];
extern bool (&CloudUsed)[CloudSlots + 1];
extern TWall* (&Walls)[WallSlots + 1];
extern bool (&WallUsed)[WallSlots + 1];
extern TLevelItem* (&LevelItems)[LevelItemSlots + 1];
extern bool (&LevelItemUsed)[LevelItemSlots + 1];
extern TMonster* (&Monsters)[MonsterSlots + 1];
extern bool (&MonsterUsed)[MonsterSlots + 1];
extern TBullet* (&Bullets)[BulletSlots + 1];
extern bool (&BulletUsed)[BulletSlots + 1];

// Each takes the first free slot; with none free nothing is made and nothing is said.
void AddPlatform(const std::string& name, uint8_t kind, double x, double y, double minX,
                 double maxX, double speed);
void AddCloud(const std::string& name, double x, double y, double speed);
void AddWall(const std::string& name, double x, double y);
void AddLevelItem(uint8_t kind, double x, double y); // kind 0: nothing
void AddMonster(int32_t kind, double x, double y);
void AddBullet(uint8_t kind, bool enemy, int32_t damage, double x, double y, double vx, double vy);

// Each frees the slot, marks the object's flames dead, then the object.
void RemovePlatform(int32_t slot);
void RemoveCloud(int32_t slot);
void RemoveWall(int32_t slot);
void RemoveLevelItem(int32_t slot);
void RemoveMonster(int32_t slot);
void RemoveBullet(int32_t slot);

int32_t CountArmedItems(uint8_t kind);
int32_t CountArmedHazards();
int32_t CountHazards();
int32_t CountMonsters();
int32_t CountMonstersOfKind(int32_t kind);

void LightHazard(int32_t n);
void ExplodeMonsters();
void RemoveSpawnedMonsters();
void ClearLevelObjects();
void RemoveGroundTiles();
// Frees every slot without touching any object (a new game).
void ClearPoolFlags();

void ResetPoolsGlobals();

} // namespace world

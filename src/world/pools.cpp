// UNBUILT: placeholder bodies so the world links; replaced by the pools' own code.
#include "world/pools.h"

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

void AddPlatform(const std::string&, uint8_t, double, double, double, double, double) {}
void AddCloud(const std::string&, double, double, double) {}
void AddWall(const std::string&, double, double) {}
void AddLevelItem(uint8_t, double, double) {}
void AddMonster(int32_t, double, double) {}
void AddBullet(uint8_t, bool, int32_t, double, double, double, double) {}
void RemovePlatform(int32_t) {}
void RemoveCloud(int32_t) {}
void RemoveWall(int32_t) {}
void RemoveLevelItem(int32_t) {}
void RemoveMonster(int32_t) {}
void RemoveBullet(int32_t) {}
int32_t CountArmedItems(uint8_t) { return 0; }
int32_t CountArmedHazards() { return 0; }
int32_t CountHazards() { return 0; }
int32_t CountMonsters() { return 0; }
int32_t CountMonstersOfKind(int32_t) { return 0; }
void LightHazard(int32_t) {}
void ExplodeMonsters() {}
void RemoveSpawnedMonsters() {}
void ClearLevelObjects() {}
void RemoveGroundTiles() {}
void ClearPoolFlags() {}
void ResetPoolsGlobals() { Pools = TPoolsState{}; }

} // namespace world

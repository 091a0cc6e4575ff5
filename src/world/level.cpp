// UNBUILT: placeholder bodies so the world links.
#include "world/level.h"

namespace world {

TLevelState LevelState;

int32_t (&FloorY)[RowCount] = LevelState.FloorY;
int32_t (&LevelGrid)[RowCount][MaxRowCells] = LevelState.LevelGrid;
uint8_t (&GroundKinds)[GroundTileCount + 1] = LevelState.GroundKinds;
int32_t& CloudInterval = LevelState.CloudInterval;
int32_t& PlatformInterval = LevelState.PlatformInterval;
int32_t& MonsterInterval = LevelState.MonsterInterval;
int32_t& ItemInterval = LevelState.ItemInterval;
int32_t& FuseInterval = LevelState.FuseInterval;
int32_t& BonusLifetime = LevelState.BonusLifetime;
bool (&MonsterKindEnabled)[MonsterKinds + 1] = LevelState.MonsterKindEnabled;
int32_t& CloudTimer = LevelState.CloudTimer;
int32_t& PlatformTimer = LevelState.PlatformTimer;
int32_t& MonsterTimer = LevelState.MonsterTimer;
int32_t& FuseTimer = LevelState.FuseTimer;
int32_t& ItemTimer = LevelState.ItemTimer;

void ComputeFloorY() {}
void StartLevel(int32_t) {}
void ClearLevelGrid() {}
void FillLevelGrid() {}
void BuildLevel() {}
bool IsSpotFree(uint8_t, int32_t, int32_t) { return false; }
void SpawnTick() {}
void SpawnMonster(int32_t) {}
void ResetLevelGlobals() { LevelState = TLevelState{}; }

} // namespace world

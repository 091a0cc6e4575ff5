// Level generation from the row layouts, the difficulty and the timed spawners.
#pragma once
#include <cstdint>

namespace world {

constexpr int RowCount = 9;       // rows 0 (bottom) to 8 (top)
constexpr int MaxRowCells = 10;
constexpr int GroundTileCount = 8;
constexpr int MonsterKinds = 7;

enum TGroundKind : uint8_t { gkWater = 0, gkGrass = 1 };

struct TLevelState {
    int32_t FloorY[RowCount] = {};
    int32_t LevelGrid[RowCount][MaxRowCells] = {};
    uint8_t GroundKinds[GroundTileCount + 1] = {};     // 1-based
    // Difficulty, in ms.
    int32_t CloudInterval = 0;
    int32_t PlatformInterval = 0;
    int32_t MonsterInterval = 0;
    int32_t ItemInterval = 0;
    int32_t FuseInterval = 0;
    int32_t BonusLifetime = 0;
    bool MonsterKindEnabled[MonsterKinds + 1] = {};   // 1-based
    // Countdowns, in ms.
    int32_t CloudTimer = 0;
    int32_t PlatformTimer = 0;
    int32_t MonsterTimer = 0;
    int32_t FuseTimer = 0;
    int32_t ItemTimer = 0;
};

extern TLevelState LevelState;

extern int32_t (&FloorY)[RowCount];
extern int32_t (&LevelGrid)[RowCount][MaxRowCells];
extern uint8_t (&GroundKinds)[GroundTileCount + 1];
extern int32_t& CloudInterval;
extern int32_t& PlatformInterval;
extern int32_t& MonsterInterval;
extern int32_t& ItemInterval;
extern int32_t& FuseInterval;
extern int32_t& BonusLifetime;
extern bool (&MonsterKindEnabled)[MonsterKinds + 1];
extern int32_t& CloudTimer;
extern int32_t& PlatformTimer;
extern int32_t& MonsterTimer;
extern int32_t& FuseTimer;
extern int32_t& ItemTimer;

// FloorY from the row heights (once per game).
void ComputeFloorY();
void StartLevel(int32_t n);
void ClearLevelGrid();
void FillLevelGrid();
void BuildLevel();
bool IsSpotFree(uint8_t kind, int32_t x, int32_t y);
void SpawnTick();
void SpawnMonster(int32_t kind);

void ResetLevelGlobals();

} // namespace world

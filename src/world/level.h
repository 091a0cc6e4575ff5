// Level generation from the row layouts, the difficulty and the timed spawners.
#pragma once
#include <cstdint>

namespace world {

constexpr int RowCount = 9; // rows 0 (bottom) to 8 (top)
constexpr int MaxRowCells = 10;
constexpr int GroundTileCount = 8;
constexpr int MonsterKinds = 7; // kinds 1 to 7

enum TGroundKind : uint8_t { gkWater = 0, gkGrass = 1 };

extern int32_t (&FloorY)[RowCount];
extern int32_t (&LevelGrid)[RowCount][MaxRowCells];
extern uint8_t (&GroundKinds)[GroundTileCount + 1]; // 1-based
// Difficulty, in ms.
extern int32_t& CloudInterval;
extern int32_t& PlatformInterval;
extern int32_t& MonsterInterval;
extern int32_t& ItemInterval;
extern int32_t& FuseInterval;
extern int32_t& BonusLifetime;
extern bool (&MonsterKindEnabled)[MonsterKinds + 1]; // 1-based
// Countdowns, in ms.
extern int32_t& CloudTimer;
extern int32_t& PlatformTimer;
extern int32_t& MonsterTimer;
extern int32_t& FuseTimer;
extern int32_t& ItemTimer;

// The row model and the layouts of the rows that take one (one line per variant).
extern const int32_t RowHeights[RowCount];
extern const int32_t RowCells[RowCount];
extern const int32_t RowVariants[RowCount];
extern const int32_t Row1Layouts[4][10];
extern const int32_t Row2Layouts[4][5];
extern const int32_t Row3Layouts[4][10];
extern const int32_t Row4Layouts[4][3];
extern const int32_t Row5Layouts[4][10];
extern const int32_t Row7Layouts[3][3];

// Hazards and bonus items lie only on the points 98 + 58k (k 0..11) by ItemRowY.
constexpr int32_t PointColumns = 12, PointX0 = 98, PointStep = 58;
constexpr int ItemRows = 5;
extern const int32_t ItemRowY[ItemRows];

// The most hazards of kind k (1 bomb, 2 mine, 3 dynamite) by level 1..5 and later.
constexpr int HazardKinds = 3;
constexpr int32_t LastHazardLevel = 5; // later levels lay as many as it
extern const int32_t HazardMax[HazardKinds + 1][LastHazardLevel + 1];
// The monster kind each of levels 2..6 adds.
constexpr int32_t LastUnlockLevel = 6;
extern const int32_t MonsterUnlock[LastUnlockLevel + 1];
extern const int32_t MaxMonsters[MonsterKinds + 1];

// The box a level item of a kind takes when its place is tested.
struct TItemBox {
    int32_t W, H;
};
TItemBox ItemTestBox(uint8_t kind);
// Whether any placement point, moved up-left by the offset, is free for the kind.
bool AnySpotFree(uint8_t kind, int32_t offsetX, int32_t offsetY);
// The next level's pause between two lightings.
int32_t NextFuseInterval(int32_t interval);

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

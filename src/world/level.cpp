// Level building from the row layouts, the difficulty from level to level and the spawners.
#include "world/level.h"

#include <cmath>
#include <iterator>
#include <string>

#include "services/captions.h"
#include "services/interval.h"
#include "services/menu.h"
#include "services/random.h"
#include "world/collision.h"
#include "world/game_dialog.h"
#include "world/game_state.h"
#include "world/level_item.h"
#include "world/monster.h"
#include "world/platform_sprite.h"
#include "world/player.h"
#include "world/pools.h"
#include "world/wall.h"

namespace world {

namespace {

// All the changing state of the level sits in one object, so ResetLevelGlobals can clear it with a
// single assignment.
struct TLevelState {
    int32_t FloorY[RowCount] = {};
    int32_t LevelGrid[RowCount][MaxRowCells] = {};
    uint8_t GroundKinds[GroundTileCount + 1] = {};
    int32_t CloudInterval = 0;
    int32_t PlatformInterval = 0;
    int32_t MonsterInterval = 0;
    int32_t ItemInterval = 0;
    int32_t FuseInterval = 0;
    int32_t BonusLifetime = 0;
    bool MonsterKindEnabled[MonsterKinds + 1] = {};
    int32_t CloudTimer = 0;
    int32_t PlatformTimer = 0;
    int32_t MonsterTimer = 0;
    int32_t FuseTimer = 0;
    int32_t ItemTimer = 0;
};

TLevelState State;

} // namespace

// These references are bound once to members of State. Assigning a new value to State keeps them
// valid, because the object itself stays in place.
int32_t (&FloorY)[RowCount] = State.FloorY;
int32_t (&LevelGrid)[RowCount][MaxRowCells] = State.LevelGrid;
uint8_t (&GroundKinds)[GroundTileCount + 1] = State.GroundKinds;
int32_t& CloudInterval = State.CloudInterval;
int32_t& PlatformInterval = State.PlatformInterval;
int32_t& MonsterInterval = State.MonsterInterval;
int32_t& ItemInterval = State.ItemInterval;
int32_t& FuseInterval = State.FuseInterval;
int32_t& BonusLifetime = State.BonusLifetime;
bool (&MonsterKindEnabled)[MonsterKinds + 1] = State.MonsterKindEnabled;
int32_t& CloudTimer = State.CloudTimer;
int32_t& PlatformTimer = State.PlatformTimer;
int32_t& MonsterTimer = State.MonsterTimer;
int32_t& FuseTimer = State.FuseTimer;
int32_t& ItemTimer = State.ItemTimer;

const int32_t RowHeights[RowCount] = {45, 94, 19, 94, 19, 94, 66, 20, 38};
const int32_t RowCells[RowCount] = {5, 10, 5, 10, 3, 10, 5, 3, 5};
// For a row listed in RowLayouts this must equal the number of lines in its table, since
// FillLevelGrid draws a line below it. Rows 0, 6 and 8 have no table, so their counts are not used
// there.
const int32_t RowVariants[RowCount] = {5, 4, 4, 4, 4, 4, 4, 3, 0};

const int32_t Row1Layouts[4][10] = {
    {3, 0, 0, 0, 0, 0, 0, 0, 0, 3},
    {3, 0, 0, 0, 0, 0, 0, 0, 0, 3},
    {0, 3, 0, 0, 0, 0, 0, 0, 3, 0},
    {0, 3, 0, 0, 0, 0, 0, 0, 3, 0},
};
const int32_t Row2Layouts[4][5] = {
    {0, 21, 0, 21, 0},
    {21, 0, 0, 21, 0},
    {0, 0, 21, 0, 21},
    {21, 0, 21, 0, 21},
};
const int32_t Row3Layouts[4][10] = {
    {0, 0, 0, 3, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 3, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 3, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 3, 0, 0, 0},
};
const int32_t Row4Layouts[4][3] = {
    {23, 0, 0},
    {23, 0, 23},
    {0, 0, 23},
    {0, 23, 0},
};
const int32_t Row5Layouts[4][10] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 3, 0},
    {3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 3},
    {0, 3, 0, 0, 0, 0, 0, 3, 0, 0},
};
const int32_t Row7Layouts[3][3] = {
    {24, 0, 24},
    {24, 0, 24},
    {24, 0, 24},
};

const int32_t ItemRowY[ItemRows] = {121, 234, 292, 402, 509};

// BuildLevel draws from 1 up to the entry, so no entry it reads may be 0. Row 0 and column 0 are
// padding that lets kind and level index directly.
const int32_t HazardMax[HazardKinds + 1][LastHazardLevel + 1] = {
    {},
    {0, 3, 6, 9, 12, 15},
    {0, 2, 4, 6, 8, 10},
    {0, 1, 2, 3, 4, 5},
};

static_assert(ikBomb == 1 && ikDynamite == HazardKinds, "a hazard row per hazard kind, from 1");

// Indexed by level: level 4 adds kind 6 and level 5 adds kind 5. Entries 0 and 1 are not read, as
// level 1 sets its own kinds.
const int32_t MonsterUnlock[LastUnlockLevel + 1] = {0, 0, 2, 3, 6, 5, 7};
// SpawnTick checks this limit before it spawns; the two monsters BuildLevel places are added
// without the check.
const int32_t MaxMonsters[MonsterKinds + 1] = {0, 1, 2, 2, 1, 2, 3, 2};

namespace {

constexpr int32_t CodeWall = 3, CodeStill = 21, CodePatrol = 23, CodeCloud = 24;

// The rows that take a layout, with their table and the code it places.
struct TRowLayout {
    int32_t Row;
    // The first cell of the table, read as a flat array whose lines are RowCells[Row] long.
    const int32_t* Table;
    int32_t Code;
};

// clang-format off
const TRowLayout RowLayouts[] = {
    {1, &Row1Layouts[0][0], CodeWall},
    {2, &Row2Layouts[0][0], CodeStill},
    {3, &Row3Layouts[0][0], CodeWall},
    {4, &Row4Layouts[0][0], CodePatrol},
    {5, &Row5Layouts[0][0], CodeWall},
    {7, &Row7Layouts[0][0], CodeCloud},
};
// clang-format on

// The bonus kind drawn by R(21); draws past the table make none.
constexpr uint8_t BonusDraws[] = {ikMoney10, ikMoney20, ikMoney50,  ikGun,
                                  ikEngine,  ikEnergo,  ikMegaBomb, ikLife};
// Eight of the 21 equally likely draws name a bonus; the other 13 give ikNone.
constexpr int32_t BonusDrawRange = 21;

struct TEntryPoint {
    int32_t X;
    // An index into FloorY, or -1 for a kind that SpawnMonster must not bring in.
    int32_t Row;
};
// Where each flying kind comes in, by kind; the walkers never fly in.
constexpr TEntryPoint MonsterEntries[] = {
    {0, -1},  // no kind
    {0, -1},  // walker
    {-44, 7}, // 2
    {-98, 8}, // 3
    {0, -1},  // gun walker
    {898, 7}, // 5
    {-45, 8}, // 6
    {898, 8}, // 7
};
static_assert(std::size(MonsterEntries) == MonsterKinds + 1, "one entry point per kind");

// The difficulty of the first level, in ms; later levels shorten only the pause between two
// lightings.
struct TDifficulty {
    int32_t Cloud, Platform, Monster, Item, Fuse, BonusLifetime;
};
constexpr TDifficulty FirstLevelDifficulty = {10000, 7000, 5000, 1000, 10000, 5000};

int32_t PointX(int32_t k) { return PointX0 + PointStep * k; }

// A search for a free place: a point drawn as column then row, its box moved up-left by the
// offset. The draws go on until one is free. Only when the first draw fails are all 60 points
// tested, and with none free the search gives up and the item is left out, so a full field
// cannot hang the game; whenever a point is free the draws are those of an endless search.
bool FindSpot(uint8_t kind, int32_t offsetX, int32_t offsetY, int32_t& x, int32_t& y) {
    bool checked = false;
    for (;;) {
        const int32_t px = PointX(shell::Random(PointColumns));
        const int32_t py = ItemRowY[shell::Random(ItemRows)];
        x = px - offsetX;
        y = py - offsetY;
        if (IsSpotFree(kind, x, y)) return true;
        // One full test is enough: nothing is added to the field during the search, so a point
        // found free stays free until a draw hits it.
        if (!checked) {
            checked = true;
            if (!AnySpotFree(kind, offsetX, offsetY)) return false;
        }
    }
}

} // namespace

// Width and height used only for testing places. Every bonus kind, and ikNone, takes the default
// of 80 by 80.
TItemBox ItemTestBox(uint8_t kind) {
    switch (kind) {
    case ikBomb: return {24, 45};
    case ikMine: return {29, 21};
    case ikDynamite: return {55, 40};
    default: return {80, 80};
    }
}

// The offset must be the one FindSpot draws with, otherwise the two would test different boxes and
// FindSpot could loop without end.
bool AnySpotFree(uint8_t kind, int32_t offsetX, int32_t offsetY) {
    for (int32_t k = 0; k < PointColumns; ++k)
        for (int32_t r = 0; r < ItemRows; ++r)
            if (IsSpotFree(kind, PointX(k) - offsetX, ItemRowY[r] - offsetY)) return true;
    return false;
}

int32_t NextFuseInterval(int32_t interval) {
    // The quotient is rounded to the 64-bit significand of long double before it is rounded
    // to an integer, halves to even: 5787 gives exactly 4822.5 and so 4822.
    const long double quotient = static_cast<long double>(interval) / 1.2L;
    return static_cast<int32_t>(std::nearbyintl(quotient));
}

void ComputeFloorY() {
    // Each floor is the top edge of its row, stacked upwards from 600: row 0 gives 555, row 1
    // gives 555 - 94 = 461, row 2 gives 442.
    FloorY[0] = 600 - RowHeights[0];
    for (int r = 1; r < RowCount; ++r) FloorY[r] = FloorY[r - 1] - RowHeights[r];
}

// Levels are meant to start in sequence from 1, because the fuse pause and the enabled monster
// kinds build on those of the level before. ComputeFloorY must have run first, as BuildLevel
// places everything by FloorY.
void StartLevel(int32_t n) {
    CurrentLevel = n;
    // The old objects go before the new level is built: IsSpotFree tests every used slot, so
    // leftovers would block places for the new hazards.
    ClearLevelObjects();
    shell::ScreenBackground->SetImage("Background" + std::to_string(shell::Random(5) + 1), 2);
    if (n == 1) {
        const TDifficulty& d = FirstLevelDifficulty;
        CloudInterval = d.Cloud;
        PlatformInterval = d.Platform;
        MonsterInterval = d.Monster;
        ItemInterval = d.Item;
        FuseInterval = d.Fuse;
        BonusLifetime = d.BonusLifetime;
        for (int k = 1; k <= MonsterKinds; ++k) MonsterKindEnabled[k] = IsWalker(k);
    } else {
        // The pause shrinks level by level from 10000 to 8333, 6944, 5787 and 4822 ms. The other
        // intervals keep their level 1 values.
        FuseInterval = NextFuseInterval(FuseInterval);
        if (n >= 2 && n <= LastUnlockLevel) MonsterKindEnabled[MonsterUnlock[n]] = true;
    }
    // The timers start full, so nothing is spawned or lit until a whole interval of the new level
    // has passed.
    CloudTimer = CloudInterval;
    PlatformTimer = PlatformInterval;
    MonsterTimer = MonsterInterval;
    ItemTimer = ItemInterval;
    FuseTimer = FuseInterval;
    // FillLevelGrid writes only the cells its layouts occupy, so without this the previous level's
    // walls and platforms would remain in the grid.
    ClearLevelGrid();
    FillLevelGrid();
    BuildLevel();
    Player->Respawn();
    ShowGameDialog(gdLevelIntro);
}

void ClearLevelGrid() {
    for (auto& row : LevelGrid)
        for (int32_t& cell : row) cell = 0;
}

void FillLevelGrid() {
    for (int i = 1; i <= GroundTileCount; ++i)
        GroundKinds[i] = static_cast<uint8_t>(shell::Random(2));
    for (const TRowLayout& l : RowLayouts) {
        const int32_t variant = shell::Random(RowVariants[l.Row]) + 1;
        const int32_t cells = RowCells[l.Row];
        // Variants count from 1. For row 2, variant 3 starts at cell 2 * 5 = 10, the line that
        // puts platforms in columns 2 and 4.
        const int32_t* line = l.Table + (variant - 1) * cells;
        for (int32_t c = 0; c < cells; ++c)
            if (line[c] == l.Code) LevelGrid[l.Row][c] = l.Code;
    }
}

// The order matters: walls and platforms come first so that the hazards can avoid them, and the
// monsters come last because they need platforms to stand on.
void BuildLevel() {
    for (int i = 1; i <= GroundTileCount; ++i)
        GroundTiles[i]->SetImage(GroundKinds[i] == gkWater ? "Water" : "Green");

    for (int r = 0; r < RowCount; ++r) {
        // Integer division: 10 cells are 80 wide, 5 are 160 and 3 are 266.
        const int32_t w = 800 / RowCells[r];
        for (int32_t c = 0; c < RowCells[r]; ++c) {
            const int32_t x = c * w;
            switch (LevelGrid[r][c]) {
            case CodeWall: AddWall("Wall", x, FloorY[r]); break;
            case CodeStill: AddPlatform("Platform1", pkStill, x, FloorY[r], 0, 0, 0); break;
            case CodePatrol:
                // The patrol reaches one cell to each side, so column 1 at 266 ranges from 0 to
                // 532. The speed is drawn from -100 to -1, so it is never zero and starts
                // leftwards.
                AddPlatform("Platform2", pkPatrolling, x, FloorY[r], x - w, x + w,
                            shell::Random(100) - 100);
                break;
            // The columns come from row 7, but the clouds are placed at the floor of row 8, the
            // height SpawnTick uses too. Their speed is drawn from -25 to 24.
            case CodeCloud: AddCloud("Cloud", x, FloorY[8], shell::Random(50) - 25); break;
            default: break;
            }
        }
    }

    const int32_t column = CurrentLevel < LastHazardLevel ? CurrentLevel : LastHazardLevel;
    for (uint8_t k = ikBomb; k <= ikDynamite; ++k) {
        // The box is centred on its point.
        const TItemBox box = ItemTestBox(k);
        // At least one of each kind is tried. On level 2 the bombs number Random(6) + 1, so 1 to
        // 6.
        const int32_t count = shell::Random(HazardMax[k][column]) + 1;
        for (int32_t i = 0; i < count; ++i) {
            int32_t x = 0, y = 0;
            // Each item added counts as taken in the next search, so hazards do not overlap. For a
            // bomb the offset is 12 and 22, which puts point (98, 121) at corner (86, 99).
            if (FindSpot(k, box.W / 2, box.H / 2, x, y)) AddLevelItem(k, x, y);
        }
    }

    AddMonster(mkGunWalker, 100, 100);
    AddMonster(mkWalker, 100, 100);
    // The start point of 100, 100 is replaced by a place on platform 1 or 2, 10 from its left
    // edge, with walking speed 10. If that platform slot is free, PlaceOnPlatform leaves the
    // monster where it is.
    if (MonsterUsed[1]) Monsters[1]->PlaceOnPlatform(1, 10, 10);
    if (MonsterUsed[2]) Monsters[2]->PlaceOnPlatform(2, 10, 10);
}

// Takes the box's top-left corner. Only platforms, walls and other level items block a place;
// monsters and the player do not.
bool IsSpotFree(uint8_t kind, int32_t x, int32_t y) {
    const TItemBox box = ItemTestBox(kind);
    auto overlaps = [&](const platform::TSprite* s) {
        return RectsOverlap(x, y, box.W, box.H, s->X, s->Y, s->Width, s->Height);
    };
    // The used flag is tested before the pointer is followed, since a free slot may still hold a
    // stale reference.
    for (int i = 1; i <= PlatformSlots; ++i)
        if (PlatformUsed[i] && overlaps(Platforms[i])) return false;
    for (int i = 1; i <= WallSlots; ++i)
        if (WallUsed[i] && overlaps(Walls[i])) return false;
    for (int i = 1; i <= LevelItemSlots; ++i)
        if (LevelItemUsed[i] && overlaps(LevelItems[i])) return false;
    return true;
}

namespace {

bool AnyMonsterKindEnabled() {
    for (int k = 1; k <= MonsterKinds; ++k)
        if (MonsterKindEnabled[k]) return true;
    return false;
}

// One countdown: true when it acts this tick (and is filled again).
bool CountDown(int32_t& timer, int32_t interval) {
    // The timer may end below zero, and the action comes on the following call. With 1000 ms and
    // ticks of 30, the 34th call leaves -20 and the 35th acts; the overshoot is dropped when the
    // timer is refilled.
    if (timer > 0) {
        timer -= shell::Interval();
        return false;
    }
    timer = interval;
    return true;
}

} // namespace

// The five countdowns are independent, so several can act in the same tick.
void SpawnTick() {
    if (CountDown(CloudTimer, CloudInterval)) {
        // Either side is equally likely, and the sign of the speed points towards the field.
        if (shell::Random(2) == 0) {
            AddCloud("Cloud", -191, FloorY[8], shell::Random(80));
        } else {
            AddCloud("Cloud", 800, FloorY[8], -shell::Random(80));
        }
    }
    if (CountDown(PlatformTimer, PlatformInterval)) {
        if (shell::Random(2) == 0) {
            AddPlatform("Platform2", pkDrifting, -171, FloorY[6], 0, 0, 50);
        } else {
            AddPlatform("Platform2", pkDrifting, 800, FloorY[6], 0, 0, -50);
        }
    }
    // With no kind enabled the draw below would never end: nothing flies in.
    if (CountDown(MonsterTimer, MonsterInterval) && AnyMonsterKindEnabled()) {
        // CountDown stands first in the condition, so the timer keeps running and refilling even
        // when no kind is enabled.
        int32_t t = 0;
        // Drawing again until an enabled kind comes up gives every enabled kind the same chance.
        do {
            t = shell::Random(MonsterKinds) + 1;
        } while (!MonsterKindEnabled[t]);
        // A kind already at its limit is not drawn again; this interval simply brings no monster.
        if (CountMonstersOfKind(t) < MaxMonsters[t]) SpawnMonster(t);
    }
    if (CountDown(FuseTimer, FuseInterval)) {
        if (CountArmedHazards() > 0) LightHazard(shell::Random(CountArmedItems(ikBomb)) + 1);
    }
    if (CountDown(ItemTimer, ItemInterval)) {
        const int32_t draw = shell::Random(BonusDrawRange);
        // sizeof counts the entries here only because each one is a single byte.
        const uint8_t kind = draw < static_cast<int32_t>(sizeof BonusDraws)
                                 ? BonusDraws[draw]
                                 : static_cast<uint8_t>(ikNone);
        int32_t x = 0, y = 0;
        // With no offset the point is the item's top-left corner, unlike the hazards, which are
        // centred on theirs. The search also runs for ikNone.
        if (FindSpot(kind, 0, 0, x, y)) AddLevelItem(kind, x, y);
    }
}

void SpawnMonster(int32_t kind) {
    if (kind < 1 || kind > MonsterKinds) return;
    const TEntryPoint& e = MonsterEntries[kind];
    // Kinds 1 and 4 have no entry row, so when SpawnTick draws one of them nothing appears until
    // the next interval.
    if (e.Row < 0) return;
    AddMonster(kind, e.X, FloorY[e.Row]);
}

// This also zeroes FloorY, so ComputeFloorY has to run again before the next StartLevel.
void ResetLevelGlobals() { State = TLevelState{}; }

} // namespace world

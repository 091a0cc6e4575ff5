// Level building, the difficulty from level to level and the timed spawners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include <unistd.h>

#include "services/random.h"
#include "world/built_game.h"
#include "world/cloud.h"
#include "world/game_state.h"
#include "world/level.h"
#include "world/level_item.h"
#include "world/monster.h"
#include "world/platform_sprite.h"
#include "world/player.h"
#include "world/pools.h"
#include "world/wall.h"

namespace {

using namespace worldtest;
using namespace world;

// Checks how levels are laid out, how difficulty rises with the level number, and how the
// countdown-driven spawners behave. The fixture starts a real game, so a test begins with a built
// level and full countdowns; tests that need known contents clear the objects first. Spawner tests
// zero one countdown, run SpawnTick and then read the slot pools, which are indexed from 1. Where
// the outcome is random, a test either fixes the generator's seed or repeats over many seeds or
// ticks. The world is shared global state, so the order of clearing, adding and ticking decides
// which slot an object gets.
class Level : public BuiltGameTest {
protected:
    // A game in its first level's intro.
    void SetUp() override {
        BuiltGameTest::SetUp();
        StartWithBuiltData();
        PickNewGame();
    }
    // Keeps every countdown but the one under test from acting.
    void OnlyCountdown(int32_t& timer) {
        // The chosen timer is in this list too, so it must be zeroed after the loop. At 30 a tick,
        // 1000000 takes over 33000 ticks to run out, far longer than these tests run.
        for (int32_t* t : {&CloudTimer, &PlatformTimer, &MonsterTimer, &FuseTimer, &ItemTimer})
            *t = 1000000;
        timer = 0;
    }
    // Slots can have gaps and a free slot's pointer is not to be read, so the used flag is tested
    // before the item's kind.
    int CountItems(uint8_t kind) {
        int n = 0;
        for (int i = 1; i <= LevelItemSlots; ++i)
            if (LevelItemUsed[i] && LevelItems[i]->Kind == kind) ++n;
        return n;
    }
    // Index 0 is skipped because slots run from 1 to slots inclusive; the array therefore needs
    // slots + 1 elements.
    int CountUsed(const bool* used, int slots) {
        return static_cast<int>(std::count(used + 1, used + slots + 1, true));
    }
};

TEST_F(Level, FloorYFromTheRowHeights) {
    const int32_t expected[RowCount] = {555, 461, 442, 348, 329, 235, 169, 149, 111};
    for (int r = 0; r < RowCount; ++r) EXPECT_EQ(FloorY[r], expected[r]) << "row " << r;
}

// Each level keeps five sixths of the previous interval, rounded to a whole number, so rounding
// carries over from level to level: 10000 gives 8333, then 6944, then 5786.67 becomes 5787. Exact
// halves matter: 4822.5 must give 4822 and 2.5 must give 2. From 2 the result is 1.67, which
// rounds back to 2, so the interval never reaches zero.
TEST_F(Level, FuseIntervalShrinksByATwelfthInExtendedPrecision) {
    int32_t fuse = 10000;
    std::vector<std::pair<int, int32_t>> seen;
    for (int level = 2; level <= 50; ++level) {
        fuse = NextFuseInterval(fuse);
        seen.push_back({level, fuse});
    }
    const std::pair<int, int32_t> expected[] = {{2, 8333}, {3, 6944},  {4, 5787},
                                                {5, 4822}, {10, 1937}, {20, 312},
                                                {45, 3},   {46, 2},    {50, 2}};
    // The first entry of seen belongs to level 2, hence the offset of 2.
    for (const auto& e : expected)
        EXPECT_EQ(seen[e.first - 2].second, e.second) << "level " << e.first;
}

TEST_F(Level, StartLevelRaisesTheDifficultyAndFillsTheCountdowns) {
    // Level 1 was started by the game; level 5 follows four level starts later.
    for (int n = 2; n <= 5; ++n) StartLevel(n);
    EXPECT_EQ(CurrentLevel, 5);
    EXPECT_EQ(FuseInterval, 4822);
    EXPECT_EQ(FuseTimer, 4822);
    EXPECT_EQ(CloudTimer, 10000);
    EXPECT_EQ(PlatformTimer, 7000);
    EXPECT_EQ(MonsterTimer, 5000);
    EXPECT_EQ(ItemTimer, 1000);
    EXPECT_EQ(BonusLifetime, 5000);
    // Entry 0 is only a filler, since kinds count from 1. Kind 7 is still off at level 5 and comes
    // on at level 6.
    const bool enabled[] = {false, true, true, true, true, true, true, false};
    for (int k = 1; k <= MonsterKinds; ++k)
        EXPECT_EQ(MonsterKindEnabled[k], enabled[k]) << "kind " << k;
    StartLevel(6);
    EXPECT_TRUE(MonsterKindEnabled[7]);
    // A new first level starts from the first level's values again.
    StartLevel(1);
    EXPECT_EQ(FuseInterval, 10000);
    EXPECT_FALSE(MonsterKindEnabled[2]);
    EXPECT_TRUE(MonsterKindEnabled[4]);
}

TEST_F(Level, EveryRowTakesOneOfItsLayouts) {
    // Each table is passed as a pointer to its first cell plus its number of variants. Variant v
    // starts at v * cells, which holds only while a table's row width equals RowCells for that
    // row.
    const std::pair<int, std::pair<const int32_t*, int>> rows[] = {
        {1, {&Row1Layouts[0][0], 4}}, {2, {&Row2Layouts[0][0], 4}}, {3, {&Row3Layouts[0][0], 4}},
        {4, {&Row4Layouts[0][0], 4}}, {5, {&Row5Layouts[0][0], 4}}, {7, {&Row7Layouts[0][0], 3}}};
    std::set<std::pair<int, int>> variantsSeen;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        shell::Randomize(seed);
        ClearLevelGrid();
        FillLevelGrid();
        for (const auto& row : rows) {
            const int r = row.first, cells = RowCells[r];
            int match = 0;
            for (int v = 0; v < row.second.second; ++v)
                if (std::equal(LevelGrid[r], LevelGrid[r] + cells, row.second.first + v * cells)) {
                    match = v + 1;
                    variantsSeen.insert({r, v});
                }
            EXPECT_NE(match, 0) << "row " << r << " seed " << seed;
        }
        // These rows have no layouts, so they must stay zero across their full width after
        // filling.
        for (int r : {0, 6, 8})
            EXPECT_TRUE(std::all_of(LevelGrid[r], LevelGrid[r] + MaxRowCells,
                                    [](int32_t c) { return c == 0; }));
        for (int i = 1; i <= GroundTileCount; ++i) EXPECT_LE(GroundKinds[i], 1);
    }
    // Five rows with 4 variants and one with 3 make 23. Sixty seeds are enough for each to turn up
    // at least once.
    EXPECT_EQ(variantsSeen.size(), 23u); // every variant comes up
}

TEST_F(Level, RowsBuildTheirObjectsAtTheCellsAndFloors) {
    // The game started in SetUp has already built a level; without this its objects would hold the
    // low slots that the checks below index directly.
    ClearLevelObjects();
    ClearLevelGrid();
    std::copy(Row2Layouts[3], Row2Layouts[3] + 5, LevelGrid[2]); // variant 4
    std::copy(Row4Layouts[1], Row4Layouts[1] + 3, LevelGrid[4]); // variant 2
    std::copy(Row7Layouts[0], Row7Layouts[0] + 3, LevelGrid[7]);
    std::copy(Row3Layouts[0], Row3Layouts[0] + 10, LevelGrid[3]);
    BuildLevel();

    // Rows are built in ascending order, so row 2's three still platforms take slots 1 to 3 and
    // row 4's two patrolling ones take 4 and 5.
    ASSERT_EQ(CountUsed(PlatformUsed, PlatformSlots), 5);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Platforms[i]->Kind, pkStill);
        EXPECT_EQ(Platforms[i]->X, 320 * (i - 1));
        EXPECT_EQ(Platforms[i]->Y, 442);
    }
    // A patrol reaches one 266-pixel cell to either side of its start: 532 gives 266 to 798.
    const double patrolX[] = {0, 532}, patrolMin[] = {-266, 266}, patrolMax[] = {266, 798};
    for (int i = 0; i < 2; ++i) {
        const TPlatform& p = *Platforms[4 + i];
        EXPECT_EQ(p.Kind, pkPatrolling);
        EXPECT_EQ(p.X, patrolX[i]);
        EXPECT_EQ(p.Y, 329);
        EXPECT_EQ(p.MinX, patrolMin[i]);
        EXPECT_EQ(p.MaxX, patrolMax[i] - p.Width); // the platform keeps its right edge inside
        EXPECT_LT(p.Speed, 0);
        EXPECT_GE(p.Speed, -100);
    }
    ASSERT_EQ(CountUsed(CloudUsed, CloudSlots), 2);
    EXPECT_EQ(Clouds[1]->X, 0);
    EXPECT_EQ(Clouds[2]->X, 532);
    // The clouds come from row 7's layout but sit at 111, the height listed for row 8, not at row
    // 7's own 149.
    EXPECT_EQ(Clouds[1]->Y, 111);
    ASSERT_EQ(CountUsed(WallUsed, WallSlots), 1);
    EXPECT_EQ(Walls[1]->X, 240);
    EXPECT_EQ(Walls[1]->Y, 348);

    // The walkers: kind 4 on the leftmost platform of row 2, kind 1 on the next one.
    ASSERT_TRUE(MonsterUsed[1] && MonsterUsed[2]);
    EXPECT_EQ(Monsters[1]->Kind, 4);
    EXPECT_EQ(Monsters[1]->PlatformIndex, 1);
    EXPECT_EQ(Monsters[2]->Kind, 1);
    EXPECT_EQ(Monsters[2]->PlatformIndex, 2);
    // The walker stands 10 pixels in from its platform's left end, 320 + 10, with its feet on the
    // platform's top at 442.
    EXPECT_NEAR(Monsters[2]->X, 330, 1);
    EXPECT_EQ(Monsters[2]->Y + Monsters[2]->Height, 442);
}

TEST_F(Level, HazardCountsFollowTheLevelUpToFive) {
    struct TCase {
        int Level;
        int Max[4];
    };
    // The limits are 3, 2 and 1 times the level, with the level counted as 5 at most, so level 7
    // has the same limits as level 5. Index 0 is unused because the hazard kinds index these
    // arrays from 1.
    const TCase cases[] = {{1, {0, 3, 2, 1}}, {5, {0, 15, 10, 5}}, {7, {0, 15, 10, 5}}};
    for (const TCase& c : cases) {
        int most[4] = {}, least[4] = {99, 99, 99, 99};
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            shell::Randomize(seed);
            StartLevel(c.Level);
            for (uint8_t k = ikBomb; k <= ikDynamite; ++k) {
                most[k] = std::max(most[k], CountItems(k));
                least[k] = std::min(least[k], CountItems(k));
            }
            // Each hazard is centred on a placement point.
            for (int i = 1; i <= LevelItemSlots; ++i) {
                if (!LevelItemUsed[i]) continue;
                const TLevelItem& it = *LevelItems[i];
                const TItemBox box = ItemTestBox(it.Kind);
                // An item's X and Y are its top left corner, so half the test box is added to get
                // back to the point it was placed on.
                const int px = static_cast<int>(it.X) + box.W / 2,
                          py = static_cast<int>(it.Y) + box.H / 2;
                EXPECT_EQ((px - PointX0) % PointStep, 0);
                EXPECT_TRUE(std::count(ItemRowY, ItemRowY + ItemRows, py) == 1) << py;
            }
        }
        for (int k = 1; k <= 3; ++k) {
            // The minimum must be exactly 1: no seed leaves a hazard kind out, and at least one
            // seed draws just a single item of it.
            EXPECT_EQ(least[k], 1) << "level " << c.Level << " kind " << k;
            EXPECT_LE(most[k], c.Max[k]) << "level " << c.Level << " kind " << k;
            // Past level 1 the draws reach above what level 4 would allow.
            if (c.Level > 1 && k == 1) {
                EXPECT_GT(most[k], 12) << "level " << c.Level;
            }
        }
    }
}

TEST_F(Level, ASpotIsTakenByPlatformsWallsAndItemsEvenAtTheirEdges) {
    ClearLevelObjects();
    AddWall("Wall", 400, 300);
    const TWall& wall = *Walls[1];
    // A bomb's box is 24 wide: touching the wall's left edge is not free, a pixel left is.
    EXPECT_FALSE(IsSpotFree(ikBomb, 400 - 24, 300));
    EXPECT_TRUE(IsSpotFree(ikBomb, 400 - 25, 300));
    EXPECT_FALSE(IsSpotFree(ikBomb, 400 + wall.Width, 300));
    EXPECT_TRUE(IsSpotFree(ikBomb, 400 + wall.Width + 1, 300));
    EXPECT_FALSE(IsSpotFree(ikGun, 400, 300 - 80)); // an 80 box above, touching its top
    EXPECT_TRUE(IsSpotFree(ikGun, 400, 300 - 81));

    AddPlatform("Platform1", pkStill, 0, 100, 0, 0, 0);
    EXPECT_FALSE(IsSpotFree(ikMine, 10, 100));
    AddLevelItem(ikMoney10, 600, 500);
    EXPECT_FALSE(IsSpotFree(ikMine, 600, 500));
    // Clouds and monsters take no room.
    AddCloud("Cloud", 0, 400, 0);
    AddMonster(3, 600, 50);
    EXPECT_TRUE(IsSpotFree(ikMine, 10, 400));
    EXPECT_TRUE(IsSpotFree(ikMine, 600, 50));
}

TEST_F(Level, OnLevelOneNoMonsterFliesIn) {
    // The level build has already placed walkers, so the test compares against this count and not
    // against zero.
    const int walkers = CountMonsters();
    for (int i = 0; i < 300; ++i) {
        // Set again before each tick, because the tick refills the monster countdown and would
        // otherwise not act on the next pass.
        OnlyCountdown(MonsterTimer);
        SpawnTick();
    }
    EXPECT_EQ(CountMonsters(), walkers);
    EXPECT_EQ(MonsterTimer, MonsterInterval);
}

// With no kind enabled the monster draw has nothing to find: nothing flies in and the tick goes
// on. Run apart and under an alarm, so that a draw that never ends fails instead of hanging.
TEST_F(Level, WithNoMonsterKindEnabledNothingFliesInAndTheTickEnds) {
    for (bool& enabled : MonsterKindEnabled) enabled = false;
    const int monsters = CountMonsters();
    // The statement runs in a child process, so its result can come back only as the exit code: 0
    // when no monster was added and the countdown was refilled. If the tick never ends, the
    // alarm's signal kills the child after 5 seconds, which does not count as an exit with code 0.
    EXPECT_EXIT(
        {
            alarm(5);
            OnlyCountdown(MonsterTimer);
            SpawnTick();
            const bool refilled = MonsterTimer == MonsterInterval;
            std::_Exit(CountMonsters() == monsters && refilled ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Level, OnLevelTwoAtMostTwoSpittersFlyIn) {
    StartLevel(2);
    int flown = 0;
    for (int i = 0; i < 300; ++i) {
        OnlyCountdown(MonsterTimer);
        SpawnTick();
        EXPECT_LE(CountMonstersOfKind(2), 2);
        for (int m = 1; m <= MonsterSlots; ++m) {
            if (!MonsterUsed[m] || Monsters[m]->Kind != 2) continue;
            // SpawnTick does not move monsters, so the flyers are still at their entry point, one
            // width (44) left of the field, however many ticks have passed.
            EXPECT_EQ(Monsters[m]->X, -44);
            EXPECT_EQ(Monsters[m]->Y, 149);
            flown = std::max(flown, CountMonstersOfKind(2));
        }
        EXPECT_EQ(CountMonstersOfKind(3) + CountMonstersOfKind(5) + CountMonstersOfKind(6) +
                      CountMonstersOfKind(7),
                  0);
    }
    // The limit alone would also hold if nothing ever flew in; this proves that two really came.
    EXPECT_EQ(flown, 2);
}

TEST_F(Level, ALoneArmedMineIsLitWithNoBombArmed) {
    ClearLevelObjects();
    // Six money items fill slots 1 to 6, so the search for something to light must pass over them
    // to reach the mine in slot 7.
    for (int i = 0; i < 6; ++i) AddLevelItem(ikMoney10, 100 * i, 0);
    AddLevelItem(ikMine, 300, 300);
    ASSERT_EQ(LevelItems[7]->Kind, ikMine);
    LevelItems[7]->Arm();
    OnlyCountdown(FuseTimer);
    SpawnTick();
    EXPECT_EQ(LevelItems[7]->Phase, ipBurning);
    EXPECT_EQ(FuseTimer, FuseInterval);
}

TEST_F(Level, ALightingDrawOverTheArmedBombsLightsOneOfTheFirstHazards) {
    ClearLevelObjects();
    // Slot order: mine, bomb, dynamite, bomb; two bombs armed, so one of the first two is lit.
    const uint8_t kinds[] = {ikMine, ikBomb, ikDynamite, ikBomb};
    for (int i = 0; i < 4; ++i) {
        AddLevelItem(kinds[i], 100 + 100 * i, 300);
        LevelItems[i + 1]->Arm();
    }
    std::set<int> lit;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        // The previous seed left one item burning, so all four are armed again to give each seed
        // the same start.
        for (int i = 1; i <= 4; ++i) LevelItems[i]->Arm();
        shell::Randomize(seed);
        OnlyCountdown(FuseTimer);
        SpawnTick();
        for (int i = 1; i <= 4; ++i)
            if (LevelItems[i]->Phase == ipBurning) lit.insert(i);
    }
    // The draw ranges over the number of armed bombs, 2, but the count runs through armed hazards
    // of every kind in slot order. It can therefore pick the mine in slot 1 or the bomb in slot 2,
    // and never reaches slots 3 and 4, though slot 4 holds a bomb.
    EXPECT_EQ(lit, (std::set<int>{1, 2}));
}

TEST_F(Level, ABonusDrawOfNoneStillDrawsAPlace) {
    ClearLevelObjects();
    // A seed whose first draw out of 21 gives none.
    uint32_t seed = 1;
    for (;; ++seed) {
        shell::Randomize(seed);
        if (shell::Random(21) >= 8) break;
    }
    // Replays the draws the tick is expected to make, one for the bonus and two for its column and
    // row, then notes the number that follows. If the tick made more or fewer draws, the generator
    // would stand elsewhere and the final comparison would differ.
    shell::Randomize(seed);
    shell::Random(21);
    shell::Random(12);
    shell::Random(5);
    const int32_t next = shell::Random(1000000);

    shell::Randomize(seed);
    OnlyCountdown(ItemTimer);
    SpawnTick();
    EXPECT_EQ(shell::Random(1000000), next);
    EXPECT_EQ(CountUsed(LevelItemUsed, LevelItemSlots), 0);
}

TEST_F(Level, APlacementSearchWithNoFreePointLeavesTheItemOut) {
    ClearLevelObjects();
    // Walls over the whole field but for a gap around the point (156, 234).
    std::vector<TWall*> gap;
    for (int x = 0; x < 900; x += 100)
        for (int y = 0; y < 700; y += 100) {
            AddWall("Wall", x, y);
            for (int i = 1; i <= WallSlots; ++i) {
                if (!WallUsed[i] || Walls[i]->X != x || Walls[i]->Y != y) continue;
                // Walls of 99 at a spacing of 100 leave strips one pixel wide between them, too
                // narrow for any item box to fit.
                Walls[i]->Width = Walls[i]->Height = 99;
                if ((x == 100 || x == 200) && (y == 200 || y == 300)) gap.push_back(Walls[i]);
            }
        }
    ASSERT_EQ(gap.size(), 4u);
    // Moving these four away opens a hole between the walls ending at 99 and 199 and those
    // starting at 300 and 400. An 80-pixel box at (156, 234) reaches 236 and 314, so it fits.
    for (TWall* w : gap) w->X = -1000;
    std::set<std::pair<int, int>> free;
    for (int k = 0; k < PointColumns; ++k)
        for (int r = 0; r < ItemRows; ++r)
            if (IsSpotFree(ikGun, PointX0 + PointStep * k, ItemRowY[r]))
                free.insert({PointX0 + PointStep * k, ItemRowY[r]});
    ASSERT_TRUE(free.count({156, 234}));
    ASSERT_LE(free.size(), 4u); // a few of the 60

    // A free point is found, however many draws it takes.
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        uint32_t s = seed * 100;
        for (;; ++s) { // a seed that draws a bonus
            shell::Randomize(s);
            if (shell::Random(21) < 8) break;
        }
        shell::Randomize(s);
        OnlyCountdown(ItemTimer);
        SpawnTick();
        ASSERT_EQ(CountUsed(LevelItemUsed, LevelItemSlots), 1) << s;
        // A bonus has its top left corner on the point itself, unlike the hazards, which are
        // centred on theirs.
        EXPECT_TRUE(
            free.count({static_cast<int>(LevelItems[1]->X), static_cast<int>(LevelItems[1]->Y)}));
        // The item would otherwise occupy the hole, and the next seed's item would not land in
        // slot 1.
        RemoveLevelItem(1);
    }

    // With the hole closed no point is free: the search ends and nothing is made.
    for (TWall* w : gap) w->X = w == gap[0] || w == gap[1] ? 100 : 200;
    EXPECT_FALSE(AnySpotFree(ikGun, 0, 0));
    // Only 8 of the 21 possible draws give a bonus, so many ticks are run to make sure the search
    // is really entered.
    for (int i = 0; i < 40; ++i) {
        OnlyCountdown(ItemTimer);
        SpawnTick();
    }
    EXPECT_EQ(CountUsed(LevelItemUsed, LevelItemSlots), 0);
    // The build's hazards are left out the same way; the rest of the build goes on.
    ClearLevelGrid();
    // Only the grid is cleared, since the walls must stay to block the hazards. Row 2's platforms
    // still get their two walkers, which shows the build ran on.
    std::copy(Row2Layouts[0], Row2Layouts[0] + 5, LevelGrid[2]);
    BuildLevel();
    EXPECT_EQ(CountItems(ikBomb) + CountItems(ikMine) + CountItems(ikDynamite), 0);
    EXPECT_EQ(CountUsed(MonsterUsed, MonsterSlots), 2);
}

TEST_F(Level, CountdownsActOnTheFirstTickAtZeroAndRefill) {
    const int32_t before = CloudTimer;
    EXPECT_EQ(before, 10000);
    const int clouds = CountUsed(CloudUsed, CloudSlots);
    // 10000 / 30 ticks to reach zero or below, then one tick to act.
    int ticks = 0;
    while (CountUsed(CloudUsed, CloudSlots) == clouds && ticks < 1000) {
        // OnlyCountdown cannot be used here, as it would zero the cloud countdown whose full
        // length is being measured.
        for (int32_t* t : {&PlatformTimer, &MonsterTimer, &FuseTimer, &ItemTimer}) *t = 1000000;
        SpawnTick();
        ++ticks;
    }
    // After 334 ticks of 30 the countdown stands at 10000 - 10020 = -20; tick 335 finds it at or
    // below zero, adds the cloud and refills it to the full interval, without carrying the -20
    // over.
    EXPECT_EQ(ticks, 335);
    EXPECT_EQ(CloudTimer, CloudInterval);
    const TCloud& c = *Clouds[clouds + 1];
    EXPECT_TRUE(c.X == -191 || c.X == 800) << c.X;
    EXPECT_EQ(c.Y, 111);
}

} // namespace

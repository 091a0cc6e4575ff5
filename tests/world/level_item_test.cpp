// Tests of the level items: phases, blinking, lifetime, flames and the blast's damage.
#include <gtest/gtest.h>

#include "world/fire.h"
#include "world/level.h"
#include "world/level_item.h"
#include "world/pools.h"
#include "world_fixture.h"

namespace {

using namespace world;

// Takes level items through their lives by hand, with no game around them: Add places one, steps
// move it through its phases, and the tests read its fields, flame, slot and sounds. Bonus items
// appear, arm and run out; hazards start armed, burn once lit, explode, and hurt the player when
// the flame has finished. Step(n) is one step of length n, while Steps(n) is n single steps, and
// the difference matters where animations wrap. Many tests set Fuse directly to skip the long
// burn.
class LevelItemTest : public testsupport::WorldTest {
protected:
    TLevelItem* Add(uint8_t kind, double x = 300, double y = 200) {
        AddLevelItem(kind, x, y);
        // Takes the highest used slot for the new item. That holds only while no older item sits
        // above the slot AddLevelItem filled, so tests that loop over kinds add in order or remove
        // the item at the end of each pass.
        for (int i = LevelItemSlots; i >= 1; --i)
            if (LevelItemUsed[i]) return LevelItems[i];
        return nullptr;
    }
    // Steps until the bonus item has armed; returns the steps taken.
    int StepUntilArmed(TLevelItem* item) {
        int steps = 0;
        // The limit of 1000 lets an item that never arms fail the test instead of hanging it.
        while (item->Phase == ipAppearing && steps < 1000) {
            Step();
            ++steps;
        }
        return steps;
    }
};

// Bombs, mines and dynamite, and no other kind, whatever the number.
TEST(LevelItemKinds, OnlyTheBombMineAndDynamiteAreHazards) {
    // Counts in an int, since a uint8_t would wrap at 255 and never end the loop.
    for (int k = 0; k <= 255; ++k) {
        const auto kind = static_cast<uint8_t>(k);
        EXPECT_EQ(IsHazard(kind), kind == ikBomb || kind == ikMine || kind == ikDynamite) << k;
    }
}

TEST_F(LevelItemTest, HazardsStartArmedAtTheirPoint) {
    struct TCase {
        uint8_t Kind;
        const char* Picture;
        int Width, Height;
    };
    const TCase cases[] = {
        {ikBomb, "Bomb", 24, 45}, {ikMine, "Mine", 29, 21}, {ikDynamite, "Dynamit", 55, 40}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Picture);
        TLevelItem* item = Add(c.Kind, 120.5, 333.25);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Phase, ipArmed);
        EXPECT_EQ(item->Image->Name(), c.Picture);
        EXPECT_DOUBLE_EQ(item->X, 120.5);
        EXPECT_DOUBLE_EQ(item->Y, 333.25);
        EXPECT_EQ(item->Width, c.Width);
        EXPECT_EQ(item->Height, c.Height);
        EXPECT_EQ(item->Z(), 4);
        // The mine is the one hazard that is not Explosive.
        EXPECT_EQ(item->Explosive, c.Kind != ikMine);
        // An armed hazard waits without a timer.
        Steps(500);
        EXPECT_EQ(item->Phase, ipArmed);
        EXPECT_TRUE(LevelItemUsed[item->Slot]);
    }
}

TEST_F(LevelItemTest, BonusItemAppearsAtItsPointAndArmsTwelvePixelsLeftAndUp) {
    BonusLifetime = 5000;
    TLevelItem* item = Add(ikMoney20, 200, 100);
    EXPECT_EQ(item->Phase, ipAppearing);
    EXPECT_EQ(item->Image->Name(), "ItemStartAnim");
    // 44 x 44 at 0.8 is 35.2: 35.
    EXPECT_EQ(item->Width, 35);
    EXPECT_EQ(item->Height, 35);
    EXPECT_DOUBLE_EQ(item->X, 200);
    EXPECT_DOUBLE_EQ(item->Y, 100);
    EXPECT_EQ(item->Lifetime, 5000);
    // Eight patterns at 10 a second, 0.3 a step: the 27th step wraps.
    EXPECT_EQ(StepUntilArmed(item), 27);
    EXPECT_EQ(item->Image->Name(), "LevelMoney20");
    EXPECT_EQ(item->Width, 59); // 74 x 0.8 = 59.2
    // Arming moves the item 12 pixels left and up, from (200, 100) to (188, 88), and stops the
    // animation, so the bonus picture stands still.
    EXPECT_DOUBLE_EQ(item->X, 188);
    EXPECT_DOUBLE_EQ(item->Y, 88);
    EXPECT_DOUBLE_EQ(item->Frame, 0);
    EXPECT_DOUBLE_EQ(item->FrameSpeed, 0);
}

TEST_F(LevelItemTest, AStepOfAWholePassThatLandsLaterPlaysAnotherPass) {
    BonusLifetime = 5000;
    TLevelItem* item = Add(ikLife);
    // The item arms when a step leaves the frame no greater than it was. One long step adds 30 x
    // 0.3 = 9 patterns and lands on 1, which is greater than 0, so the wrap goes unseen.
    Step(30); // 9 patterns: past the end, onto pattern 1
    EXPECT_EQ(item->Phase, ipAppearing);
    EXPECT_NEAR(item->Frame, 1.0, 1e-9);
    // 1 + 8.1 = 9.1 wraps to 1.1, again just above the frame before, so the item goes on
    // appearing.
    Step(27); // 8.1 more: pattern 1.1
    EXPECT_EQ(item->Phase, ipAppearing);
    Step(24); // 7.2 more: 8.3 wraps to 0.3, not greater than before
    EXPECT_EQ(item->Phase, ipArmed);
}

TEST_F(LevelItemTest, BonusLifetimeRunsOutInTheHundredAndSixtyEighthArmedStep) {
    BonusLifetime = 5000;
    TLevelItem* item = Add(ikGun);
    StepUntilArmed(item);
    // The arming step is the first armed step and already counts.
    EXPECT_EQ(item->Lifetime, 4970);
    // 4970 - 166 x 30 = -10, and the item is still there: a step looks at the lifetime before
    // lowering it, so the removal comes one step after it has run out. That makes 1 + 166 + 1 =
    // 168 armed steps.
    Steps(166);
    EXPECT_EQ(item->Lifetime, -10);
    EXPECT_TRUE(LevelItemUsed[item->Slot]);
    EXPECT_FALSE(item->Deaded());
    Step();
    EXPECT_FALSE(LevelItemUsed[item->Slot]);
    EXPECT_TRUE(item->Deaded());
}

TEST_F(LevelItemTest, ABurningHazardBlinksByItsFuseAndExplodesInItsHundredAndSixtySeventhStep) {
    TLevelItem* item = Add(ikBomb);
    // Lights the hazard through the level, as play does; other tests call LightFuse on the item
    // itself.
    LightHazard(1);
    ASSERT_EQ(item->Phase, ipBurning);
    EXPECT_EQ(item->Fuse, 5000);
    // The fuse before each step's decrease: shown in [4800, 5000), hidden in [4600, 4800), ...
    struct TCase {
        int Step;
        bool Shown;
    };
    // Step n reads a fuse of 5000 - 30 x (n - 1). Step 1 reads 5000 and shows the bomb, step 2
    // reads 4970 and step 7 reads 4820, both hidden, step 8 reads 4790 and shows it again. Near
    // the end step 161 reads 200, shown, and step 162 reads 170, hidden.
    const TCase cases[] = {{1, true},   {2, false},  {7, false},   {8, true},   {14, true},
                           {15, false}, {161, true}, {162, false}, {166, false}};
    int done = 0;
    for (const TCase& c : cases) {
        // The cases count steps from the lighting, so only the difference to the last case is run.
        Steps(c.Step - done);
        done = c.Step;
        SCOPED_TRACE(c.Step);
        EXPECT_EQ(item->Visible, c.Shown);
        EXPECT_EQ(item->Phase, ipBurning);
    }
    // 5000 - 166 x 30 = 20, still above zero; the next step brings it to -10 and sets the bomb
    // off, with its sound played once.
    EXPECT_EQ(item->Fuse, 20);
    EXPECT_EQ(CountSounds("Bomb_Explosion"), 0);
    Step();
    EXPECT_EQ(item->Phase, ipExploded);
    EXPECT_FALSE(item->Visible);
    EXPECT_EQ(CountSounds("Bomb_Explosion"), 1);
}

TEST_F(LevelItemTest, FuseFlamesAndExplosionFlamesByKind) {
    struct TCase {
        uint8_t Kind;
        bool FuseFlame;
        int FuseX;
        double ExplodeX,
            ExplodeY; // for an item at (100.5, 400.5); the mine's flame is new, at whole pixels
        int ExplodeZ;
    };
    // The bomb's and the dynamite's blast keep the half pixel of the item's place: 100.5 - 30 =
    // 70.5 for the bomb. Their flame also moves from Z 4 to Z 5, while the mine's new one stays at
    // 4.
    const TCase cases[] = {{ikBomb, true, 5, 70.5, 361.5, 5},
                           {ikMine, false, 0, 69, 351, 4},
                           {ikDynamite, true, 46, 86.5, 369.5, 5}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Kind));
        TLevelItem* item = Add(c.Kind, 100.5, 400.5);
        item->LightFuse();
        EXPECT_EQ(item->HasFlame, c.FuseFlame);
        if (c.FuseFlame) {
            EXPECT_EQ(item->Flame->Image->Name(), "Bomb_Dynamit_Burning");
            // The fuse flame stands at whole pixels, so the item's 100.5 counts as 100 and the
            // bomb's flame is at 105.
            EXPECT_DOUBLE_EQ(item->Flame->X, 100 + c.FuseX);
            EXPECT_DOUBLE_EQ(item->Flame->Y, 400);
            EXPECT_EQ(item->Flame->Z(), 4);
            EXPECT_TRUE(item->Flame->LoopFrames);
            EXPECT_FALSE(item->Flame->OneShot);
            EXPECT_NEAR(item->Flame->FrameSpeed, 0.3, 1e-12);
        } else {
            // The mine cycles its own two patterns at 2 a second.
            EXPECT_NEAR(item->FrameSpeed, 0.06, 1e-12);
            EXPECT_EQ(item->FrameCount, 2);
            EXPECT_TRUE(item->LoopFrames);
        }
        // Kept from before the explosion to show that the same flame is used again. The mine has
        // none while it burns, so for it the pointer is not compared.
        TFire* fuse = item->Flame;
        // Exactly one step's worth: 30 - 30 = 0 already sets the item off.
        item->Fuse = 30;
        Step();
        ASSERT_EQ(item->Phase, ipExploded);
        ASSERT_TRUE(item->HasFlame);
        if (c.FuseFlame) {
            EXPECT_EQ(item->Flame, fuse); // the fuse flame became the explosion
        }
        EXPECT_EQ(item->Flame->Image->Name(), "Bomb_Player_Explode");
        EXPECT_DOUBLE_EQ(item->Flame->X, c.ExplodeX);
        EXPECT_DOUBLE_EQ(item->Flame->Y, c.ExplodeY);
        EXPECT_EQ(item->Flame->Z(), c.ExplodeZ);
        EXPECT_TRUE(item->Flame->OneShot);
        EXPECT_EQ(item->Flame->FrameCount, 8);
        EXPECT_NEAR(item->Flame->FrameSpeed, 0.6, 1e-12);
        // Frees the slot, so the next kind is again the highest one Add finds.
        RemoveLevelItem(item->Slot);
    }
}

TEST_F(LevelItemTest, RemovalAndDamageComeTheTickAfterTheFlameHidItself) {
    const uint8_t kinds[] = {ikBomb, ikMine, ikDynamite};
    // In the order of kinds: the mine takes two units of energy, the others one.
    const int damage[] = {1, 2, 1};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(static_cast<int>(kinds[k]));
        // The blast reaches the player anywhere on the field.
        TPlayer* player = MakePlayer(650, 30);
        TLevelItem* item = Add(kinds[k], 50, 500);
        item->LightFuse();
        item->Fuse = 30;
        Step();
        ASSERT_EQ(item->Phase, ipExploded);
        int steps = 0;
        // The flame hides itself when its animation is over. Until then the energy must stay
        // whole, so damage dealt at the moment of the explosion would fail here.
        while (item->Flame->Visible && steps < 100) {
            EXPECT_EQ(player->Energy, 5);
            Step();
            ++steps;
        }
        EXPECT_TRUE(LevelItemUsed[item->Slot]);
        EXPECT_EQ(player->Energy, 5);
        EXPECT_EQ(CountHazards(), 1); // the level is not complete while the blast plays
        // The tick that finds the flame hidden does three things: it frees the slot, marks item
        // and flame dead, and hurts the player.
        Step();
        EXPECT_FALSE(LevelItemUsed[item->Slot]);
        EXPECT_TRUE(item->Deaded());
        EXPECT_TRUE(item->Flame->Deaded());
        EXPECT_EQ(player->Energy, 5 - damage[k]);
        // Each pass needs a new player with full energy, so this one is marked dead and the global
        // no longer points to him.
        player->MarkDead();
        Player = nullptr;
    }
}

TEST_F(LevelItemTest, TwoExplosionsEndingInOneTickEachHitThePlayer) {
    TPlayer* player = MakePlayer();
    TLevelItem* a = Add(ikBomb, 100, 500);
    TLevelItem* b = Add(ikDynamite, 300, 500);
    LightHazard(1);
    LightHazard(1); // the first is burning now, so the second armed one is the dynamite
    ASSERT_EQ(a->Phase, ipBurning);
    ASSERT_EQ(b->Phase, ipBurning);
    // Both were lit between the same two steps, so both explode in the 167th.
    Steps(167);
    ASSERT_EQ(a->Phase, ipExploded);
    ASSERT_EQ(b->Phase, ipExploded);
    while (a->Flame->Visible) Step();
    EXPECT_FALSE(b->Flame->Visible);
    Step();
    // 5 - 1 - 1 = 3: neither blast swallows the other's damage.
    EXPECT_EQ(player->Energy, 3);
    EXPECT_EQ(CountHazards(), 0);
}

TEST_F(LevelItemTest, TheSecondOfTwoBlastsInOneTickFindsAPlayerTheFirstKilled) {
    TPlayer* player = MakePlayer();
    // One unit left, so the bomb's blast alone kills him, and the mine's then meets a player
    // already dying.
    player->Energy = 1;
    TLevelItem* a = Add(ikBomb, 100, 500);
    TLevelItem* b = Add(ikMine, 300, 500);
    a->LightFuse();
    b->LightFuse();
    a->Fuse = b->Fuse = 30;
    Step();
    // The mine's blast is a new flame, one tick behind the bomb's: line them up.
    a->Flame->Frame = b->Flame->Frame;
    for (int i = 0; i < 100 && a->Flame->Visible; ++i) Step();
    ASSERT_FALSE(b->Flame->Visible);
    Step();
    EXPECT_FALSE(LevelItemUsed[a->Slot]);
    EXPECT_FALSE(LevelItemUsed[b->Slot]);
    EXPECT_EQ(player->State, psDying);
    // Of the three lives at the start only one is gone, because a blast does nothing more to a
    // dying player.
    EXPECT_EQ(Lives, 2); // one life, not two
}

TEST_F(LevelItemTest, ABurningBombTakenTakesItsFlameWithIt) {
    TLevelItem* item = Add(ikDynamite);
    item->LightFuse();
    Step();
    // Fetched before the removal. RemoveLevelItem only marks flame and item dead, so both can
    // still be read afterwards.
    TFire* flame = item->Flame;
    RemoveLevelItem(item->Slot);
    EXPECT_TRUE(flame->Deaded());
    EXPECT_TRUE(item->Deaded());
}

TEST_F(LevelItemTest, AMineTakenInTheTickItsFuseEndsLeavesNoFlameBehind) {
    TLevelItem* item = Add(ikMine);
    item->LightFuse();
    item->Fuse = 10;
    // Taken earlier in the tick, before the mine's own step.
    RemoveLevelItem(item->Slot);
    // Moves the sprites without the rest of a Step, so the flame can still be looked at. The
    // removed mine is still moved in this pass: its fuse goes from 10 to -20 and it makes a blast
    // flame, which has to be dead from the start. The Step that follows must leave the engine
    // empty.
    form->MDXSpriteEngine.MoveAll(1);
    ASSERT_TRUE(item->HasFlame);
    EXPECT_TRUE(item->Flame->Deaded());
    Step();
    EXPECT_EQ(form->MDXSpriteEngine.Count(), 0);
}

TEST_F(LevelItemTest, ItemsAreDrawnStretchedWithEdgesRoundedHalfToEven) {
    BonusLifetime = 5000;
    TLevelItem* item = Add(ikMoney10, 100.5, 50.5);
    StepUntilArmed(item);
    // 100.5 - 12 = 88.5, a half on purpose, so that the rounding of the edges shows.
    ASSERT_DOUBLE_EQ(item->X, 88.5);
    form->MDXDraw.ClearBackBuffer();
    form->MDXSpriteEngine.DrawAll();
    const uint16_t colour = testsupport::PictureColour("LevelMoney10");
    // Left Round(88.5) = 88, right Round(88.5 + 59) = 148 (exclusive).
    EXPECT_EQ(Pixel(87, 60), 0);
    // 88.5 goes to the even 88 and 147.5 to the even 148, so the picture covers 60 columns
    // although the item is 59 wide. Rounding halves up would start it at 89 and fail here.
    EXPECT_EQ(Pixel(88, 60), colour);
    EXPECT_EQ(Pixel(147, 60), colour);
    EXPECT_EQ(Pixel(148, 60), 0);
    EXPECT_EQ(Pixel(100, 37), 0); // top Round(38.5) = 38
    EXPECT_EQ(Pixel(100, 38), colour);
}

} // namespace

// The player's life: blinking, freezing, damage, lost lives, bonuses and pickups.
#include <limits>
#include <string>

#include "services/captions.h"
#include "services/input_flags.h"
#include "world/fire.h"
#include "world/game_dialog.h"
#include "world/game_state.h"
#include "world/level_item.h"
#include "world/monster.h"
#include "world/player_fixture.h"
#include "world/pools.h"

namespace {

using namespace world;
using testsupport::PlayerTest;

// Turns blinking into text, so that a whole run of ticks is compared at once; character k belongs
// to tick k + 1.
class PlayerLifeTest : public PlayerTest {
protected:
    // Visible (#) or hidden (.) after each tick; the timer loses 30 a tick and the player shows
    // while its hundreds are odd.
    std::string BlinkTrace(int ticks) {
        std::string s;
        for (int i = 0; i < ticks; ++i) {
            Step();
            s += P().Visible ? '#' : '.';
        }
        return s;
    }
};

TEST_F(PlayerLifeTest, AppearingBlinksFrom800InStepsOf30) {
    // 770 to 710 shown, 680 to 620 hidden, 590 to 500 shown, ..., 80 to 20 hidden; -10 ends it.
    EXPECT_EQ(BlinkTrace(27), "###...####...###....###...#");
    EXPECT_EQ(P().State, psNormal);
    // 800 - 27 * 30 = -10: the timer keeps its overshoot instead of being set to 0.
    EXPECT_EQ(P().StateTimer, -10);
    Steps(10);
    EXPECT_TRUE(P().Visible);
}

TEST_F(PlayerLifeTest, DyingBlinksFallsThroughTheGroundAndStartsAgain) {
    StandAt(300);
    // Speed and energy start away from the values expected later, so that the resets by Die and by
    // the restart can be seen.
    P().WalkVX = 150;
    P().Energy = 2;
    // Slots fill from 1, so kind 2 sits in slot 1 and kind 1 in slot 2. The restart has to clear
    // the first and keep the second.
    AddMonster(2, 100, 100); // flew in
    AddMonster(1, 600, 100); // a platform walker
    P().Die();
    EXPECT_EQ(P().State, psDying);
    EXPECT_EQ(P().StateTimer, 2000);
    EXPECT_EQ(P().WalkVX, 0);
    EXPECT_EQ(Lives, 2);
    EXPECT_EQ(Sounds("Die2"), 1);
    // 1970 .. 20: 66 ticks of blinking while he falls through the ground line.
    const std::string trace = BlinkTrace(66);
    // The timer shows 1970, 1940, 1910, hides 1880, 1850, 1820, then shows 1790 to 1700.
    EXPECT_EQ(trace.substr(0, 10), "###...####");
    // Ticks 61 to 66: 170, 140, 110 are shown and 80, 50, 20 hidden.
    EXPECT_EQ(trace.substr(60), "###...");
    EXPECT_GT(P().Y, 585);
    EXPECT_EQ(P().State, psDying);
    // Tick 67 takes the timer to 2000 - 2010 = -10, which ends the dying and restarts the player.
    Step();
    EXPECT_EQ(P().State, psAppearing);
    EXPECT_EQ(P().StateTimer, 800); // counted from the next tick
    EXPECT_TRUE(P().Visible);
    EXPECT_EQ(P().X, 500);
    EXPECT_EQ(P().Y, 100);
    EXPECT_EQ(P().Energy, 5);
    EXPECT_FALSE(MonsterUsed[1]);
    EXPECT_TRUE(MonsterUsed[2]);
}

TEST_F(PlayerLifeTest, DamageAgainstEnergy) {
    struct TCase {
        int32_t Damage, Energy;
        uint8_t State;
        int Ouch, Died;
    };
    // Starting from 5, a damage of 6 leaves 0 and not -1. The fatal hits play Die2 without Die3.
    // Two of these cases cost a life, which leaves one of the three; another fatal case would end
    // the game.
    const TCase cases[] = {{4, 1, psNormal, 1, 0}, {5, 0, psDying, 0, 1}, {6, 0, psDying, 0, 1}};
    for (const TCase& c : cases) {
        // The log grows through all the cases, so each case compares against the counts taken
        // before its own hit.
        const int ouch = Sounds("Die3"), died = Sounds("Die2");
        StandAt(300);
        P().Energy = 5;
        P().Hit(c.Damage);
        EXPECT_EQ(P().Energy, c.Energy) << c.Damage;
        EXPECT_EQ(P().State, c.State) << c.Damage;
        EXPECT_EQ(Sounds("Die3") - ouch, c.Ouch) << c.Damage;
        EXPECT_EQ(Sounds("Die2") - died, c.Died) << c.Damage;
    }
    // A frozen player is hurt too; an appearing or dying one is not.
    StandAt(300);
    P().Energy = 5;
    P().Freeze();
    P().Hit(2);
    EXPECT_EQ(P().Energy, 3);
    // Energy is still 3 here, so a hit of 5 would kill if either state let it through.
    for (uint8_t state : {psAppearing, psDying}) {
        P().State = state;
        P().Hit(5);
        EXPECT_EQ(P().Energy, 3) << int(state);
        EXPECT_EQ(P().State, state);
    }
}

TEST_F(PlayerLifeTest, TheThirdLostLifeEndsTheGameForGood) {
    // Each round takes all five energy points and one life; GameOver may turn true only in the
    // round that starts with the last life.
    for (int life = 3; life >= 1; --life) {
        StandAt(300);
        P().Energy = 5;
        EXPECT_EQ(Lives, life);
        P().Hit(5);
        EXPECT_EQ(P().GameOver, life == 1);
    }
    EXPECT_EQ(Lives, 0);
    EXPECT_EQ(GameDialog, gdGameOver);
    EXPECT_FALSE(GameRunning);
    EXPECT_EQ(Sounds("Die2"), 3);
    // Nothing more is lost, and the player never comes back.
    P().Die();
    EXPECT_EQ(Sounds("Die2"), 3);
    // 100 moves are 3000 ms, well past the 2000 ms after which a player with lives left starts
    // again.
    for (int i = 0; i < 100; ++i) form->MDXSpriteEngine.MoveAll(1);
    EXPECT_EQ(P().State, psDying);
}

TEST_F(PlayerLifeTest, FreezeHoldsThePlayerFor5000AndShowsTheOverlay) {
    StandAt(300);
    P().Facing = 1;
    P().Freeze();
    ASSERT_NE(FreezeOverlay, nullptr);
    // The pointer is kept to tell the same overlay from a new one, and to ask it later whether it
    // is dead.
    shell::TCaption* overlay = FreezeOverlay;
    EXPECT_EQ(overlay->Image->Name(), "PlayerFreezeRight");
    EXPECT_EQ(overlay->Width, 72);
    EXPECT_EQ(overlay->Height, 68);
    EXPECT_EQ(overlay->Z(), 5);
    EXPECT_EQ(P().State, psFrozen);
    P().Freeze(); // a second freeze changes nothing
    EXPECT_EQ(FreezeOverlay, overlay);
    // The keys do nothing and the walking speed is cleared every tick; 5000 ms is 167 ticks.
    Hold(shell::isRight);
    for (int tick = 1; tick <= 166; ++tick) {
        // Set anew before every tick, because a speed cleared once would stay 0 and prove nothing
        // about the later ticks.
        P().WalkVX = 150;
        Step();
        ASSERT_EQ(P().WalkVX, 0) << tick;
        ASSERT_EQ(P().State, psFrozen) << tick;
    }
    EXPECT_EQ(P().X, 300);
    EXPECT_EQ(overlay->X, P().X);
    EXPECT_EQ(overlay->Y, P().Y);
    // Tick 167 takes the timer to 5000 - 5010 = -10. The controls ran earlier in this tick and
    // still saw a frozen player, so the held key first works in the Step after it.
    Step();
    EXPECT_EQ(P().State, psNormal);
    // Has to be asked before the next Step, whose FreeDead releases dead sprites.
    EXPECT_TRUE(overlay->Deaded());
    Step();
    EXPECT_EQ(P().WalkVX, 150);
}

TEST_F(PlayerLifeTest, DyingWhileFrozenRemovesTheOverlayAtOnce) {
    StandAt(300);
    P().Freeze();
    shell::TCaption* overlay = FreezeOverlay;
    // No tick runs between the hit and the checks, so the overlay must go with the death itself
    // and not with the freeze timer.
    P().Hit(5);
    EXPECT_TRUE(overlay->Deaded());
    EXPECT_EQ(P().State, psDying);
}

TEST_F(PlayerLifeTest, ABonusReplacesTheRunningOne) {
    StandAt(300);
    P().GiveBonus(bkGun);
    // The flames and the shield are held by pointer across each change of bonus. No Step runs in
    // this test, so the dead ones are not yet freed when they are asked.
    TFire* gun = P().GunFlame;
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->OneShot);
    EXPECT_FALSE(gun->Visible);
    EXPECT_EQ(P().BonusTime, 20000);
    EXPECT_EQ(BonusIndicator->Image->Name(), "PanelGunBonus");
    P().GiveBonus(bkEnergo);
    EXPECT_TRUE(gun->Deaded());
    EXPECT_EQ(ActiveBonus, bkEnergo);
    EXPECT_EQ(P().BonusTime, 10000);
    EXPECT_EQ(BonusIndicator->Image->Name(), "PanelEnergoBonus");
    ASSERT_NE(EnergoOverlay, nullptr);
    EXPECT_EQ(EnergoOverlay->Width, 72);
    shell::TCaption* shield = EnergoOverlay;
    P().GiveBonus(bkEngine);
    EXPECT_TRUE(shield->Deaded());
    EXPECT_TRUE(P().EngineOn);
    EXPECT_EQ(BonusIndicator->Image->Name(), "PanelEngineBonus");
    TFire* engine = P().EngineFlame;
    // The same kind again starts with its full time.
    P().BonusTime = 1234;
    P().GiveBonus(bkEngine);
    EXPECT_TRUE(engine->Deaded());
    EXPECT_EQ(P().BonusTime, 10000);
    // Replacing a bonus is not running out, so the sound stays silent through all three changes.
    EXPECT_EQ(Sounds("BonusLost"), 0);
}

TEST_F(PlayerLifeTest, BonusesRunOutWithBonusLost) {
    struct TCase {
        uint8_t Kind;
        int Ticks; // the tick in which the time falls to 0 or below
    };
    // The countdown takes 30 a call. For 20000, 666 calls leave 20 and the 667th goes to -10; for
    // 10000, 333 calls leave 10 and the 334th goes to -20.
    for (const TCase& c : {TCase{bkGun, 667}, TCase{bkEngine, 334}, TCase{bkEnergo, 334}}) {
        StandAt(300);
        P().GiveBonus(c.Kind);
        const int lost = Sounds("BonusLost");
        // Called directly rather than through Step, so nothing moves and only the bonus time
        // passes.
        for (int i = 1; i < c.Ticks; ++i) BonusCountdown();
        EXPECT_EQ(ActiveBonus, c.Kind);
        EXPECT_EQ(Sounds("BonusLost"), lost);
        BonusCountdown();
        EXPECT_EQ(ActiveBonus, bkNone) << int(c.Kind);
        EXPECT_EQ(Sounds("BonusLost") - lost, 1);
        // The overshoot does not remain: the end of a bonus sets its time to 0.
        EXPECT_EQ(P().BonusTime, 0);
        EXPECT_FALSE(P().EngineOn);
        EXPECT_EQ(BonusIndicator->Image->Name(), "None");
    }
}

TEST_F(PlayerLifeTest, BonusTimeStandsStillWhileFrozenAndALostLifeEndsItSilently) {
    StandAt(300);
    P().GiveBonus(bkGun);
    Steps(10);
    EXPECT_EQ(P().BonusTime, 20000 - 300);
    P().Freeze();
    // Controls skips the countdown for a frozen player, so these ten ticks cost no bonus time.
    Steps(10);
    EXPECT_EQ(P().BonusTime, 20000 - 300);
    P().Hit(5);
    EXPECT_EQ(ActiveBonus, bkNone);
    EXPECT_EQ(Sounds("BonusLost"), 0);
}

class PlayerTouchTest : public PlayerTest {
protected:
    // A monster over the player's item box (X + 14 .. X + 49).
    TMonster* MonsterOnPlayer(int kind, uint8_t state) {
        AddMonster(kind, P().X + 20, P().Y + 10);
        TMonster* m = nullptr;
        // AddMonster's result is not used here, so the monster is looked up as the highest used
        // slot. That is the new one as long as no older monster sits in a higher slot.
        for (int i = 1; i <= MonsterSlots; ++i)
            if (MonsterUsed[i]) m = Monsters[i];
        m->State = state;
        return m;
    }
};

TEST_F(PlayerTouchTest, LivingMonstersKillWithoutTheShield) {
    struct TCase {
        uint8_t PlayerState, MonsterState, Bonus;
        bool Dies;
    };
    const TCase cases[] = {
        {psNormal, msAlive, bkNone, true},      {psFrozen, msAlive, bkNone, true},
        {psNormal, msExploding, bkNone, false}, {psNormal, msAlive, bkEnergo, false},
        {psAppearing, msAlive, bkNone, false},  {psNormal, msAlive, bkGun, true},
    };
    for (const TCase& c : cases) {
        Lives = 3;
        StandAt(300);
        // Freeze is called for the frozen case so that the player has his overlay as in play, not
        // just the state value.
        if (c.PlayerState == psFrozen) P().Freeze();
        P().State = c.PlayerState;
        if (c.Bonus != bkNone) P().GiveBonus(c.Bonus);
        MonsterOnPlayer(2, c.MonsterState);
        P().CheckCollisions();
        EXPECT_EQ(P().State == psDying, c.Dies)
            << int(c.PlayerState) << int(c.MonsterState) << int(c.Bonus);
        EXPECT_EQ(Lives, c.Dies ? 2 : 3);
        // A monster left over would touch the player in the next case, and a shield left over
        // would protect him there, so both are removed.
        ClearLevelObjects();
        P().ClearBonus();
    }
}

TEST_F(PlayerTouchTest, ShieldDoesNotStopAnExplosion) {
    StandAt(300);
    P().GiveBonus(bkEnergo);
    // Hit is called directly, as damage rather than a monster's touch; it takes energy from 5 to 4
    // although the shield is on.
    P().Hit(1);
    EXPECT_EQ(P().Energy, 4);
    EXPECT_EQ(Sounds("Die3"), 1);
}

TEST_F(PlayerTouchTest, EveryItemKindHasItsEffectAndSound) {
    struct TCase {
        uint8_t Kind;
        int32_t Points, Lives;
        uint8_t Bonus;
        const char* Sound;
    };
    const TCase cases[] = {
        {ikBomb, 2, 0, bkNone, "BombGet"},      {ikMine, 5, 0, bkNone, "BombGet"},
        {ikDynamite, 10, 0, bkNone, "BombGet"}, {ikGun, 0, 0, bkGun, "BonusGet"},
        {ikMoney10, 10, 0, bkNone, "BonusGet"}, {ikMoney20, 20, 0, bkNone, "BonusGet"},
        {ikMoney50, 50, 0, bkNone, "BonusGet"}, {ikEngine, 0, 0, bkEngine, "BonusGet"},
        {ikMegaBomb, 0, 0, bkNone, "BonusGet"}, {ikEnergo, 0, 0, bkEnergo, "BonusGet"},
        {ikLife, 0, 1, bkNone, "BonusGet"},
    };
    for (const TCase& c : cases) {
        StandAt(300);
        // Without this the bonus of the previous case would still be active where bkNone is
        // expected.
        P().ClearBonus();
        GameScore = 100;
        Lives = 3;
        // At x 320 the item lies inside the player's item box, 314 to 349, and at y 530 it is
        // below his top at 517. Each item is taken, so slot 1 is free again for the next case.
        AddLevelItem(c.Kind, 320, 530);
        ASSERT_TRUE(LevelItemUsed[1]);
        const int sounds = Sounds(c.Sound), bomb = Sounds("BombGet"), bonus = Sounds("BonusGet");
        P().CheckCollisions();
        EXPECT_FALSE(LevelItemUsed[1]) << int(c.Kind);
        // Taking an item frees its slot but leaves the pointer in LevelItems, so the dead sprite
        // can still be asked.
        EXPECT_TRUE(LevelItems[1]->Deaded()) << int(c.Kind);
        EXPECT_EQ(GameScore, 100 + c.Points) << int(c.Kind);
        EXPECT_EQ(Lives, 3 + c.Lives) << int(c.Kind);
        EXPECT_EQ(ActiveBonus, c.Bonus) << int(c.Kind);
        EXPECT_EQ(Sounds(c.Sound) - sounds, 1) << int(c.Kind);
        // The two sounds together may rise by 1 only, which rules out the other one playing as
        // well.
        EXPECT_EQ(Sounds("BombGet") - bomb + Sounds("BonusGet") - bonus, 1) << int(c.Kind);
    }
}

TEST_F(PlayerTouchTest, LivesFromItemsHaveNoLimit) {
    StandAt(300);
    // Two digits are full here, so a cap at 99 would show.
    Lives = 99;
    AddLevelItem(ikLife, 320, 530);
    P().CheckCollisions();
    EXPECT_EQ(Lives, 100);
}

// The counters wrap as 32-bit integers do, past the largest value to the smallest.
TEST_F(PlayerTouchTest, ScoreAndLivesFromItemsWrapAtTheTopOfTheirRange) {
    struct TCase {
        uint8_t Kind;
        int32_t Score, Lives, ScoreAfter, LivesAfter;
    };
    constexpr int32_t Top = std::numeric_limits<int32_t>::max();
    constexpr int32_t Bottom = std::numeric_limits<int32_t>::min();
    // 50 points from Top - 10: ten reach Top, the eleventh lands on Bottom and 39 remain, giving
    // Bottom + 39. In the same way 10 points from Top give Bottom + 9, and one life more gives
    // Bottom. Signed overflow is undefined in C++, so a plain int32_t addition would not guarantee
    // these results.
    const TCase cases[] = {
        {ikMoney50, Top - 10, 3, Bottom + 39, 3},
        {ikDynamite, Top, 3, Bottom + 9, 3},
        {ikLife, 0, Top, 0, Bottom},
    };
    for (const TCase& c : cases) {
        StandAt(300);
        GameScore = c.Score;
        Lives = c.Lives;
        AddLevelItem(c.Kind, 320, 530);
        P().CheckCollisions();
        EXPECT_EQ(GameScore, c.ScoreAfter) << int(c.Kind);
        EXPECT_EQ(Lives, c.LivesAfter) << int(c.Kind);
    }
}

TEST_F(PlayerTouchTest, MegaBombExplodesTheMonstersThatFlewIn) {
    StandAt(300);
    // The monsters take slots 1 and 2 in this order, both far from the player at 300, so neither
    // touches him while he takes the item.
    AddMonster(2, 50, 50);
    AddMonster(1, 600, 100);
    Monsters[1]->State = msAlive;
    Monsters[2]->State = msAlive;
    GameScore = 0;
    AddLevelItem(ikMegaBomb, 320, 530);
    P().CheckCollisions();
    EXPECT_EQ(Monsters[1]->State, msExploding);
    EXPECT_EQ(Monsters[2]->State, msAlive);
    // Neither the item nor the explosion it sets off gives points.
    EXPECT_EQ(GameScore, 0);
}

TEST_F(PlayerTouchTest, ItemsAreTakenOnlyInPlayAndNotOnceExploded) {
    struct TCase {
        uint8_t PlayerState, Phase;
        bool Taken;
    };
    // The first four cases vary the item's phase for a normal player; the others keep an armed
    // item and vary the player's state.
    const TCase cases[] = {
        {psNormal, ipAppearing, true}, {psNormal, ipArmed, true},     {psNormal, ipBurning, true},
        {psNormal, ipExploded, false}, {psAppearing, ipArmed, false}, {psFrozen, ipArmed, false},
        {psDying, ipArmed, false},
    };
    for (const TCase& c : cases) {
        StandAt(300);
        P().State = c.PlayerState;
        GameScore = 0;
        AddLevelItem(ikMoney10, 320, 530);
        LevelItems[1]->Phase = c.Phase;
        P().CheckCollisions();
        EXPECT_EQ(!LevelItemUsed[1], c.Taken) << int(c.PlayerState) << int(c.Phase);
        EXPECT_EQ(GameScore, c.Taken ? 10 : 0) << int(c.PlayerState) << int(c.Phase);
        // An item that was not taken keeps slot 1. The next one would then land in another slot
        // while the test still looks at the first.
        ClearLevelObjects();
    }
}

TEST_F(PlayerTouchTest, ItemsAreTouchedWithTheItemBox) {
    StandAt(300); // item box 314 .. 349
    // Right of the box, touching it, just clear of it; left of it the same.
    struct TCase {
        double Gap;
        bool Left, Taken;
    };
    for (const TCase& c : {TCase{0, false, true}, TCase{0.5, false, false}, TCase{0, true, true},
                           TCase{0.5, true, false}}) {
        // Added at x 0, clear of the player, and moved afterwards, because the place to the left
        // of the box depends on the item's width.
        AddLevelItem(ikMoney10, 0, 530);
        TLevelItem* item = LevelItems[1];
        // On the left, the item's right edge ends at 314 - Gap. A gap of 0 still counts as a touch
        // on both sides, half a pixel does not.
        item->X = c.Left ? 314 - item->Width - c.Gap : 349 + c.Gap;
        P().CheckCollisions();
        EXPECT_EQ(!LevelItemUsed[1], c.Taken) << c.Gap << c.Left;
        ClearLevelObjects();
    }
}

} // namespace

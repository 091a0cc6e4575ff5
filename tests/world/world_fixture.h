#pragma once
#include <gtest/gtest.h>

#include <string>

#include "records/game_options.h"
#include "shell/input_flags.h"
#include "shell/random.h"
#include "shell/reset.h"
#include "support/game_fixture.h"
#include "world/game_state.h"
#include "world/player.h"

namespace testsupport {

// The real player with its own steps left out, so that it stays where the test puts it.
class TStillPlayer : public world::TPlayer {
public:
    TStillPlayer() : TPlayer("PlayerLeft") {}
    void Advance(int) override {}
};

// The headless machine after start-up with an empty sprite engine, ready for game objects that
// the test places and steps itself: one step frees the dead sprites, then moves every sprite.
class WorldTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteDataFiles();
        StartUp();
        form->MDXSpriteEngine.Clear();
        shell::ForgetSprites();
        shell::SpeedDivisor = 1000.0 / 30;
        shell::Randomize(1);
        records::GameOptions.SoundOn = true;
    }

    void Step(int lagCount = 1) {
        form->MDXSpriteEngine.FreeDead();
        form->MDXSpriteEngine.MoveAll(lagCount);
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) Step();
    }

    // A player in play, standing still where nothing reaches it unless the test says so.
    world::TPlayer* MakePlayer(double x = 700, double y = 20) {
        world::Player = new TStillPlayer();
        world::Player->X = x;
        world::Player->Y = y;
        world::Player->State = world::psNormal;
        world::Player->Energy = 5;
        return world::Player;
    }
};

} // namespace testsupport

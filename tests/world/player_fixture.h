// A game field for the player with the built pictures and sounds, driven tick by tick: the keys
// as input states, the play block of the game tick (bonus countdown and control steps while the
// player is appearing or normal), then the sprites move.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/game_fixture.h"
#include "world/game_state.h"
#include "world/player.h"

namespace testsupport {

class PlayerTest : public GameTest {
protected:
    void SetUp() override;

    world::TPlayer& P() { return *world::Player; }
    // Holds or lets go the key of an input state (shell::isUp, isLeft, isRight, isFire).
    void Hold(int state, bool down = true);
    void Release(int state) { Hold(state, false); }
    // The input poll and the play block of one game tick, without moving the sprites.
    void Controls();
    // One whole tick: controls, then every sprite moves.
    void Step();
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // The player in play, standing on the ground line at x.
    void StandAt(double x);
    // Makes ground tile i (1 to 8) water.
    void MakeWater(int i);
    int Sounds(const std::string& name) const;

    // The ground line for the player's 68-pixel height: 585 - 68.
    static constexpr double GroundY = 517;

private:
    std::map<std::string, int> soundIds_;
};

} // namespace testsupport

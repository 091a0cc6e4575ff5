// The game on the headless machine with the built pictures and sounds, whose sizes the
// world's geometry rests on.
#pragma once
#include <cstdint>
#include <string>

#include "support/game_fixture.h"

namespace worldtest {

class BuiltGameTest : public testsupport::GameTest {
protected:
    // Data/Res and Data/Music from the build, music and sound on and the default table,
    // then start-up with a fixed seed.
    void StartWithBuiltData(uint32_t seed = 12345);
    // Holds or lets go of the key bound to an input state.
    void Hold(int state);
    void Release(int state);
    void ReleaseAll() { machine.Input.Keys.clear(); }
    // New Game on the main menu, as the player picks it.
    void PickNewGame();
    // A hash of the last presented back buffer.
    uint64_t FrameHash();
    int Presents() const { return machine.Display.Presents; }
    // Ticks until the test holds, at most limit ticks; the number of ticks run.
    template <class F>
    int TickUntil(F done, int limit) {
        int n = 0;
        while (!done() && n < limit) {
            Tick();
            ++n;
        }
        return n;
    }
};

// Counts the live (not dead) sprites of the engine.
int LiveSprites();
// Whether every pool's used flag stands exactly where a live object of it sits.
std::string PoolsConsistency();

} // namespace worldtest

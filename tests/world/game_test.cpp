#include <gtest/gtest.h>
#include <chrono>

#include "shell/input_flags.h"
#include "shell/screens.h"
#include "world/game_dialog.h"
#include "world/game_state.h"
#include "world/player.h"
#include "world/world_fixture.h"

namespace {

using namespace worldtest;

class GameFlow : public WorldTest {};

TEST_F(GameFlow, Debug) {
    StartWithBuiltData();
    Tick();
    PickNewGame();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 3000; ++i) {
        Tick();
        if (shell::CurrentScreen != 1) break;
    }
    auto t1 = std::chrono::steady_clock::now();
    printf("%g ms\n", std::chrono::duration<double, std::milli>(t1 - t0).count());
}

} // namespace

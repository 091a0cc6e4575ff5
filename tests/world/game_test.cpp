#include <gtest/gtest.h>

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
    for (int i = 0; i < 200; ++i) {
        Tick();
        printf("%d screen %d dialog %d lives %d state %d\n", i, shell::CurrentScreen, world::GameDialog, world::Lives,
               shell::CurrentScreen == 1 ? world::Player->State : -1);
        if (shell::CurrentScreen != 1) break;
    }
}

} // namespace

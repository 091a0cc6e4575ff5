#include "world/game_state.h"

namespace world {

std::string PlayerName;
int32_t GameScore = 0;

void ResetGameStateGlobals() {
    PlayerName.clear();
    GameScore = 0;
}

} // namespace world

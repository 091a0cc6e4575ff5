// The running game's score and the player's name.
#include "world/game_state.h"

namespace world {

namespace {

struct TGameState {
    std::string PlayerName;
    int32_t GameScore = 0;
};

TGameState State;

} // namespace

std::string& PlayerName = State.PlayerName;
int32_t& GameScore = State.GameScore;

void ResetGameStateGlobals() { State = TGameState{}; }

} // namespace world

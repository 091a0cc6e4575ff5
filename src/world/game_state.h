// The running game's score and the player's name.
#pragma once
#include <cstdint>
#include <string>

namespace world {

// The name typed in the last name entry; offered again in the next one.
extern std::string& PlayerName;
// The running game's score.
extern int32_t& GameScore;

void ResetGameStateGlobals();

} // namespace world

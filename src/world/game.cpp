// UNBUILT: placeholder bodies so the world links.
#include "world/game.h"

namespace world {

void ResetGame() {}
void StartGame() {}
void GameTick(int) {}
void EndGame() {}

} // namespace world

// The start, the tick and the end of a game.
#pragma once

namespace world {

void ResetGame();
void StartGame();
void GameTick(int lagCount);
void EndGame();

} // namespace world

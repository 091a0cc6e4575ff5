// The start, the tick and the end of a game.
#pragma once

namespace world {

void ResetGame();
void StartGame();
void GameTick(int lagCount);
void EndGame();
// The end of a game after its dialog has closed: the game removed, the high-score screen next.
void GameEnd();
// Opens the high-score screen after a game. The screens lie above the world, so the window
// sets it when it is made.
extern void (*ShowScreenAfterGame)();

} // namespace world

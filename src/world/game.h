// The start, the tick and the end of a game.
#pragma once

namespace world {

void ResetGame();
void StartGame();
void GameTick(int lagCount);
void EndGame();
// The end of a game after its dialog has closed: the game ended, its sprites freed, the
// high-score screen next.
void CloseGameAndShowHighScores();
// Opens the high-score screen after a game. The screens lie above the world, so the window
// sets it when it is made.
extern void (*ShowScreenAfterGame)();

} // namespace world

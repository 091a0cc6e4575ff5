// The main menu.
#pragma once
#include <cstdint>

#include "services/captions.h"

namespace shell {

extern TCaption*& MenuPointer;
extern const int32_t PointerY[7]; // 1-based, by main-menu item

// Main-menu items, in their order.
enum TMainMenuItem { miNewGame = 1, miOptions, miHighScores, miHelp, miHomePage, miExit };

void ShowMainMenu(int32_t selected);
void MainMenuTick(int lagCount);
void CloseMainMenu();

// Starts the menu music and shows the cursor on the first menu screen since start or a game.
void StartMenuMusicOnce();

void ResetMainMenuGlobals();

} // namespace shell

// Typing the player's name for the high-score table after a game.
#pragma once
#include <string>

namespace shell {

// S without its last character; empty stays empty.
std::string DeleteLastChar(const std::string& s);
// A character typed while the game is the screen: taken only by the open name entry.
void NameEntryKeyPress(char key);

} // namespace shell

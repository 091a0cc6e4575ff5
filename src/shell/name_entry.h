// Typing the player's name for the high-score table after a game.
#pragma once
#include <cstdint>
#include <string>

namespace shell {

// Letters go into the name while it ends left of this, less the cursor's width.
constexpr int32_t NameRightMargin = 504;

// S without its last character; empty stays empty.
std::string DeleteLastChar(const std::string& s);
// One key typed into a text entry, the name's or the options' free text: Backspace takes the
// last character off, a letter goes in upper-cased while letterFits, a space always goes in;
// every other key changes nothing.
void TypeKey(std::string& text, char key, bool letterFits);
// A character typed while the game is the screen: taken only by the open name entry.
void NameEntryKeyPress(char key);

} // namespace shell

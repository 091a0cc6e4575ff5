// The high-score table and the check string that guards it.
#pragma once

#include <cstdint>
#include <string>

namespace records {

// One result of the table: who and how much.
struct THighScore {
    std::string Name;
    int32_t Score = 0;
};

// Entries 1..10 are the table, best first; entry 11 is the spare slot the
// name entry drops a new result into before sorting. Index 0 is never used,
// so HighScores[i] reads the same as the game's own numbering.
constexpr int TableEntries = 10;
constexpr int SpareEntry = 11;
extern THighScore (&HighScores)[SpareEntry + 1];

// The check string as read from the options file at start-up.
extern std::string& HighScoreCheck;

// The check string starts as this many fill characters, and each step folds
// in a byte as ((c + d) mod CheckModulus) + CheckAddend. With 224 and 32 every
// result lies in 32..255, so the string never holds a line end.
constexpr unsigned char CheckFillChar = 'P';
constexpr unsigned CheckModulus = 224;
constexpr unsigned CheckAddend = 32;

void SwapHighScores(int i, int j);
void SortHighScores();
void ResetHighScores();
char MixCheckChar(char c, char d);
std::string HighScoreCheckString();
bool HighScoresValid();

// Empties the table and the check string, as before anything is read.
void ResetHighScoresGlobals();

} // namespace records

// The high-score screen.
#pragma once

#include "services/captions.h"

namespace shell {

// Declares the high-score screen's title, its buttons and its calls.
extern TCaption*& HighScoreTitle;

// Numbered from 1 in the order of HighScoreButtons.
enum THighScoreItem { hiClear = 1, hiView, hiBack };

void ShowHighScores();
void HighScoresTick(int lagCount);
void CloseHighScores();
void DrawHighScoreTable();

void ResetHighScoreScreenGlobals();

} // namespace shell

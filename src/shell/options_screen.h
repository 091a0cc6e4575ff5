// The options screen and its free-text entry.
#pragma once
#include <cstdint>

#include "services/captions.h"

namespace shell {

extern TCaption*& OptionsTitle;

// Where the free text starts, in the big font.
constexpr int32_t FreeTextX = 294, FreeTextY = 367;
// Letters go into the free text while it ends left of this, less the cursor's width.
constexpr int32_t FreeTextRightMargin = 526;

enum TOptionsItem { oiDisplayMode = 1, oiMusic, oiSound, oiFreeText, oiBack };

void ShowOptions();
void OptionsTick(int lagCount);
void CloseOptions();
void DrawOptionsText();
// Puts the text cursor after the end of the free text as last drawn.
void PlaceOptionsCursor();
// Typing on, the cursor first placed after the text; and off again.
void ShowTextCursor();
void HideTextCursor();
// A character typed while the options screen is up: taken only while typing is on.
void OptionsKeyPress(char key);

void ResetOptionsScreenGlobals();

} // namespace shell

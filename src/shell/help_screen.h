// The help screen.
#pragma once
#include <cstdint>

#include "services/captions.h"

namespace shell {

// Declares the help screen's page state, its buttons and the calls that open, run and close it.
extern int32_t& HelpPage;
extern TCaption*& HelpPageCaption;
extern const char* const HelpPageNames[4]; // 1-based

// MenuSelected is compared with these, so they follow the order of HelpButtons.
enum THelpItem { heiPrevious = 1, heiNext, heiBack };

void ShowHelp();
void HelpTick(int lagCount);
void CloseHelp();
void PreviousHelpPage();
void NextHelpPage();

void ResetHelpScreenGlobals();

} // namespace shell

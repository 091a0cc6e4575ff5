// The help screen: three pages and their buttons.
#include "shell/help_screen.h"

#include "services/menu.h"
#include "services/screens.h"

namespace shell {

// Shows the help as one caption whose picture is swapped, with HelpPage as the 1-based index into
// this table. ShowHelp builds the menu and the caption for page 1, the two page functions step
// HelpPage and redraw through ShowHelpPage, and CloseHelp destroys the caption before the shared
// menu goes.
const char* const HelpPageNames[4] = {"", "Help1", "Help2", "Help3"};

namespace {

struct THelpScreenState {
    int32_t HelpPage = 0;
    TCaption* HelpPageCaption = nullptr;
};

THelpScreenState State;

constexpr int32_t PageCount = 3;

constexpr TMenuButtonLayout HelpButtons[] = {
    {"Help_PreviousButton", 1, 48, 448}, // heiPrevious
    {"Help_NextButton", 1, 486, 447},    // heiNext
    {"Help_BackButton", 1, 237, 495},    // heiBack
};
constexpr TMenuScreen HelpMenu = MenuScreen(scHelp, hpActive, HelpButtons);

void ShowHelpPage() { HelpPageCaption->SetImage(HelpPageNames[HelpPage]); }

} // namespace

int32_t& HelpPage = State.HelpPage;
TCaption*& HelpPageCaption = State.HelpPageCaption;

void ShowHelp() {
    SetUpMenu(HelpMenu, heiNext, [] {
        HelpPage = 1;
        HelpPageCaption = NewScreenTable(HelpPageNames[HelpPage]);
    });
}

void HelpTick(int lagCount) { MenuTick(lagCount); }

void CloseHelp() {
    DestroySprite(HelpPageCaption);
    TearDownMenu();
}

void PreviousHelpPage() {
    // Wraps at the front: page 1 goes to 3, page 3 to 2, so the index never reaches the empty slot
    // 0.
    HelpPage = HelpPage <= 1 ? PageCount : HelpPage - 1;
    ShowHelpPage();
}

void NextHelpPage() {
    HelpPage = HelpPage >= PageCount ? 1 : HelpPage + 1;
    ShowHelpPage();
}

// Assigns into State, so the HelpPage and HelpPageCaption references stay bound.
void ResetHelpScreenGlobals() { State = THelpScreenState{}; }

} // namespace shell

// The main menu: six buttons and the pointer.
#include "shell/main_menu.h"

#include "services/audio.h"
#include "services/menu.h"
#include "services/mouse_cursor.h"
#include "services/screens.h"

namespace shell {

// Runs the main menu with a pointer sprite that follows the selected button. ShowMainMenu builds
// the shared menu and a hidden pointer, MainMenuTick places the pointer once MenuTick has run, and
// CloseMainMenu destroys it. This table gives the pointer's height for items 1 to 6; slot 0 only
// fills the place before them.
const int32_t PointerY[7] = {0, 191, 239, 289, 336, 382, 432};

namespace {

struct TMainMenuState {
    TCaption* MenuPointer = nullptr;
};

TMainMenuState State;

constexpr double PointerX = 224;

// On the main menu the highlighted button shows the "_Inactive" picture.
constexpr TMenuButtonLayout MainMenuButtons[] = {
    {"MainMenuButtons", 0, 270, 190}, // miNewGame
    {"MainMenuButtons", 1, 270, 238}, // miOptions
    {"MainMenuButtons", 2, 270, 286}, // miHighScores
    {"MainMenuButtons", 3, 270, 334}, // miHelp
    {"MainMenuButtons", 4, 270, 382}, // miHomePage
    {"MainMenu_Exit", 0, 270, 429},   // miExit
};
constexpr TMenuScreen MainMenu = MenuScreen(scMainMenu, hpInactive, MainMenuButtons);

} // namespace

TCaption*& MenuPointer = State.MenuPointer;

void StartMenuMusicOnce() {
    // Going from one menu screen to another ends here, so the song does not start over each time.
    if (MenuMusicStarted) return;
    MenuMusicStarted = true;
    PlayMusic();
    ShowMouseCursor();
}

void ShowMainMenu(int32_t selected) {
    StartMenuMusicOnce();
    SetUpMenu(MainMenu, selected, [] {
        MenuPointer = new TCaption("BombPointer", PointerX, PointerY[1]);
        // Hidden until the first tick moves it from item 1's height to the selected item's.
        MenuPointer->Visible = false;
    });
}

void MainMenuTick(int lagCount) {
    MenuTick(lagCount);
    if (!MenuPointer) return;
    // Keeps the index within PointerY's items 1 to 6; selection 3, for example, puts the pointer
    // at 289, near its button at 286.
    if (MenuSelected > 0 && MenuSelected <= MainMenu.ButtonCount) {
        MenuPointer->Y = PointerY[MenuSelected];
        MenuPointer->Visible = true;
    } else {
        MenuPointer->Visible = false;
    }
}

void CloseMainMenu() {
    DestroySprite(MenuPointer);
    TearDownMenu();
}

void ResetMainMenuGlobals() { State = TMainMenuState{}; }

} // namespace shell

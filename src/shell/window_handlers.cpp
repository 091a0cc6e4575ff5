// The main window's key and mouse handlers, for every screen.
#include "platform/application.h"
#include "records/game_options.h"
#include "records/high_scores.h"
#include "services/audio.h"
#include "services/input_flags.h"
#include "services/main_form.h"
#include "services/menu.h"
#include "services/screens.h"
#include "services/web.h"
#include "shell/help_screen.h"
#include "shell/high_score_screen.h"
#include "shell/main_menu.h"
#include "shell/name_entry.h"
#include "shell/options_screen.h"
#include "shell/quit.h"
#include "shell/screen_mode.h"
#include "world/game.h"

namespace shell {

using platform::vk::Control;
using platform::vk::Down;
using platform::vk::Left;
using platform::vk::Return;
using platform::vk::Right;
using platform::vk::Up;

namespace {

// Turns window events into actions on the screen that CurrentScreen names. Key downs go to a key
// function per screen, which moves MenuSelected; Return and clicks go through MDXDrawClick to a
// click function per screen, which acts on MenuSelected. A click therefore carries no position of
// its own: the selection already made decides what it does. Typed characters take a separate path,
// FormKeyPress, to the text entries.
void MainMenuKey(uint16_t key) {
    if (key == Up) SelectPreviousButton();
    if (key == Down) SelectNextButton();
}

// The arrows move the selection; any key that leaves the free text unselected ends its
// entry, and that key is not typed.
void OptionsKey(uint16_t key) {
    if (key == Up) SelectPreviousButton();
    if (key == Down) SelectNextButton();
    // Tested after the moves, so it sees the new selection.
    if (TextCursor && TextCursor->Active && MenuSelected != oiFreeText) HideTextCursor();
}

// Left on Previous and Right on Next turn the page as a click would.
void HelpKey(uint16_t key) {
    if (key == Left) {
        if (MenuSelected == heiPrevious) {
            // Goes through the full click, sound included, and leaves the selection alone, so
            // pressing Left again turns another page.
            MForm->MDXDrawClick();
        } else {
            SelectPreviousButton();
        }
    }
    if (key == Right) {
        if (MenuSelected == heiNext) {
            MForm->MDXDrawClick();
        } else {
            SelectNextButton();
        }
    }
    // Up from Back leads to Previous even when the selection came from Next: Next, Down, Up ends
    // on Previous.
    if (key == Up && MenuSelected == heiBack) MenuSelected = heiPrevious;
    if (key == Down && (MenuSelected == heiPrevious || MenuSelected == heiNext))
        MenuSelected = heiBack;
}

// Clear and View stand side by side with Back below them, so the moves are set one by one. Nothing
// wraps: Left on Clear, for example, changes nothing.
void HighScoresKey(uint16_t key) {
    if (key == Left && MenuSelected == hiView) MenuSelected = hiClear;
    if (key == Right && MenuSelected == hiClear) MenuSelected = hiView;
    if (key == Up && MenuSelected == hiBack) MenuSelected = hiClear;
    if (key == Down && (MenuSelected == hiClear || MenuSelected == hiView)) MenuSelected = hiBack;
}

void MainMenuClick() {
    switch (MenuSelected) {
    case miNewGame:
        // The old screen closes before the next one opens, because the menu screens share one set
        // of buttons and one background. Closing afterwards would take down the new screen's.
        CloseMainMenu();
        world::StartGame();
        break;
    case miOptions:
        CloseMainMenu();
        ShowOptions();
        break;
    case miHighScores:
        CloseMainMenu();
        ShowHighScores();
        break;
    case miHelp:
        CloseMainMenu();
        ShowHelp();
        break;
    // The menu stays up, as the game goes on behind the browser.
    case miHomePage: OpenURL(HomePageURL()); break;
    case miExit:
        CloseMainMenu();
        // Saves the options and scores if start-up was completed, then ends the process, so
        // control does not come back here.
        QuitGame();
        break;
    default: break;
    }
}

void OptionsClick() {
    records::TGameOptions& options = records::GameOptions;
    switch (MenuSelected) {
    case oiDisplayMode:
        options.FullScreen = !options.FullScreen;
        // Reads FullScreen, so the option has to be flipped first.
        ApplyScreenMode();
        break;
    case oiMusic:
        // Switched on, the menu song starts again from its beginning.
        options.MusicOn = !options.MusicOn;
        if (options.MusicOn) {
            PlayMusic();
        } else {
            StopMusic();
        }
        break;
    case oiSound:
        // The click of this very press has sounded already.
        options.SoundOn = !options.SoundOn;
        break;
    case oiFreeText:
        if (TextCursor && TextCursor->Active) {
            HideTextCursor();
        } else {
            // Also reached when there is no cursor; ShowTextCursor then does nothing.
            ShowTextCursor();
        }
        break;
    case oiBack:
        CloseOptions();
        // Returns with the button that led here selected.
        ShowMainMenu(miOptions);
        break;
    default: break;
    }
}

void HighScoresClick() {
    switch (MenuSelected) {
    // The screen stays up and the next frame draws the reset table.
    case hiClear: records::ResetHighScores(); break;
    case hiView: OpenURL(WorldHighScoreURL()); break;
    case hiBack:
        CloseHighScores();
        ShowMainMenu(miHighScores);
        break;
    default: break;
    }
}

void HelpClick() {
    switch (MenuSelected) {
    case heiPrevious: PreviousHelpPage(); break;
    case heiNext: NextHelpPage(); break;
    case heiBack:
        CloseHelp();
        ShowMainMenu(miHelp);
        break;
    default: break;
    }
}

} // namespace

void TMForm::FormKeyDown(uint16_t key, platform::TShiftState shift) {
    if (key == Control) {
        // Only the first key down of a hold leaves CtrlFire set. A repeated one finds CtrlHeld
        // true and just clears it, so holding Control does not fire again.
        CtrlFire = false;
        if (!CtrlHeld) {
            CtrlFire = true;
            CtrlHeld = true;
        }
    }
    if (key == Return && (shift & platform::ssAlt)) {
        records::GameOptions.FullScreen = !records::GameOptions.FullScreen;
        ApplyScreenMode();
    }
    MouseMoved = false;
    // The click may change the screen before the tests below, but the key functions move only on
    // arrows. OptionsKey's entry check also lets a Return that has just started typing stand,
    // since oiFreeText is still selected.
    if (key == Return) MDXDrawClick();
    if (CurrentScreen == scMainMenu) MainMenuKey(key);
    if (CurrentScreen == scOptions) OptionsKey(key);
    if (CurrentScreen == scHelp) HelpKey(key);
    if (CurrentScreen == scHighScores) HighScoresKey(key);
}

void TMForm::FormKeyUp(uint16_t key, platform::TShiftState) {
    if (key == Control) {
        CtrlFire = false;
        // Lets the next Control key down count as a new press.
        CtrlHeld = false;
    }
}

void TMForm::MDXDrawMouseMove(platform::TShiftState, int x, int y) {
    MouseX = x;
    MouseY = y;
    // Stays set until a key down clears it.
    MouseMoved = true;
}

void TMForm::MDXDrawClick() {
    // Comes before the switch, so it is called on every screen, even scGame, which has no case
    // below.
    PlaySoundEffect("Button_Pressed", false);
    switch (CurrentScreen) {
    case scMainMenu: MainMenuClick(); break;
    case scOptions: OptionsClick(); break;
    case scHighScores: HighScoresClick(); break;
    case scHelp: HelpClick(); break;
    default: break;
    }
}

// Typed characters go to the text entry of the screen that is up: the options screen's free
// text or the name entry of a finished game; the other screens ignore them.
void TMForm::FormKeyPress(char key) {
    if (CurrentScreen == scOptions) OptionsKeyPress(key);
    if (CurrentScreen == scGame) NameEntryKeyPress(key);
}

} // namespace shell

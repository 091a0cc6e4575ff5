// The main window's making and end, start-up, the tick of each screen, close and system commands.
#include "services/main_form.h"

#include <cstdlib>

#include "records/game_options.h"
#include "records/high_scores.h"
#include "records/save_files.h"
#include "services/font_text.h"
#include "services/input_flags.h"
#include "services/random.h"
#include "services/screens.h"
#include "shell/go_to_link.h"
#include "shell/help_screen.h"
#include "shell/high_score_screen.h"
#include "shell/main_menu.h"
#include "shell/options_screen.h"
#include "shell/quit.h"
#include "shell/reset.h"
#include "shell/screen_mode.h"
#include "world/game.h"
#include "world/game_dialog.h"
#include "world/game_state.h"

namespace shell {

namespace {

// The tick of each screen; screens still to come have none.
using TScreenTick = void (*)(int);
constexpr TScreenTick ScreenTicks[] = {
    nullptr,         // none: nothing is drawn
    world::GameTick, // game
    MainMenuTick,    // main menu
    OptionsTick,     // options
    HighScoresTick,  // high scores
    HelpTick,        // help
};

} // namespace

TMForm::TMForm(const platform::TBackend& backend)
    : backend_(backend), application_(*this, *backend.System, MDXTimer, MDXInput) {
    MDXDraw.SetDisplay(backend_.Display);
    MDXSpriteEngine.SetSurface(&MDXDraw.Surface());
    MDXWaveList.SetDevice(backend_.Audio);
    MDXInput.SetSource(backend_.Input);
    MDXTimer.Interval = 30;
    // The surface opens itself with the window, before start-up runs.
    MDXDraw.Initialize(false);
    // Only a window that exists is the one instance: a failed open leaves nothing behind.
    MForm = this;
    world::ShowScreenAfterGame = ShowHighScores;
}

TMForm::~TMForm() {
    MDXSpriteEngine.Clear();
    ForgetSprites();
    MDXDraw.Finalize();
    if (MForm == this) MForm = nullptr;
}

void TMForm::FormCreate() {
    LoadResources();
    Randomize(backend_.System->ClockSeed());
    records::LoadHighScores();
    records::LoadOptions();
    if (!records::HighScoresValid()) records::ResetHighScores();
    ApplyScreenMode();
    InitFontWidths();
    ResetInputState();
    CurrentScreen = scNone;
    MDXSpriteEngine.X = 0;
    MDXSpriteEngine.Y = 0;
    world::PlayerName.clear();
    // From here on the save files may be written at quit.
    startedUp_ = true;
    ShowMainMenu(miNewGame);
}

void TMForm::MDXTimerTimer(int lagCount) {
    MDXInput.Update();
    PollInput();
    UpdateSpeedDivisor();
    const uint8_t screen = CurrentScreen;
    if (screen < sizeof ScreenTicks / sizeof ScreenTicks[0] && ScreenTicks[screen])
        ScreenTicks[screen](lagCount);
}

void TMForm::FormCloseQuery(bool& canClose) {
    if (CurrentScreen == scGame) {
        if (world::GameDialog == world::gdNone) world::ShowGameDialog(world::gdFinishQuery);
        canClose = false;
        return;
    }
    QuitGame();
}

void TMForm::WMSysCommand(uint32_t command) {
    // Maximising switches between window and full screen instead; the title bar's
    // double click (0xF032) and every other command keep their usual handling.
    if (command == platform::SC_MAXIMIZE) {
        records::GameOptions.FullScreen = !records::GameOptions.FullScreen;
        ApplyScreenMode();
    }
}

void QuitGame() {
    const bool startedUp = MForm->StartedUp();
    if (startedUp) {
        records::SaveOptionsAndHighScores();
    }
    OpenLinkFile();
    // A failed start-up ends with an error status.
    MForm->Backend().System->Halt(startedUp ? 0 : 1);
    std::abort(); // Halt never comes back
}

} // namespace shell

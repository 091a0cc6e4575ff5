// The dialogs over the playfield: opening, closing, their windows.
#include "world/game_dialog.h"

#include "shell/audio.h"

namespace world {

namespace {

struct TGameDialogState {
    uint8_t GameDialog = gdNone;
    bool GameRunning = false;
    shell::TCaption* GameDialogWindow = nullptr;
    int32_t GameDialogTimer = 0;
};

TGameDialogState State;

// What opening a dialog of one kind does: its sound, its window and place, its timer.
struct TDialogOpening {
    const char* Sound; // nullptr: silent
    const char* Window;
    double X, Y;
    int32_t Timer; // 0: no timer
};

constexpr TDialogOpening Dialogs[8] = {
    {nullptr, nullptr, 0, 0, 0},
    {nullptr, "WindowSmall", 292, 242, 2000},
    {nullptr, "WindowSmall", 292, 242, 0},
    {nullptr, "Window", 260, 217, 0},
    {"Level_Complete", "WindowMedium", 260, 242, 2000},
    {"GameOver", "Window", 260, 217, 2000},
    {nullptr, "WindowMedium", 260, 217, 0},
    {nullptr, "WindowBig", 200, 200, 0},
};

constexpr int DialogZ = 7;
constexpr double NameCursorX = 290, NameCursorY = 300;

} // namespace

uint8_t& GameDialog = State.GameDialog;
bool& GameRunning = State.GameRunning;
shell::TCaption*& GameDialogWindow = State.GameDialogWindow;
int32_t& GameDialogTimer = State.GameDialogTimer;

void ShowGameDialog(uint8_t kind) {
    if (kind < gdLevelIntro || kind > gdSendQuery) return;
    if (GameDialog != gdNone) CloseGameDialog();
    const TDialogOpening& d = Dialogs[kind];
    if (d.Sound) shell::PlaySoundEffect(d.Sound, false);
    GameDialogWindow = new shell::TCaption(d.Window, d.X, d.Y);
    if (d.Timer) GameDialogTimer = d.Timer;
    if (kind == gdNameEntry) {
        shell::TextCursor = new shell::TCursorCaption("Cursor", NameCursorX, NameCursorY);
        shell::TextCursor->SetZ(DialogZ);
        shell::TextCursor->Active = true;
    }
    // Moved to its Z after the cursor, so the window is drawn under it.
    GameDialogWindow->SetZ(DialogZ);
    GameDialog = kind;
    GameRunning = false;
}

void CloseGameDialog() {
    platform::ReleaseSprite(GameDialogWindow);
    if (GameDialog == gdNameEntry) platform::ReleaseSprite(shell::TextCursor);
    GameDialog = gdNone;
    GameRunning = true;
}

void ResetGameDialogGlobals() { State = TGameDialogState{}; }

} // namespace world

// The dialogs over the playfield: opening, closing, their timers and the keys they answer.
#include "world/game_dialog.h"

#include "records/high_scores.h"
#include "services/audio.h"
#include "services/font_text.h"
#include "services/input_flags.h"
#include "services/interval.h"
#include "services/main_form.h"
#include "world/dialog_layout.h"
#include "world/game.h"
#include "world/game_state.h"
#include "world/level.h"

namespace world {

namespace {

struct TGameDialogState {
    uint8_t GameDialog = gdNone;
    bool GameRunning = false;
    shell::TCaption* GameDialogWindow = nullptr;
    int32_t GameDialogTimer = 0;
    bool SendRequested = false;
};

TGameDialogState State;

} // namespace

uint8_t& GameDialog = State.GameDialog;
bool& GameRunning = State.GameRunning;
shell::TCaption*& GameDialogWindow = State.GameDialogWindow;
int32_t& GameDialogTimer = State.GameDialogTimer;
bool& SendRequested = State.SendRequested;

namespace {

constexpr int DialogZ = 7;
constexpr double NameCursorX = 290, NameCursorY = 300;

// The timed dialogs' countdown: true once the time has run out.
bool TimerRanOut() {
    if (GameDialogTimer > 0) {
        GameDialogTimer -= shell::Interval();
        return false;
    }
    return true;
}

bool YesHeld() { return shell::MForm->MDXInput.State(shell::isYes); }
bool NoHeld() { return shell::MForm->MDXInput.State(shell::isNo); }

// A finished game goes on to the name entry when its score enters the table.
void NameEntryOrHighScores() {
    if (IsNewHighScore()) {
        ShowGameDialog(gdNameEntry);
    } else {
        CloseGameAndShowHighScores();
    }
}

} // namespace

void ShowGameDialog(uint8_t kind) {
    if (kind < gdLevelIntro || kind > gdSendQuery) return;
    if (GameDialog != gdNone) CloseGameDialog();
    const TDialogLayout& d = DialogLayouts[kind];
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

void GameDialogTick() {
    switch (GameDialog) {
    case gdLevelIntro:
        if (TimerRanOut()) CloseGameDialog();
        break;
    case gdPause:
        if (shell::PausePressed) CloseGameDialog();
        break;
    case gdFinishQuery:
        if (YesHeld()) {
            CloseGameDialog();
            NameEntryOrHighScores();
        } else if (NoHeld() || shell::EscPressed) {
            CloseGameDialog();
        }
        break;
    case gdLevelCompleted:
        if (TimerRanOut()) {
            CloseGameDialog();
            StartLevel(CurrentLevel + 1);
        }
        break;
    case gdGameOver:
        if (TimerRanOut()) {
            CloseGameDialog();
            NameEntryOrHighScores();
        }
        break;
    case gdSendQuery:
        if (YesHeld()) SendRequested = true;
        // A no in the same tick wins: the game ends and nothing is sent.
        if (NoHeld() || shell::EscPressed) {
            CloseGameDialog();
            CloseGameAndShowHighScores();
        }
        break;
    default:
        // The name entry is typed through the window's key presses.
        break;
    }
}

bool IsNewHighScore() {
    for (int i = 1; i <= records::TableEntries; ++i)
        if (GameScore > records::HighScores[i].Score) return true;
    return false;
}

void PlaceNameCursor() { shell::PlaceTextCursor(NameCursorX, PlayerName); }

void ResetGameDialogGlobals() { State = TGameDialogState{}; }

} // namespace world

// The dialogs over the playfield: opening, closing and their keys and timers.
#pragma once
#include <cstdint>

#include "services/captions.h"

namespace world {

struct TGameDialogState {
    // The dialog open over the playfield: 0 none, 1 level intro, 2 pause, 3 finish query,
    // 4 level completed, 5 game over, 6 name entry, 7 send query.
    uint8_t GameDialog = 0;
    bool GameRunning = false; // no dialog open: the game's objects move
    shell::TCaption* GameDialogWindow = nullptr;
    int32_t GameDialogTimer = 0; // ms left of the timed dialogs
    bool SendRequested = false;  // Y in the send query: this tick's frame sends
};

extern TGameDialogState GameDialogState;

extern uint8_t& GameDialog;
extern bool& GameRunning;
extern shell::TCaption*& GameDialogWindow;
extern int32_t& GameDialogTimer;
extern bool& SendRequested;

enum TGameDialogKind : uint8_t {
    gdNone = 0,
    gdLevelIntro,
    gdPause,
    gdFinishQuery,
    gdLevelCompleted,
    gdGameOver,
    gdNameEntry,
    gdSendQuery
};

void ShowGameDialog(uint8_t kind);
void CloseGameDialog();
// The open dialog's timer and keys, once a game tick.
void GameDialogTick();
// Whether the game's score beats at least one of the ten entries of the table.
bool IsNewHighScore();
// Puts the text cursor after the name as just drawn.
void PlaceNameCursor();

void ResetGameDialogGlobals();

} // namespace world

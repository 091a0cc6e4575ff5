// The dialogs over the playfield.
#pragma once
#include <cstdint>

#include "shell/captions.h"

namespace world {

// The dialog open over the playfield: 0 none, 1 level intro, 2 pause, 3 finish query,
// 4 level completed, 5 game over, 6 name entry, 7 send query.
extern uint8_t& GameDialog;
extern bool& GameRunning; // no dialog open: the game's objects move
extern shell::TCaption*& GameDialogWindow;
extern int32_t& GameDialogTimer; // ms left of the timed dialogs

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

void ResetGameDialogGlobals();

} // namespace world

// The dialogs over the playfield: opening, closing and their keys and timers.
#pragma once
#include <cstdint>

#include "services/captions.h"
#include "world/dialog_layout.h"

namespace world {

extern uint8_t& GameDialog; // the TGameDialogKind open over the playfield
extern bool& GameRunning;   // no dialog open: the game's objects move
extern shell::TCaption*& GameDialogWindow;
extern int32_t& GameDialogTimer; // ms left of the timed dialogs
extern bool& SendRequested;      // Y in the send query: this tick's frame sends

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

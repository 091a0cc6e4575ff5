// The save files "hs" and "options".
#pragma once

#include <string>

namespace records {

// Folder holding "hs" and "options", relative to the working directory.
// Tests point it somewhere else; the game leaves it alone.
extern std::string& SaveFolder;

// Every step a save takes on the disk (creating, writing, syncing, renaming or
// removing a file) asks this hook first, with the step's name and the file's
// path; when it gives false the step fails as if the system had refused it.
// Tests use it to make any step fail, or to end the process at any step.
// Without a hook every step just runs.
using TSaveStepHook = bool (*)(const char* step, const std::string& path);
extern TSaveStepHook& SaveStepHook;

void LoadHighScores();
void SaveHighScores();
void LoadOptions();
void SaveOptions();

// The quit's save: the options and then the table, replaced as a pair, since
// the check string in one must match the table in the other. Both new files
// are complete on the disk before either old one is replaced; a save cut off
// at any point leaves the old pair, or the new one once the next start-up has
// finished it. When the pair cannot be replaced whole, each file is still
// replaced on its own where it agrees with the other file as that stays.
void SaveOptionsAndHighScores();

// Finishes or drops a pair save that was cut off; both loads and the pair save run
// it first. A folder standing where a pair save writes its new files is moved aside
// whole, under that name with ".aside" after it, so that it never blocks a save.
void FinishInterruptedSave();

// Points the save files back at Data/Save, with no step hook.
void ResetSaveFilesGlobals();

} // namespace records

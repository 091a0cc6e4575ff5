// The save files "hs" and "options".
#pragma once

#include <string>

namespace records {

// Folder holding "hs" and "options", relative to the working directory.
// Tests point it somewhere else; the game leaves it alone.
extern std::string& SaveFolder;

// The last step of a save moves the finished temporary file over the old one.
// Tests swap it to play a save that is cut off before that step.
using TRenameFile = int (*)(const char* from, const char* to);
int DefaultRenameFile(const char* from, const char* to);
extern TRenameFile& RenameFile;

void LoadHighScores();
void SaveHighScores();
void LoadOptions();
void SaveOptions();

// Points the save files back at Data/Save and renames with DefaultRenameFile.
void ResetSaveFilesGlobals();

} // namespace records

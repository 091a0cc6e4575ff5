// The save files "hs" and "options": read line by line, replaced whole.
#include "records/save_files.h"

#include <cstdio>
#include <string>

#include <unistd.h>

#include "records/game_options.h"
#include "records/high_scores.h"
#include "records/text_reader.h"

namespace records {

int DefaultRenameFile(const char* from, const char* to) { return std::rename(from, to); }

namespace {

struct TSaveFilesState {
    std::string SaveFolder = "Data/Save";
    TRenameFile RenameFile = DefaultRenameFile;
};

TSaveFilesState State;

const char* const LineEnd = "\r\n";

std::string HighScoresPath() { return SaveFolder + "/hs"; }

std::string OptionsPath() { return SaveFolder + "/options"; }

// Writes content next to path first and only then moves it over path, so a
// crash or a full disk half-way leaves the old file whole. Any failure just
// drops the new text: the save files are never worth a message. The folder is
// never created; without it the first open fails and nothing happens.
void ReplaceFile(const std::string& path, const std::string& content) {
    const std::string temp = path + ".tmp";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) {
        return;
    }
    bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || RenameFile(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
    }
}

} // namespace

std::string& SaveFolder = State.SaveFolder;
TRenameFile& RenameFile = State.RenameFile;

void ResetSaveFilesGlobals() { State = TSaveFilesState{}; }

void LoadHighScores() {
    TTextReader reader(HighScoresPath());
    for (int i = 1; i <= TableEntries; ++i) {
        HighScores[i].Name = reader.ReadLine();
        HighScores[i].Score = reader.ReadNumberLine();
    }
}

void SaveHighScores() {
    std::string text;
    for (int i = 1; i <= TableEntries; ++i) {
        text += HighScores[i].Name + LineEnd;
        text += std::to_string(HighScores[i].Score) + LineEnd;
    }
    ReplaceFile(HighScoresPath(), text);
}

void LoadOptions() {
    TTextReader reader(OptionsPath());
    GameOptions.FullScreen = IntToBool(reader.ReadNumberLine());
    GameOptions.MusicOn = IntToBool(reader.ReadNumberLine());
    GameOptions.SoundOn = IntToBool(reader.ReadNumberLine());
    GameOptions.AddText = reader.ReadLine();
    HighScoreCheck = reader.ReadLine();
}

void SaveOptions() {
    std::string text;
    text += std::to_string(BoolToInt(GameOptions.FullScreen)) + LineEnd;
    text += std::to_string(BoolToInt(GameOptions.MusicOn)) + LineEnd;
    text += std::to_string(BoolToInt(GameOptions.SoundOn)) + LineEnd;
    text += GameOptions.AddText + LineEnd;
    text += HighScoreCheckString() + LineEnd;
    ReplaceFile(OptionsPath(), text);
}

} // namespace records

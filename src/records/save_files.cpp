#include "records/save_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "records/game_options.h"
#include "records/high_scores.h"
#include "records/text_reader.h"

namespace records {

std::string SaveFolder = "Data/Save";

TSaveStepHook SaveStepHook = nullptr;

namespace {

const char* const LineEnd = "\r\n";

// A single file is written next to itself under this name and then moved over
// itself; the two files of a pair save under the other one, which a start-up
// takes as a pair save under way.
const char* const TempSuffix = ".tmp";
const char* const PairSuffix = ".new";

std::string HighScoresPath() {
    return SaveFolder + "/hs";
}

std::string OptionsPath() {
    return SaveFolder + "/options";
}

bool Step(const char* Name, const std::string& Path) {
    return SaveStepHook == nullptr || SaveStepHook(Name, Path);
}

bool Exists(const std::string& Path) {
    struct stat st;
    return ::lstat(Path.c_str(), &st) == 0;
}

bool Remove(const std::string& Path) {
    return Step("remove", Path) && (::unlink(Path.c_str()) == 0 || errno == ENOENT);
}

bool Rename(const std::string& From, const std::string& To) {
    return Step("rename", To) && std::rename(From.c_str(), To.c_str()) == 0;
}

bool WriteAll(int File, const char* Data, std::size_t Size) {
    while (Size > 0) {
        const ssize_t n = ::write(File, Data, Size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        Data += n;
        Size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Creates Path anew with Content and syncs it to the disk. Whatever was there
// is removed first, and the file is created exclusively and without following
// a link, so a FIFO, a device or a link in its place is never written through.
bool WriteSynced(const std::string& Path, const std::string& Content) {
    if (!Remove(Path) || !Step("create", Path)) {
        return false;
    }
    const int file = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0) {
        return false;
    }
    // In two halves, so that a test can end the process with half a file written.
    const std::size_t half = Content.size() / 2;
    bool written = Step("write", Path) && WriteAll(file, Content.data(), half);
    written = written && Step("write", Path) && WriteAll(file, Content.data() + half, Content.size() - half);
    written = written && Step("sync", Path) && ::fsync(file) == 0;
    written = ::close(file) == 0 && written;
    return written;
}

// Makes the renames done so far in the folder last across a power cut, in order.
void SyncFolder() {
    if (!Step("sync", SaveFolder)) {
        return;
    }
    const int folder = ::open(SaveFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Writes Content next to Path first and only then moves it over Path, so a
// crash or a full disk half-way leaves the old file whole. Any failure just
// drops the new text: the save files are never worth a message. The folder is
// never created; without it the first open fails and nothing happens.
void ReplaceFile(const std::string& Path, const std::string& Content) {
    const std::string temp = Path + TempSuffix;
    if (!WriteSynced(temp, Content) || !Rename(temp, Path)) {
        Remove(temp);
    }
}

std::string HighScoresText() {
    std::string text;
    for (int i = 1; i <= TableEntries; ++i) {
        text += HighScores[i].Name + LineEnd;
        text += std::to_string(HighScores[i].Score) + LineEnd;
    }
    return text;
}

std::string OptionsText() {
    std::string text;
    text += std::to_string(BoolToInt(GameOptions.FullScreen)) + LineEnd;
    text += std::to_string(BoolToInt(GameOptions.MusicOn)) + LineEnd;
    text += std::to_string(BoolToInt(GameOptions.SoundOn)) + LineEnd;
    text += GameOptions.AddText + LineEnd;
    text += HighScoreCheckString() + LineEnd;
    return text;
}

void ReadTable() {
    TTextReader reader(HighScoresPath());
    for (int i = 1; i <= TableEntries; ++i) {
        HighScores[i].Name = reader.ReadLine();
        HighScores[i].Score = reader.ReadNumberLine();
    }
}

void ReadOptions(TGameOptions& Options, std::string& Check) {
    TTextReader reader(OptionsPath());
    Options.FullScreen = IntToBool(reader.ReadNumberLine());
    Options.MusicOn = IntToBool(reader.ReadNumberLine());
    Options.SoundOn = IntToBool(reader.ReadNumberLine());
    Options.AddText = reader.ReadLine();
    Check = reader.ReadLine();
}

// The check string of the table that the hs file on the disk holds; the table
// in memory is left as it is.
std::string CheckStringOnDisk() {
    THighScore kept[TableEntries + 1];
    for (int i = 1; i <= TableEntries; ++i) {
        kept[i] = HighScores[i];
    }
    ReadTable();
    const std::string check = HighScoreCheckString();
    for (int i = 1; i <= TableEntries; ++i) {
        HighScores[i] = kept[i];
    }
    return check;
}

std::string CheckLineOnDisk() {
    TGameOptions options;
    std::string check;
    ReadOptions(options, check);
    return check;
}

}  // namespace

// A pair save writes hs.new, then options.new, then renames hs.new and then
// options.new. So while hs.new is there no old file has been touched yet, and
// the new files may be incomplete: both are dropped, options.new first (alone
// it would mean the next case). Without hs.new, an options.new was complete
// before hs was replaced, and it only needs its rename.
void FinishInterruptedSave() {
    const std::string hsNew = HighScoresPath() + PairSuffix;
    const std::string optionsNew = OptionsPath() + PairSuffix;
    if (Exists(hsNew)) {
        if (Remove(optionsNew)) {
            Remove(hsNew);
        }
    } else if (Exists(optionsNew)) {
        // Should the rename fail, options.new stays for the next try.
        Rename(optionsNew, OptionsPath());
    }
}

void LoadHighScores() {
    FinishInterruptedSave();
    ReadTable();
}

void SaveHighScores() {
    ReplaceFile(HighScoresPath(), HighScoresText());
}

void LoadOptions() {
    FinishInterruptedSave();
    ReadOptions(GameOptions, HighScoreCheck);
}

void SaveOptions() {
    ReplaceFile(OptionsPath(), OptionsText());
}

void SaveOptionsAndHighScores() {
    FinishInterruptedSave();
    const std::string hsNew = HighScoresPath() + PairSuffix;
    const std::string optionsNew = OptionsPath() + PairSuffix;
    const std::string options = OptionsText();
    const std::string table = HighScoresText();
    if (WriteSynced(hsNew, table) && WriteSynced(optionsNew, options) && Rename(hsNew, HighScoresPath())) {
        SyncFolder();
        // Should this rename fail, options.new stays complete beside the new
        // hs, and the next start-up gives it its rename.
        if (Rename(optionsNew, OptionsPath())) {
            SyncFolder();
        }
        return;
    }
    if (Remove(optionsNew)) {
        Remove(hsNew);
    }
    // No file is replaced alone when that would leave the pair disagreeing,
    // which the next start-up would answer by resetting the table.
    if (HighScoreCheckString() == CheckStringOnDisk()) {
        ReplaceFile(OptionsPath(), options);
    }
    if (HighScoreCheckString() == CheckLineOnDisk()) {
        ReplaceFile(HighScoresPath(), table);
    }
}

}  // namespace records

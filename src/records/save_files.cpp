// The save files "hs" and "options": read line by line, replaced whole, and as a pair.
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

namespace {

struct TSaveFilesState {
    std::string SaveFolder = "Data/Save";
    TSaveStepHook SaveStepHook = nullptr;
};

TSaveFilesState State;

const char* const LineEnd = "\r\n";

// A single file is written next to itself under this name and then moved over
// itself; the two files of a pair save under the other one, which a start-up
// takes as a pair save under way.
const char* const TempSuffix = ".tmp";
const char* const PairSuffix = ".new";

// A folder found under a pair name is moved to that name with this after it, and a
// number from 2 on when that is taken too.
const char* const AsideSuffix = ".aside";
const int AsideNames = 100;

std::string HighScoresPath() { return SaveFolder + "/hs"; }

std::string OptionsPath() { return SaveFolder + "/options"; }

bool Step(const char* name, const std::string& path) {
    return SaveStepHook == nullptr || SaveStepHook(name, path);
}

// What stands at a path, the path itself and not what a link there points to.
enum class TEntry { None, File, Folder, Other };

TEntry EntryAt(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return TEntry::None;
    if (S_ISREG(st.st_mode)) return TEntry::File;
    if (S_ISDIR(st.st_mode)) return TEntry::Folder;
    return TEntry::Other;
}

bool Remove(const std::string& path) {
    return Step("remove", path) && (::unlink(path.c_str()) == 0 || errno == ENOENT);
}

bool Rename(const std::string& from, const std::string& to) {
    return Step("rename", to) && std::rename(from.c_str(), to.c_str()) == 0;
}

bool WriteAll(int file, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(file, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Creates path anew with content and syncs it to the disk. Whatever was there
// is removed first, and the file is created exclusively and without following
// a link, so a FIFO, a device or a link in its place is never written through.
bool WriteSynced(const std::string& path, const std::string& content) {
    if (!Remove(path) || !Step("create", path)) return false;
    const int file =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0) return false;
    // In two halves, so that a test can end the process with half a file written.
    const size_t half = content.size() / 2;
    bool written = Step("write", path) && WriteAll(file, content.data(), half);
    written = written && Step("write", path) &&
              WriteAll(file, content.data() + half, content.size() - half);
    written = written && Step("sync", path) && ::fsync(file) == 0;
    written = ::close(file) == 0 && written;
    return written;
}

// Makes the renames done so far in the folder last across a power cut, in order.
void SyncFolder() {
    if (!Step("sync", SaveFolder)) return;
    const int folder = ::open(SaveFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Writes content next to path first and only then moves it over path, so a
// crash or a full disk half-way leaves the old file whole. Any failure just
// drops the new text: the save files are never worth a message. The folder is
// never created; without it the first open fails and nothing happens.
void ReplaceFile(const std::string& path, const std::string& content) {
    const std::string temp = path + TempSuffix;
    if (!WriteSynced(temp, content) || !Rename(temp, path)) Remove(temp);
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

void ReadOptions(const std::string& path, TGameOptions& options, std::string& check) {
    TTextReader reader(path);
    options.FullScreen = IntToBool(reader.ReadNumberLine());
    options.MusicOn = IntToBool(reader.ReadNumberLine());
    options.SoundOn = IntToBool(reader.ReadNumberLine());
    options.AddText = reader.ReadLine();
    check = reader.ReadLine();
}

// The check string of the table that the hs file on the disk holds; the table
// in memory is left as it is.
std::string CheckStringOnDisk() {
    THighScore kept[TableEntries + 1];
    for (int i = 1; i <= TableEntries; ++i) kept[i] = HighScores[i];
    ReadTable();
    std::string check = HighScoreCheckString();
    for (int i = 1; i <= TableEntries; ++i) HighScores[i] = kept[i];
    return check;
}

std::string CheckLineOnDisk(const std::string& path) {
    TGameOptions options;
    std::string check;
    ReadOptions(path, options, check);
    return check;
}

// Renames a folder without ever replacing what stands at the new name, even an empty
// folder, which a plain rename would. Where the file system cannot promise that, the
// name has just been seen free, and nothing else writes in this folder.
bool RenameFolderToFreeName(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    return (errno == EINVAL || errno == ENOSYS) && std::rename(from.c_str(), to.c_str()) == 0;
}

// The game never makes a folder under the name of a pair's new file, and no save could
// remove one, so a folder there would block every later save of a new result. It may
// hold somebody's things, so it is moved aside whole rather than removed.
void MoveFolderAside(const std::string& path) {
    if (EntryAt(path) != TEntry::Folder) return;
    for (int n = 1; n <= AsideNames; ++n) {
        const std::string aside = path + AsideSuffix + (n > 1 ? std::to_string(n) : "");
        if (EntryAt(aside) != TEntry::None) continue;
        if (!Step("rename", aside)) return;
        if (RenameFolderToFreeName(path, aside)) return;
        if (errno != EEXIST) return;
    }
}

// Drops both new files of a pair save, options.new first: alone, it would be taken for
// a save that only lacks its last rename. A folder that could not be moved aside stays,
// and is no reason to keep hs.new.
void DropPairFiles(const std::string& hsNew, const std::string& optionsNew) {
    if (EntryAt(optionsNew) == TEntry::Folder || Remove(optionsNew)) {
        if (EntryAt(hsNew) != TEntry::Folder) Remove(hsNew);
    }
}

} // namespace

std::string& SaveFolder = State.SaveFolder;
TSaveStepHook& SaveStepHook = State.SaveStepHook;

void ResetSaveFilesGlobals() { State = TSaveFilesState{}; }

// A pair save writes hs.new, then options.new, then renames hs.new and then
// options.new. So while hs.new is there no old file has been touched yet, and
// the new files may be incomplete: both are dropped. Without hs.new, an
// options.new was complete before hs was replaced, and it only needs its
// rename. Only a plain file can be such a save's, and only one that agrees
// with the hs beside it; anything else there is dropped (a folder moved
// aside) rather than taking the place of the options.
void FinishInterruptedSave() {
    const std::string hsNew = HighScoresPath() + PairSuffix;
    const std::string optionsNew = OptionsPath() + PairSuffix;
    MoveFolderAside(hsNew);
    MoveFolderAside(optionsNew);
    const TEntry hs = EntryAt(hsNew);
    const TEntry options = EntryAt(optionsNew);
    if (hs != TEntry::None && hs != TEntry::Folder) {
        DropPairFiles(hsNew, optionsNew);
    } else if (options == TEntry::File && CheckLineOnDisk(optionsNew) == CheckStringOnDisk()) {
        // Should the rename fail, options.new stays for the next try.
        Rename(optionsNew, OptionsPath());
    } else if (options != TEntry::None && options != TEntry::Folder) {
        Remove(optionsNew);
    }
}

void LoadHighScores() {
    FinishInterruptedSave();
    ReadTable();
}

void SaveHighScores() { ReplaceFile(HighScoresPath(), HighScoresText()); }

void LoadOptions() {
    FinishInterruptedSave();
    ReadOptions(OptionsPath(), GameOptions, HighScoreCheck);
}

void SaveOptions() { ReplaceFile(OptionsPath(), OptionsText()); }

void SaveOptionsAndHighScores() {
    FinishInterruptedSave();
    const std::string hsNew = HighScoresPath() + PairSuffix;
    const std::string optionsNew = OptionsPath() + PairSuffix;
    const std::string options = OptionsText();
    const std::string table = HighScoresText();
    if (WriteSynced(hsNew, table) && WriteSynced(optionsNew, options) &&
        Rename(hsNew, HighScoresPath())) {
        SyncFolder();
        // Should this rename fail, options.new stays complete beside the new
        // hs, and the next start-up gives it its rename.
        if (Rename(optionsNew, OptionsPath())) SyncFolder();
        return;
    }
    DropPairFiles(hsNew, optionsNew);
    // No file is replaced alone when that would leave the pair disagreeing,
    // which the next start-up would answer by resetting the table.
    if (HighScoreCheckString() == CheckStringOnDisk()) ReplaceFile(OptionsPath(), options);
    if (HighScoreCheckString() == CheckLineOnDisk(OptionsPath()))
        ReplaceFile(HighScoresPath(), table);
}

} // namespace records

/*
 * Runs the data builder as a separate program into scratch folders and examines what it writes.
 * The tests cover identical output from two runs, a rerun over an existing folder that must leave
 * played save files and unchanged files alone, and the contents of the first save files. The last
 * test also loads those files through the records code, which works on global state and so is
 * reset before and after.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "records/game_options.h"
#include "records/high_scores.h"
#include "records/records_globals.h"
#include "records/save_files.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Every file below `root`, by its path relative to it.
std::map<std::string, std::vector<uint8_t>> Contents(const fs::path& root) {
    // Keys are relative paths, so the contents of two different folders can be compared directly.
    std::map<std::string, std::vector<uint8_t>> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).string()] =
                platform::ReadWholeFile(e.path().string());
    }
    return files;
}

// Returns the status from std::system, where 0 means success. The quotes allow spaces in the
// paths, and only standard output is discarded, so error messages still show.
int RunMakedata(const fs::path& outDir) {
    const std::string command =
        std::string("\"") + PYREWICK_MAKEDATA + "\" \"" + outDir.string() + "\" > /dev/null";
    return std::system(command.c_str());
}

class MakedataOutput : public testing::Test {
protected:
    // A scratch folder that lives as long as the test.
    fs::path Dir() {
        // Each call makes another folder, so one test can hold several at once.
        made_.push_back(std::make_unique<testsupport::TScratchFolder>());
        return made_.back()->Path();
    }

private:
    // Holding pointers keeps each folder object in place when the vector grows.
    std::vector<std::unique_ptr<testsupport::TScratchFolder>> made_;
};

} // namespace

TEST_F(MakedataOutput, TwoRunsGiveTheSameBytes) {
    const fs::path a = Dir();
    const fs::path b = Dir();
    ASSERT_EQ(RunMakedata(a), 0);
    ASSERT_EQ(RunMakedata(b), 0);
    const auto first = Contents(a);
    const auto second = Contents(b);
    for (const char* expected : {"Data/Res/Images1.dxg", "Data/Res/Images2.dxg",
                                 "Data/Res/Sounds.dxw", "Data/Music/Menu.xm", "Data/Music/Game.xm",
                                 "Data/Save/hs", "Data/Save/options", "contact-sheet.png"}) {
        EXPECT_EQ(first.count(expected), 1u) << expected;
    }
    // Equal counts, together with every name of the first run being found in the second, prove
    // that both runs made the same set of files.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        ASSERT_EQ(second.count(name), 1u) << name;
        EXPECT_TRUE(second.at(name) == bytes) << name << " differs between runs";
    }
}

TEST_F(MakedataOutput, ARerunKeepsSaveFilesAndUnchangedFiles) {
    const fs::path dir = Dir();
    ASSERT_EQ(RunMakedata(dir), 0);
    const fs::path hs = dir / "Data/Save/hs";
    const fs::path options = dir / "Data/Save/options";
    const std::vector<uint8_t> playedTable = {'M', 'E', '\r', '\n', '5', '\r', '\n'};
    const std::vector<uint8_t> playedOptions = {'1', '\r', '\n', '0', '\r', '\n'};
    platform::WriteWholeFile(hs.string(), playedTable);
    platform::WriteWholeFile(options.string(), playedOptions);
    const fs::path sounds = dir / "Data/Res/Sounds.dxw";
    // An hour back is far enough that a rewrite would give a clearly different time, however
    // coarse the file clock is.
    const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(sounds, old);

    ASSERT_EQ(RunMakedata(dir), 0);
    EXPECT_EQ(platform::ReadWholeFile(hs.string()), playedTable);
    EXPECT_EQ(platform::ReadWholeFile(options.string()), playedOptions);
    EXPECT_EQ(fs::last_write_time(sounds), old) << "an unchanged file was written again";
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
        // No temporary file may be left behind by either run.
        EXPECT_NE(e.path().extension(), ".new") << e.path();
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
    }
}

TEST_F(MakedataOutput, FirstSaveFilesHoldTheDefaultTable) {
    const fs::path dir = Dir();
    ASSERT_EQ(RunMakedata(dir), 0);
    const std::vector<uint8_t> options =
        platform::ReadWholeFile((dir / "Data/Save/options").string());
    const std::string text(options.begin(), options.end());
    // Full screen off, music on, sound on, an empty free text, then the check line.
    EXPECT_EQ(text.substr(0, 11), "0\r\n1\r\n1\r\n\r\n");
    // The fixed part above takes 3 + 3 + 3 + 2 = 11 characters. More than 13 means the check line
    // holds something besides a line end.
    EXPECT_GT(text.size(), 13u);
    const std::vector<uint8_t> hs = platform::ReadWholeFile((dir / "Data/Save/hs").string());
    EXPECT_EQ(std::string(hs.begin(), hs.begin() + 17), "ANONYMOUS\r\n1000\r\n");

    // Read back by the game's own loader, the check line matches the table.
    records::ResetRecordsGlobals();
    // The folder must be set after the reset and before the loads, which are meant to read the
    // files just built.
    records::SaveFolder = (dir / "Data/Save").string();
    records::LoadOptions();
    records::LoadHighScores();
    EXPECT_TRUE(records::GameOptions.MusicOn);
    EXPECT_TRUE(records::GameOptions.SoundOn);
    EXPECT_FALSE(records::GameOptions.FullScreen);
    EXPECT_TRUE(records::HighScoresValid());
    EXPECT_EQ(records::HighScores[10].Score, 100);
    // Leaves no loaded values or scratch path behind for later tests in the same process.
    records::ResetRecordsGlobals();
}

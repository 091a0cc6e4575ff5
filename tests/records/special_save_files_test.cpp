/*
 * Puts a FIFO, a link to /dev/zero, a folder or an oversized file where the game keeps its saves,
 * then loads or saves and checks that the result is as if the file were missing or had been
 * replaced. The tests start from WriteGoodPair, spoil one name, run the load or save, and then
 * look at the global HighScores and GameOptions or at the folder. As those globals outlive a loop
 * round, the pair and the memory are set up anew in each round of the loops over kinds.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "records/game_options.h"
#include "records/high_scores.h"
#include "records/save_files.h"
#include "records/text_reader.h"
#include "records_files_fixture.h"
#include "support/special_files.h"

namespace {

using records::GameOptions;
using records::HighScores;
using testsupport::TSpecialFile;

const std::vector<TSpecialFile> Kinds = {TSpecialFile::Fifo, TSpecialFile::LinkToDevZero,
                                         TSpecialFile::Folder};

// A pair as the game writes it: "BOB" 5 over nine empty entries, every option on.
class SpecialSaveFile : public RecordsFiles {
protected:
    // The first reset makes the saved pair depend on the values set here alone. The second empties
    // memory again, so that what a test sees after Load came from the disk and not from these
    // assignments.
    void WriteGoodPair() {
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directory(Folder);
        records::ResetRecordsGlobals();
        records::SaveFolder = Folder;
        HighScores[1] = {"BOB", 5};
        GameOptions = {true, true, true, "TEXT"};
        records::SaveOptionsAndHighScores();
        ASSERT_EQ(FilesInFolder(), (std::set<std::string>{"hs", "options"}));
        records::ResetRecordsGlobals();
        records::SaveFolder = Folder;
    }

    void Load() {
        records::LoadHighScores();
        records::LoadOptions();
    }
};

TEST_F(SpecialSaveFile, ReadsAsAMissingFileWithoutWaiting) {
    for (const char* name : {"hs", "options"}) {
        for (TSpecialFile kind : Kinds) {
            SCOPED_TRACE(std::string(name) + " is " + testsupport::SpecialFileName(kind));
            WriteGoodPair();
            testsupport::MakeSpecialFile(kind, Folder + "/" + name);
            testsupport::TFifoRelease release(Folder + "/" + name);
            Load();
            EXPECT_FALSE(release.HadToRelease());
            // One bad file must not spoil the other: with hs bad, the name is empty and the score
            // 0 while the options still load, and with options bad it is the other way round.
            const bool hsMissing = std::string(name) == "hs";
            EXPECT_EQ(HighScores[1].Name, hsMissing ? "" : "BOB");
            EXPECT_EQ(HighScores[1].Score, hsMissing ? 0 : 5);
            EXPECT_EQ(GameOptions.MusicOn, hsMissing);
            EXPECT_EQ(GameOptions.AddText, hsMissing ? "TEXT" : "");
        }
    }
}

TEST_F(SpecialSaveFile, AFileFarLargerThanTheGameWritesReadsAsMissing) {
    WriteGoodPair();
    // One round adds 14 bytes, so the text ends at most 14 bytes over the limit. The cut below
    // then makes it exactly SaveFileLimit bytes, the largest size still read.
    const std::string line = "MALLORY\r\n999\r\n";
    std::string huge;
    while (huge.size() <= records::SaveFileLimit) huge += line;
    WriteFile("hs", huge);
    Load();
    EXPECT_EQ(HighScores[1].Name, "");
    // Just within the limit, the file is read.
    WriteFile("hs", huge.substr(0, records::SaveFileLimit));
    Load();
    EXPECT_EQ(HighScores[1].Name, "MALLORY");
}

TEST_F(SpecialSaveFile, TheQuitReplacesThemOrSavesAroundThem) {
    // hs and options themselves are replaced by the new files; in place of the files
    // that a save writes first, they are removed and written anew. Nothing waits.
    const std::vector<std::string> names = {"hs",          "options", "hs.new",
                                            "options.new", "hs.tmp",  "options.tmp"};
    for (const std::string& name : names) {
        for (TSpecialFile kind : {TSpecialFile::Fifo, TSpecialFile::LinkToDevZero}) {
            SCOPED_TRACE(name + " is " + testsupport::SpecialFileName(kind));
            WriteGoodPair();
            testsupport::MakeSpecialFile(kind, Folder + "/" + name);
            testsupport::TFifoRelease release(Folder + "/" + name);
            HighScores[1] = {"ALICE", 7};
            // The other two switches are still off after the reset in WriteGoodPair, hence the 0,
            // 0, 1 expected in options.
            GameOptions.SoundOn = true;
            records::SaveOptionsAndHighScores();
            EXPECT_FALSE(release.HadToRelease());
            EXPECT_EQ(ReadFile("hs").substr(0, 10), "ALICE\r\n7\r\n");
            EXPECT_EQ(ReadFile("options").substr(0, 9), "0\r\n0\r\n1\r\n");
            std::set<std::string> expected = {"hs", "options"};
            // What stands at a .tmp name stays where it is, while a special file at a .new name
            // must be gone after the save.
            if (name.find(".tmp") != std::string::npos) expected.insert(name); // not the pair's
            EXPECT_EQ(FilesInFolder(), expected);
            EXPECT_TRUE(std::filesystem::is_regular_file(Folder + "/hs"));
        }
    }
}

} // namespace

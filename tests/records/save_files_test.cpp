/*
 * Runs the save and load functions on real files and compares the bytes on disk as well as the
 * globals read back. The hs file holds a name line and a score line for each of ten entries;
 * options holds three flags, AddText and the check string of the table. The two files therefore
 * belong together: each is loaded by its own function, and HighScoresValid compares them
 * afterwards. Both round trips reset the globals before loading, so values left in memory cannot
 * pass for file content.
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

namespace {

using records::GameOptions;
using records::HighScores;

using SaveFile = RecordsFiles;

std::string Repeat(const std::string& Text, int Times) {
    std::string out;
    for (int i = 0; i < Times; ++i) {
        out += Text;
    }
    return out;
}

// The start-up sequence of the game: load both, check, reset on failure.
void LoadAndCheck() {
    // Both loads must come before the check, because the table comes from hs and the string it is
    // compared with from options. Checking after the first load would compare a new table with an
    // old check.
    records::LoadHighScores();
    records::LoadOptions();
    if (!records::HighScoresValid()) {
        records::ResetHighScores();
    }
}

void ExpectDefaults() {
    // Stops at 10 because the spare is neither stored nor given a default.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(HighScores[i].Name, "ANONYMOUS") << "entry " << i;
        EXPECT_EQ(HighScores[i].Score, (11 - i) * 100) << "entry " << i;
    }
}

// "AB" 5 and "C" -3 over eight empty entries; its check string is worked out
// by hand in the high-score tests.
const std::string SmallTableHs = "AB\r\n5\r\nC\r\n-3\r\n" + Repeat("\r\n0\r\n", 8);
const std::string SmallTableCheck = "\xB6%";

TEST_F(SaveFile, BothFilesMissing) {
    LoadAndCheck();
    // Missing files give an empty table and an empty check. These agree, so LoadAndCheck does not
    // put in the default table and the entries stay empty.
    EXPECT_TRUE(records::HighScoresValid());
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(HighScores[i].Name, "");
        EXPECT_EQ(HighScores[i].Score, 0);
    }
    EXPECT_FALSE(GameOptions.FullScreen);
    EXPECT_FALSE(GameOptions.MusicOn);
    EXPECT_FALSE(GameOptions.SoundOn);
    EXPECT_EQ(GameOptions.AddText, "");
    EXPECT_EQ(records::HighScoreCheck, "");

    records::SaveOptions();
    records::SaveHighScores();
    // Five lines: three flags, the empty AddText and the empty check of an empty table.
    EXPECT_EQ(ReadFile("options"), "0\r\n0\r\n0\r\n\r\n\r\n");
    EXPECT_EQ(ReadFile("hs"), Repeat("\r\n0\r\n", 10));
    EXPECT_EQ(FilesInFolder(), (std::set<std::string>{"hs", "options"}));
}

TEST_F(SaveFile, RoundTripRestoresTableAndOptionsExactly) {
    HighScores[1] = {"AB", 5};
    HighScores[2] = {"C", -3};
    HighScores[11] = {"SPARE", 9999}; // never stored
    GameOptions = {true, false, true, " HELLO WORLD "};
    records::SaveOptions();
    records::SaveHighScores();

    EXPECT_EQ(ReadFile("hs"), SmallTableHs);
    // The last line is right although the test never sets HighScoreCheck and hs is written later:
    // SaveOptions works the check out from the table in memory.
    EXPECT_EQ(ReadFile("options"), "1\r\n0\r\n1\r\n HELLO WORLD \r\n" + SmallTableCheck + "\r\n");
    EXPECT_EQ(FilesInFolder(), (std::set<std::string>{"hs", "options"}));

    // Clears what the save left in memory; SaveFolder is then set again so that the loads look in
    // the scratch folder.
    records::ResetRecordsGlobals();
    records::SaveFolder = Folder;
    LoadAndCheck();
    EXPECT_TRUE(records::HighScoresValid());
    EXPECT_EQ(HighScores[1].Name, "AB");
    EXPECT_EQ(HighScores[1].Score, 5);
    EXPECT_EQ(HighScores[2].Name, "C");
    EXPECT_EQ(HighScores[2].Score, -3);
    for (int i = 3; i <= 10; ++i) {
        EXPECT_EQ(HighScores[i].Name, "");
        EXPECT_EQ(HighScores[i].Score, 0);
    }
    EXPECT_EQ(HighScores[11].Name, "");
    EXPECT_TRUE(GameOptions.FullScreen);
    EXPECT_FALSE(GameOptions.MusicOn);
    EXPECT_TRUE(GameOptions.SoundOn);
    EXPECT_EQ(GameOptions.AddText, " HELLO WORLD ");
    EXPECT_EQ(records::HighScoreCheck, SmallTableCheck);
}

TEST_F(SaveFile, DefaultTableRoundTripPasses) {
    records::ResetHighScores();
    EXPECT_TRUE(FilesInFolder().empty()); // resetting writes nothing
    records::SaveOptions();
    records::SaveHighScores();
    // Searching backwards from position 0 can match only at the very start, so this compares the
    // beginning of the file.
    EXPECT_EQ(ReadFile("hs").rfind("ANONYMOUS\r\n1000\r\nANONYMOUS\r\n900\r\n", 0), 0u);

    records::ResetRecordsGlobals();
    records::SaveFolder = Folder;
    records::LoadHighScores();
    records::LoadOptions();
    EXPECT_TRUE(records::HighScoresValid());
    ExpectDefaults();
}

TEST_F(SaveFile, NegativeScoresAreWrittenWithAMinus) {
    for (int i = 1; i <= 10; ++i) {
        HighScores[i] = {"N", -i};
    }
    // The lowest 32-bit value has no positive counterpart, so a writer that printed "-" and then
    // the negated number would overflow here.
    HighScores[10].Score = -2147483647 - 1;
    records::SaveHighScores();
    std::string expected;
    for (int i = 1; i <= 9; ++i) {
        expected += "N\r\n-" + std::to_string(i) + "\r\n";
    }
    expected += "N\r\n-2147483648\r\n";
    EXPECT_EQ(ReadFile("hs"), expected);
}

TEST_F(SaveFile, OptionFlagsReadAsOnWhenNotZeroAndAreWrittenBackAsOneOrZero) {
    // The last line, the check, is blank and suits the empty table, so the save below writes a
    // blank line again.
    WriteFile("options", "2\r\n-1\r\n0\r\nTEXT\r\n\r\n");
    records::LoadOptions();
    EXPECT_TRUE(GameOptions.FullScreen);
    EXPECT_TRUE(GameOptions.MusicOn);
    EXPECT_FALSE(GameOptions.SoundOn);
    EXPECT_EQ(GameOptions.AddText, "TEXT");
    records::SaveOptions();
    // The numbers 2 and -1 are not kept: loading turns them into flags, and saving writes a flag
    // as 1 or 0.
    EXPECT_EQ(ReadFile("options"), "1\r\n1\r\n0\r\nTEXT\r\n\r\n");
}

TEST_F(SaveFile, NamesKeepTheirSpacesAndLfFilesReadLikeCrLf) {
    const std::vector<std::string> lines = {"  LEAD", "50", "TRAIL  ",     "40",
                                            " ",      "30", "  IN SIDE  ", "20"};
    // Both endings must give the same names. If the CR of a CR LF file stayed on the line, every
    // name would end in an extra character.
    for (const char* ending : {"\r\n", "\n"}) {
        records::ResetRecordsGlobals();
        records::SaveFolder = Folder;
        std::string text;
        for (const std::string& line : lines) {
            text += line + ending;
        }
        WriteFile("hs", text);
        records::LoadHighScores();
        SCOPED_TRACE(std::string(ending) == "\n" ? "LF" : "CR LF");
        EXPECT_EQ(HighScores[1].Name, "  LEAD");
        EXPECT_EQ(HighScores[1].Score, 50);
        EXPECT_EQ(HighScores[2].Name, "TRAIL  ");
        EXPECT_EQ(HighScores[2].Score, 40);
        // A line with a single space is a name of its own and must not be taken for an empty one.
        EXPECT_EQ(HighScores[3].Name, " ");
        EXPECT_EQ(HighScores[3].Score, 30);
        EXPECT_EQ(HighScores[4].Name, "  IN SIDE  ");
        EXPECT_EQ(HighScores[4].Score, 20);
        for (int i = 5; i <= 10; ++i) { // missing lines read as empty and 0
            EXPECT_EQ(HighScores[i].Name, "");
            EXPECT_EQ(HighScores[i].Score, 0);
        }
    }
}

TEST_F(SaveFile, AnEmptyScoreLineShiftsTheLaterEntries) {
    // Entry 1's score line is empty: its number comes from entry 2's name
    // line (not a number), and from there on every name is a score line.
    WriteFile("hs", "ANN\r\n\r\nBOB\r\n200\r\nCAT\r\n100\r\nDAN\r\n");
    records::LoadHighScores();
    // The blank line is passed over, so "BOB" is read as the score and "200" is left to be the
    // next name. Each entry still takes a name and a score, but from the wrong lines.
    EXPECT_EQ(HighScores[1].Name, "ANN");
    EXPECT_EQ(HighScores[1].Score, records::BadNumberValue);
    EXPECT_EQ(HighScores[2].Name, "200");
    EXPECT_EQ(HighScores[2].Score, records::BadNumberValue); // from "CAT"
    EXPECT_EQ(HighScores[3].Name, "100");
    EXPECT_EQ(HighScores[3].Score, records::BadNumberValue); // from "DAN"
    EXPECT_EQ(HighScores[4].Name, "");

    // With a number further on, the blank lines in front of it are passed over.
    WriteFile("hs", "ANN\r\n\r\n  \r\n300 points\r\nBOB\r\n200\r\n");
    records::LoadHighScores();
    EXPECT_EQ(HighScores[1].Name, "ANN");
    // The number at the start of the line counts and " points" is dropped with the rest of it, so
    // the next name is read from "BOB" and the entries stay in step.
    EXPECT_EQ(HighScores[1].Score, 300);
    EXPECT_EQ(HighScores[2].Name, "BOB");
    EXPECT_EQ(HighScores[2].Score, 200);
}

TEST_F(SaveFile, LinesAfterTheLastOneReadAreIgnored) {
    WriteFile("options", "1\r\n1\r\n1\r\nTEXT\r\nCHECK\r\nEXTRA\r\n");
    WriteFile("hs", SmallTableHs + "EXTRA\r\n77\r\n");
    records::LoadOptions();
    records::LoadHighScores();
    // Loading keeps the check line as it stands, although "CHECK" does not match this table. The
    // comparison is left to HighScoresValid.
    EXPECT_EQ(records::HighScoreCheck, "CHECK");
    EXPECT_EQ(records::HighScoreCheckString(), SmallTableCheck);
}

TEST_F(SaveFile, AHsFileThatDoesNotMatchTheCheckLineIsReplacedByDefaults) {
    struct Edit {
        const char* What;
        std::string Hs; // empty: no hs file at all
    };
    std::string otherScore = SmallTableHs;
    // In the second position "B" gives 178; "4" (52) then gives 230 mod 224 + 32 = 38 where "3"
    // gave 37, so one changed digit is enough to alter the check.
    otherScore.replace(otherScore.find("-3"), 2, "-4");
    std::string otherName = SmallTableHs;
    otherName.replace(0, 2, "AC");
    const std::vector<Edit> edits = {
        {"score edited", otherScore},
        {"name edited", otherName},
        {"name lengthened", "AB \r\n" + SmallTableHs.substr(4)},
        {"hs missing", ""},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.What);
        records::ResetRecordsGlobals();
        records::SaveFolder = Folder;
        // Takes away the file of the previous round, which would otherwise still be there for the
        // case without hs. Removing a file that does not exist is no error.
        std::filesystem::remove(Folder + "/hs");
        WriteFile("options", "0\r\n0\r\n0\r\n\r\n" + SmallTableCheck + "\r\n");
        if (!edit.Hs.empty()) {
            WriteFile("hs", edit.Hs);
        }
        records::LoadHighScores();
        records::LoadOptions();
        // Tested before LoadAndCheck, which would replace the table; the defaults below then show
        // that the failed check led to the reset.
        EXPECT_FALSE(records::HighScoresValid());
        LoadAndCheck();
        ExpectDefaults();
    }
}

TEST_F(SaveFile, AHsFileWithNamesAndNoOptionsFileFailsTheCheck) {
    WriteFile("hs", SmallTableHs);
    LoadAndCheck();
    // Without options the stored check is empty, while the names in hs give one of two positions,
    // so the lengths already differ.
    ExpectDefaults();
    EXPECT_FALSE(GameOptions.MusicOn);
}

TEST_F(SaveFile, MissingSaveFolderWritesNothing) {
    std::filesystem::remove_all(Folder);
    records::ResetHighScores();
    GameOptions.MusicOn = true;
    records::SaveOptions();
    records::SaveHighScores();
    EXPECT_FALSE(std::filesystem::exists(Folder));
    // The parent folder must be empty too, which shows that no file was written beside the missing
    // folder instead.
    EXPECT_TRUE(std::filesystem::is_empty(Root + "/Data"));
}

TEST_F(SaveFile, AFileThatCannotBeWrittenStillLetsTheOtherBeWritten) {
    // A folder named "hs" cannot be replaced by a file.
    std::filesystem::create_directory(Folder + "/hs");
    WriteFile("hs/keep", "x");
    records::ResetHighScores();
    records::SaveOptions();
    records::SaveHighScores();
    EXPECT_TRUE(std::filesystem::is_directory(Folder + "/hs"));
    EXPECT_EQ(ReadFile("hs/keep"), "x");
    // The options carry the check of the table in memory even though that table could not be
    // stored. Here each file is saved by its own call, so one failing does not hold back the
    // other.
    EXPECT_EQ(ReadFile("options"),
              "0\r\n0\r\n0\r\n\r\n" + records::HighScoreCheckString() + "\r\n");
    EXPECT_EQ(FilesInFolder(), (std::set<std::string>{"hs", "options"}));
}

// The hook is given just a step and a path, so it counts here; the test sets it back to 0 before
// installing the hook.
int RenameCalls = 0;
bool InterruptedRename(const char* Step, const std::string&) {
    // Lets every other step go ahead, so the new content is fully written before the rename is
    // refused.
    if (std::string(Step) != "rename") {
        return true;
    }
    ++RenameCalls;
    return false;
}

TEST_F(SaveFile, ASaveCutOffBeforeTheRenameLeavesTheOldFilesWhole) {
    records::ResetHighScores();
    GameOptions = {false, true, true, "OLD"};
    records::SaveOptions();
    records::SaveHighScores();
    const std::string oldHs = ReadFile("hs");
    const std::string oldOptions = ReadFile("options");

    HighScores[1] = {"NEW", 123456};
    GameOptions = {true, false, false, "NEW"};
    RenameCalls = 0;
    records::SaveStepHook = InterruptedRename;
    records::SaveOptions();
    records::SaveHighScores();

    // One refused rename for each file: the second save still runs up to its own rename after the
    // first has failed.
    EXPECT_EQ(RenameCalls, 2);
    EXPECT_EQ(ReadFile("hs"), oldHs);
    EXPECT_EQ(ReadFile("options"), oldOptions);
    // The temporary files must be gone as well, not merely left unused beside the old ones.
    EXPECT_EQ(FilesInFolder(), (std::set<std::string>{"hs", "options"}));

    records::ResetRecordsGlobals();
    records::SaveFolder = Folder;
    LoadAndCheck();
    EXPECT_TRUE(records::HighScoresValid());
    // The table in memory had "NEW" on top before the reset, so finding the defaults and "OLD"
    // shows that the load took the old pair from disk.
    ExpectDefaults();
    EXPECT_EQ(GameOptions.AddText, "OLD");
}

} // namespace

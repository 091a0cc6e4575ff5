#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "records/game_options.h"
#include "records/high_scores.h"
#include "records/save_files.h"
#include "records_files_fixture.h"

namespace {

using records::GameOptions;
using records::HighScores;

// The steps a save takes, in order, as the step hook sees them.
std::vector<std::string> Steps;
bool RecordStep(const char* Step, const std::string& Path) {
    Steps.push_back(std::string(Step) + " " + Path.substr(Path.rfind('/') + 1));
    return true;
}

// The step (counted from 0) at which the process dies or the step fails.
int Target = -1;
int Seen = 0;
bool KillAtTarget(const char*, const std::string&) {
    if (Seen++ == Target) {
        raise(SIGKILL);
    }
    return true;
}
bool FailAtTarget(const char*, const std::string&) { return Seen++ != Target; }

// The quit's pair save of one table and options over an older pair.
class SavePair : public RecordsFiles {
protected:
    void SetUp() override {
        RecordsFiles::SetUp();
        records::ResetHighScores();
        GameOptions = {false, true, false, "OLD"};
        records::SaveOptionsAndHighScores();
        OldPair = {ReadFile("hs"), ReadFile("options")};

        // The new result changes the check string, so old and new files do not mix.
        HighScores[1] = {"NEWCOMER", 5000};
        GameOptions = {true, false, true, "NEW"};
        records::SaveOptionsAndHighScores();
        NewPair = {ReadFile("hs"), ReadFile("options")};
        ASSERT_NE(OldPair.first, NewPair.first);
        ASSERT_NE(OldPair.second, NewPair.second);
        Steps.clear();
        PutOldPair();
        records::SaveStepHook = RecordStep;
        records::SaveOptionsAndHighScores();
        records::SaveStepHook = nullptr;
        ASSERT_EQ(Pair(), NewPair);
        SaveSteps = Steps;
    }

    std::pair<std::string, std::string> Pair() const {
        return {ReadFile("hs"), ReadFile("options")};
    }

    // The folder as the old pair left it, with the new table and options in memory.
    void PutOldPair() {
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directory(Folder);
        WriteFile("hs", OldPair.first);
        WriteFile("options", OldPair.second);
    }

    // Runs Action in a child process with Hook in place and reports how it ended.
    int InChild(records::TSaveStepHook Hook, int At, void (*Action)()) {
        const pid_t child = fork();
        if (child == 0) {
            records::SaveStepHook = Hook;
            Target = At;
            Seen = 0;
            Action();
            _exit(0);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        return status;
    }

    // The next start-up must find the old pair or the new one, whole, and its check
    // must pass: never a table reset because of the save.
    void ExpectOldOrNewPairAtStartUp() {
        const std::string hs = HighScores[1].Name;
        records::ResetRecordsGlobals();
        records::SaveFolder = Folder;
        records::LoadHighScores();
        records::LoadOptions();
        EXPECT_TRUE(records::HighScoresValid());
        const auto pair = Pair();
        EXPECT_TRUE(pair == OldPair || pair == NewPair) << "hs:\n"
                                                        << pair.first << "options:\n"
                                                        << pair.second;
        EXPECT_EQ(FilesInFolder(), (std::set<std::string>{"hs", "options"}));
        EXPECT_EQ(HighScores[1].Name, pair == NewPair ? "NEWCOMER" : "ANONYMOUS");
    }

    // Back to the new table and options in memory for the next save.
    void NewTableInMemory() {
        records::ResetRecordsGlobals();
        records::SaveFolder = Folder;
        records::ResetHighScores();
        HighScores[1] = {"NEWCOMER", 5000};
        GameOptions = {true, false, true, "NEW"};
    }

    std::pair<std::string, std::string> OldPair, NewPair;
    std::vector<std::string> SaveSteps;
};

void Save() { records::SaveOptionsAndHighScores(); }
void StartUp() {
    records::LoadHighScores();
    records::LoadOptions();
}

TEST_F(SavePair, WritesBothNewFilesBeforeReplacingEitherOldOne) {
    const std::vector<std::string> expected = {
        "remove hs.new",     "create hs.new",      "write hs.new",       "write hs.new",
        "sync hs.new",       "remove options.new", "create options.new", "write options.new",
        "write options.new", "sync options.new",   "rename hs",          "sync Save",
        "rename options",    "sync Save"};
    EXPECT_EQ(SaveSteps, expected);
}

TEST_F(SavePair, KilledAtAnyStepTheNextStartUpHasTheOldOrTheNewPair) {
    std::set<std::string> outcomes;
    for (int step = 0; step < static_cast<int>(SaveSteps.size()); ++step) {
        SCOPED_TRACE("killed at " + SaveSteps[static_cast<size_t>(step)]);
        PutOldPair();
        NewTableInMemory();
        const int status = InChild(KillAtTarget, step, Save);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ExpectOldOrNewPairAtStartUp();
        outcomes.insert(Pair() == NewPair ? "new" : "old");
    }
    // Killed after hs has been replaced, the start-up finishes the save.
    EXPECT_EQ(outcomes, (std::set<std::string>{"old", "new"}));
}

TEST_F(SavePair, AStartUpKilledWhileFinishingACutOffSaveIsFinishedByTheNextOne) {
    for (int step = 0; step < static_cast<int>(SaveSteps.size()); ++step) {
        for (int recoveryStep = 0; recoveryStep < 3; ++recoveryStep) {
            SCOPED_TRACE("save killed at " + SaveSteps[static_cast<size_t>(step)] +
                         ", start-up at its step " + std::to_string(recoveryStep));
            PutOldPair();
            NewTableInMemory();
            InChild(KillAtTarget, step, Save);
            InChild(KillAtTarget, recoveryStep, StartUp);
            ExpectOldOrNewPairAtStartUp();
        }
    }
}

TEST_F(SavePair, AnyStepRefusedLeavesTheOldOrTheNewPair) {
    for (int step = 0; step < static_cast<int>(SaveSteps.size()); ++step) {
        SCOPED_TRACE("refused: " + SaveSteps[static_cast<size_t>(step)]);
        PutOldPair();
        NewTableInMemory();
        records::SaveStepHook = FailAtTarget;
        Target = step;
        Seen = 0;
        records::SaveOptionsAndHighScores();
        records::SaveStepHook = nullptr;
        ExpectOldOrNewPairAtStartUp();
    }
}

// A full disk refuses every write from some byte on; the options fit, the table does not.
bool FullForTheTable(const char* Step, const std::string& Path) {
    const bool table = Path.find("/hs") != std::string::npos;
    return !(table && (std::string(Step) == "write" || std::string(Step) == "sync"));
}

TEST_F(SavePair, ADiskThatTakesTheOptionsButNotTheTableKeepsTheOldPair) {
    PutOldPair();
    NewTableInMemory();
    records::SaveStepHook = FullForTheTable;
    records::SaveOptionsAndHighScores();
    records::SaveStepHook = nullptr;
    EXPECT_EQ(Pair(), OldPair);
    ExpectOldOrNewPairAtStartUp();
}

TEST_F(SavePair, OptionsThatAgreeWithTheTableOnDiskAreStillSavedWhenTheTableCannotBe) {
    // Only the options changed since the old pair: the table on disk still matches.
    PutOldPair();
    records::ResetRecordsGlobals();
    records::SaveFolder = Folder;
    records::LoadHighScores();
    records::LoadOptions();
    ASSERT_TRUE(records::HighScoresValid());
    GameOptions.AddText = "CHANGED";
    records::SaveStepHook = FullForTheTable;
    records::SaveOptionsAndHighScores();
    records::SaveStepHook = nullptr;
    EXPECT_EQ(ReadFile("hs"), OldPair.first);
    EXPECT_NE(ReadFile("options").find("CHANGED\r\n"), std::string::npos);
    records::ResetRecordsGlobals();
    records::SaveFolder = Folder;
    records::LoadHighScores();
    records::LoadOptions();
    EXPECT_TRUE(records::HighScoresValid());
    EXPECT_EQ(GameOptions.AddText, "CHANGED");
}

TEST_F(SavePair, AFolderInPlaceOfHsLeavesTheOptionsAloneUnlessTheyAgree) {
    // A folder named "hs" reads as an empty table and can never be replaced.
    PutOldPair();
    std::filesystem::remove(Folder + "/hs");
    std::filesystem::create_directory(Folder + "/hs");
    NewTableInMemory();
    records::SaveOptionsAndHighScores();
    EXPECT_EQ(ReadFile("options"), OldPair.second);

    // With the empty table that such a folder gives, the options do agree and are saved.
    records::ResetRecordsGlobals();
    records::SaveFolder = Folder;
    GameOptions.MusicOn = true;
    records::SaveOptionsAndHighScores();
    EXPECT_EQ(ReadFile("options"), "0\r\n1\r\n0\r\n\r\n\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(Folder + "/hs"));
    EXPECT_EQ(FilesInFolder(), (std::set<std::string>{"hs", "options"}));
}

} // namespace

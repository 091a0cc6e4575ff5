// A folder where the pair save writes hs.new or options.new: moved aside with all it holds,
// never over another, and never in the way of a new result.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "stray_pair_fixture.h"

namespace {

using records::HighScores;

// Tree names entries relative to the folder it is given, so the tree taken before the game can be
// compared with the one found later under another name. An empty folder gives an empty tree, which
// still counts as one folder in the list.
TEST_F(StrayPairEntry, AFolderThereAtStartUpIsMovedAsideWithWhatItHolds) {
    for (const std::string& name : PairNames) {
        for (bool empty : {true, false}) {
            SCOPED_TRACE(name + (empty ? " empty" : " with files"));
            PutOldPair();
            MakeStrayFolder(name, empty, "1");
            const auto stray = Tree(Folder + "/" + name);
            PlayOneGame();
            ExpectNewResultAtNextStartUp();
            EXPECT_EQ(FoldersAside(name), (std::vector<TTree>{stray}));
        }
    }
}

// PlayOneGame would run its start-up with the folder already there, so the steps are spelled out
// here: the folder appears after StartUp, and the save is the first to meet it.
TEST_F(StrayPairEntry, AFolderMadeWhileTheGameRunsIsMovedAsideAtTheQuit) {
    for (const std::string& name : PairNames) {
        for (bool empty : {true, false}) {
            SCOPED_TRACE(name + (empty ? " empty" : " with files"));
            PutOldPair();
            StartUp();
            MakeStrayFolder(name, empty, "1");
            const auto stray = Tree(Folder + "/" + name);
            AddNewResult();
            records::SaveOptionsAndHighScores();
            ExpectNewResultAtNextStartUp();
            EXPECT_EQ(FoldersAside(name), (std::vector<TTree>{stray}));
        }
    }
}

TEST_F(StrayPairEntry, AFolderMovedAsideBeforeIsNeverOverwrittenByTheNext) {
    for (const std::string& name : PairNames) {
        SCOPED_TRACE(name);
        PutOldPair();
        // An empty one first: renaming a folder over an empty one would replace it.
        MakeStrayFolder(name, true, "");
        PlayOneGame();
        // The second folder meets a save without a start-up before it, the third a start-up
        // without a save after it.
        MakeStrayFolder(name, false, "2");
        const auto second = Tree(Folder + "/" + name);
        records::SaveOptionsAndHighScores();
        MakeStrayFolder(name, false, "3");
        const auto third = Tree(Folder + "/" + name);
        StartUp();
        EXPECT_EQ(HighScores[1].Name, "NEWCOMER");
        auto aside = FoldersAside(name);
        // FoldersAside lists by file name, which need not follow the order of the moves, so both
        // lists are sorted before they are compared.
        std::sort(aside.begin(), aside.end());
        auto expected = std::vector<TTree>{{}, second, third};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(aside, expected);
        EXPECT_EQ(Pair(), NewPair);
    }
}

TEST_F(StrayPairEntry, AFolderThatCannotBeMovedLeavesTheOldPairWhole) {
    for (const std::string& name : PairNames) {
        SCOPED_TRACE(name);
        PutOldPair();
        MakeStrayFolder(name, false, "1");
        const auto stray = Tree(Folder + "/" + name);
        // Answers false to a rename whose path contains ".new" and true to all other steps, to
        // stand for a move that fails. StartUp carries the hook over its reset, so it is still in
        // force when PlayOneGame saves.
        records::SaveStepHook = [](const char* Step, const std::string& Path) {
            return std::string(Step) != "rename" || Path.find(".new") == std::string::npos;
        };
        PlayOneGame();
        // Must come before the StartUp below, which would otherwise keep the refusing hook.
        records::SaveStepHook = nullptr;
        EXPECT_EQ(Pair(), OldPair);
        EXPECT_EQ(Tree(Folder + "/" + name), stray);
        EXPECT_EQ(FilesInFolder(), (std::set<std::string>{"hs", "options", name}));
        StartUp();
        EXPECT_EQ(HighScores[1].Name, "OLDTIMER");
    }
}

// The process ends at the step counted from 0, or never with -1.
int KillAt = -1;
// Compared before it is raised: with KillAt 2, steps 0 and 1 pass and the third call ends the
// process. SIGKILL cannot be caught, so no destructor or flush tidies up after it.
int StepsSeen = 0;
bool CountOrKill(const char*, const std::string&) {
    if (StepsSeen++ == KillAt) raise(SIGKILL);
    return true;
}

// A first run with KillAt -1 counts the steps of a whole game; then a child process is killed at
// each of them in turn, and the parent starts up on what the child left on the disk.
TEST_F(StrayPairEntry, KilledAtAnyStepAroundAFolderTheNextStartUpHasAWholePairAndTheFolder) {
    for (const std::string& name : PairNames) {
        PutOldPair();
        MakeStrayFolder(name, false, "1");
        const auto stray = Tree(Folder + "/" + name);
        records::SaveStepHook = CountOrKill;
        KillAt = -1;
        StepsSeen = 0;
        PlayOneGame();
        const int steps = StepsSeen;
        std::set<std::string> outcomes;
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE(name + " killed at step " + std::to_string(step));
            PutOldPair();
            MakeStrayFolder(name, false, "1");
            const pid_t child = fork();
            if (child == 0) {
                // Set in the child's own copy of the memory, so the parent keeps -1 and survives
                // its own steps.
                KillAt = step;
                StepsSeen = 0;
                PlayOneGame();
                // Reached when the step did not come up; the normal exit then fails the parent's
                // check for SIGKILL. _exit also keeps the child from running on into the rest of
                // the tests.
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            records::SaveStepHook = nullptr;
            StartUp();
            // Old or new are both fine, but not hs from one and options from the other.
            EXPECT_TRUE(Pair() == OldPair || Pair() == NewPair);
            EXPECT_EQ(HighScores[1].Name, Pair() == NewPair ? "NEWCOMER" : "OLDTIMER");
            outcomes.insert(HighScores[1].Name);
            EXPECT_EQ(FoldersAside(name), (std::vector<TTree>{stray}));
            records::SaveStepHook = CountOrKill;
        }
        // Both names must turn up, which shows that the kills fell before as well as after the
        // point where the new pair takes over.
        EXPECT_EQ(outcomes, (std::set<std::string>{"OLDTIMER", "NEWCOMER"}));
        records::SaveStepHook = nullptr;
    }
}

} // namespace

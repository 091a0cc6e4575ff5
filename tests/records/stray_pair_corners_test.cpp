// A file or a link where the pair save writes its new files, and a Data/Save that its
// player cannot write: none of them may cost the player the table.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "stray_pair_fixture.h"

namespace {

namespace fs = std::filesystem;
using records::GameOptions;
using records::HighScores;

// Other strangers that a start-up meets where the pair save writes, with hs and options
// as an earlier quit left them: none of them may cost the player the table.
TEST_F(StrayPairEntry, AFileOrLinkThereAtStartUpNeverCostsTheTable) {
    const std::string otherOptions = "1\r\n0\r\n0\r\nSTRANGER\r\nxyz\r\n";
    struct TCase {
        std::string name;
        std::string what;
    };
    const std::vector<TCase> cases = {{"hs.new", "file"},          {"options.new", "file"},
                                      {"hs.new", "link"},          {"options.new", "link"},
                                      {"hs.new", "dangling link"}, {"options.new", "dangling link"},
                                      {"hs.new", "folder link"},   {"options.new", "folder link"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name + " is a " + c.what);
        PutOldPair();
        const std::string target = Root + "/target";
        fs::remove_all(target);
        const std::string path = Folder + "/" + c.name;
        if (c.what == "file") {
            WriteFile(c.name, otherOptions);
        } else if (c.what == "folder link") {
            fs::create_directory(target);
            fs::create_directory_symlink(target, path);
        } else {
            if (c.what == "link") std::ofstream(target, std::ios::binary) << otherOptions;
            fs::create_symlink(target, path);
        }
        PlayOneGame();
        ExpectNewResultAtNextStartUp();
        EXPECT_EQ(FilesInFolder(), (std::set<std::string>{"hs", "options"}));
        if (c.what == "link") {
            std::ifstream in(target, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), otherOptions);
        }
        EXPECT_EQ(fs::is_directory(target), c.what == "folder link");
    }
}

// Runs a start-up, a game and the quit as the player "nobody" in a Data/Save of theirs
// that they cannot write; gives the child's exit status, 77 when that cannot be set up.
int InReadOnlyFolder(const std::string& Root, const std::string& Folder, void (*Game)()) {
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() == 0) {
        if (nobody == nullptr) return 77;
        for (const auto& entry : fs::recursive_directory_iterator(Folder)) {
            if (lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return 77;
        }
        if (chown(Folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return 77;
        if (chmod(Root.c_str(), 0755) != 0) return 77;
    }
    if (chmod(Folder.c_str(), 0555) != 0) return 77;
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                               setuid(nobody->pw_uid) != 0)) {
            _exit(77);
        }
        // Reachable, and truly not writable (no capability that overrides the mode).
        if (access(Folder.c_str(), R_OK | X_OK) != 0 || access(Folder.c_str(), W_OK) == 0) {
            _exit(77);
        }
        Game();
        _exit(0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    chmod(Folder.c_str(), 0755);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The game's start-up, a new result and the quit; exit status 1 when the start-up did
// not show the old table.
void GameInChild() {
    records::LoadHighScores();
    records::LoadOptions();
    if (!records::HighScoresValid() || HighScores[1].Name != "OLDTIMER") _exit(1);
    HighScores[11] = {"NEWCOMER", 5000};
    records::SortHighScores();
    records::SaveOptionsAndHighScores();
}

TEST_F(StrayPairEntry, AReadOnlyFolderKeepsTheOldPairAndWhatStandsInIt) {
    for (const std::string stray : {"", "hs.new", "options.new"}) {
        SCOPED_TRACE(stray.empty() ? "nothing else" : stray + " is a folder");
        PutOldPair();
        if (!stray.empty()) MakeStrayFolder(stray, false, "1");
        const auto before = Tree(Folder);
        records::ResetRecordsGlobals();
        records::SaveFolder = Folder;
        const int status = InReadOnlyFolder(Root, Folder, GameInChild);
        if (status == 77) {
            GTEST_SKIP() << "cannot make Data/Save read-only for its player";
        }
        EXPECT_EQ(status, 0) << "the start-up did not show the old table";
        EXPECT_EQ(Tree(Folder), before);
        StartUp();
        EXPECT_EQ(HighScores[1].Name, "OLDTIMER");
    }
}

} // namespace

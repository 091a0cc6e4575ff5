// A Data/Save holding an old pair whose table is not the default one, and what a
// start-up, a new result and a quit make of what else stands there.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "records/game_options.h"
#include "records/high_scores.h"
#include "records/save_files.h"
#include "records_files_fixture.h"

// Every entry below a folder with its bytes ("/" for a folder, "-> target" for a link).
using TTree = std::map<std::string, std::string>;
inline TTree Tree(const std::string& Path) {
    TTree tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Path)) {
        const std::string name = std::filesystem::relative(entry.path(), Path).string();
        if (entry.is_symlink()) {
            tree[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            tree[name] = "/";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            tree[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return tree;
}

// An old pair on the disk whose table is not the default one, so that a reset shows.
class StrayPairEntry : public RecordsFiles {
protected:
    void SetUp() override {
        RecordsFiles::SetUp();
        OldPair = SavedPair(false);
        NewPair = SavedPair(true);
        PutOldPair();
    }

    // The pair the game writes for the old table, or for it with the new result added.
    std::pair<std::string, std::string> SavedPair(bool withNewResult) {
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directory(Folder);
        OldTableInMemory();
        if (withNewResult) AddNewResult();
        records::SaveOptionsAndHighScores();
        return {ReadFile("hs"), ReadFile("options")};
    }

    void OldTableInMemory() {
        records::ResetRecordsGlobals();
        records::SaveFolder = Folder;
        records::ResetHighScores();
        records::HighScores[1] = {"OLDTIMER", 3000};
        records::GameOptions = {false, true, true, "MINE"};
    }

    // As the name entry does it.
    static void AddNewResult() {
        records::HighScores[11] = {"NEWCOMER", 5000};
        records::SortHighScores();
    }

    void PutOldPair() {
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directory(Folder);
        WriteFile("hs", OldPair.first);
        WriteFile("options", OldPair.second);
    }

    // The game's start-up: what the high-score screen then shows. A step hook stays.
    void StartUp() {
        const records::TSaveStepHook hook = records::SaveStepHook;
        records::ResetRecordsGlobals();
        records::SaveFolder = Folder;
        records::SaveStepHook = hook;
        records::LoadHighScores();
        records::LoadOptions();
        if (!records::HighScoresValid()) records::ResetHighScores();
    }

    std::pair<std::string, std::string> Pair() const {
        return {ReadFile("hs"), ReadFile("options")};
    }

    // A start-up, a game with a new result and the quit.
    void PlayOneGame() {
        StartUp();
        ASSERT_EQ(records::HighScores[1].Name, "OLDTIMER") << "the old table was reset at start-up";
        EXPECT_EQ(records::GameOptions.AddText, "MINE");
        AddNewResult();
        records::SaveOptionsAndHighScores();
    }

    void ExpectNewResultAtNextStartUp() {
        EXPECT_EQ(Pair(), NewPair);
        StartUp();
        EXPECT_EQ(records::HighScores[1].Name, "NEWCOMER");
        EXPECT_EQ(records::HighScores[1].Score, 5000);
        EXPECT_EQ(records::HighScores[2].Name, "OLDTIMER");
        EXPECT_EQ(records::GameOptions.AddText, "MINE");
    }

    // Makes a folder at Name, with a file and a folder in it unless it is to be empty.
    void MakeStrayFolder(const std::string& Name, bool empty, const std::string& mark) {
        std::filesystem::create_directory(Folder + "/" + Name);
        if (empty) return;
        std::filesystem::create_directory(Folder + "/" + Name + "/inner");
        WriteFile(Name + "/inner/keep", "the player's own " + mark);
    }

    // The folders beside hs and options, each with what it holds.
    std::vector<TTree> FoldersAside(const std::string& Name) {
        std::vector<TTree> folders;
        for (const std::string& entry : FilesInFolder()) {
            if (entry == "hs" || entry == "options") continue;
            EXPECT_EQ(entry.rfind(Name, 0), 0u) << entry << " is not named after " << Name;
            const bool folder = std::filesystem::is_directory(
                std::filesystem::symlink_status(Folder + "/" + entry));
            EXPECT_TRUE(folder) << entry;
            folders.push_back(folder ? Tree(Folder + "/" + entry) : TTree{{entry, "not a folder"}});
        }
        return folders;
    }

    std::pair<std::string, std::string> OldPair, NewPair;
};

inline const std::vector<std::string> PairNames = {"hs.new", "options.new"};

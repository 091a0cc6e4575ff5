#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "records/records_globals.h"
#include "records/save_files.h"

// A fresh folder under /tmp with Data/Save in it; the records globals point
// their save folder there and are reset before and after each test.
class RecordsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        records::ResetRecordsGlobals();
        char pattern[] = "/tmp/pyrewick-records-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Root = pattern;
        Folder = Root + "/Data/Save";
        ASSERT_EQ(mkdir((Root + "/Data").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(Folder.c_str(), 0755), 0);
        records::SaveFolder = Folder;
    }

    void TearDown() override {
        records::ResetRecordsGlobals();
        std::filesystem::remove_all(Root);
    }

    void WriteFile(const std::string& Name, const std::string& Content) const {
        std::ofstream out(Folder + "/" + Name, std::ios::binary);
        out << Content;
    }

    std::string ReadFile(const std::string& Name) const {
        std::ifstream in(Folder + "/" + Name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::set<std::string> FilesInFolder() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::string Root;
    std::string Folder;
};

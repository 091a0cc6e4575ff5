/*
 * Shared fixture for tests that save and load real files: it gives each test its own folder,
 * points the global SaveFolder at it, and offers helpers to write, read and list files there.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "records/records_globals.h"
#include "records/save_files.h"
#include "support/scratch_folder.h"

// A scratch folder with Data/Save in it; the records globals point their save folder
// there and are reset before and after each test.
class RecordsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        records::ResetRecordsGlobals();
        Scratch = std::make_unique<testsupport::TScratchFolder>();
        Root = Scratch->Path();
        Folder = Scratch->File("Data/Save");
        Scratch->MakeFolder("Data/Save");
        // Set after the globals are reset; a test that resets them again also sets this again.
        records::SaveFolder = Folder;
    }

    void TearDown() override {
        records::ResetRecordsGlobals();
        Scratch.reset();
    }

    void WriteFile(const std::string& Name, const std::string& Content) const {
        // Binary mode keeps line endings exactly as given, so tests can compare CR LF and LF byte
        // for byte.
        std::ofstream out(Folder + "/" + Name, std::ios::binary);
        out << Content;
    }

    std::string ReadFile(const std::string& Name) const {
        // A missing file reads as an empty string, just like an empty one; FilesInFolder tells
        // them apart.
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

    std::unique_ptr<testsupport::TScratchFolder> Scratch;
    std::string Root;
    std::string Folder;
};

/*
 * Makes a folder with a unique name, optionally moves the process into it, and undoes both on
 * destruction. The file helpers work on paths below that folder.
 */
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

TScratchFolder::TScratchFolder(TPlace place) {
    std::string pattern = ::testing::TempDir() + "pyrewick-test-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a null.
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a scratch folder");
    path_ = name.data();
    if (place == Entered) {
        // Saved before the move; an empty oldCwd_ tells the destructor that the folder was never
        // entered.
        oldCwd_ = fs::current_path().string();
        fs::current_path(path_);
    }
}

TScratchFolder::~TScratchFolder() {
    // Failing to go back or to remove harms no later test: each makes and enters its own.
    std::error_code ignored;
    if (!oldCwd_.empty()) fs::current_path(oldCwd_, ignored);
    fs::remove_all(path_, ignored);
}

std::string TScratchFolder::Read(const std::string& relative) const {
    std::ifstream in(File(relative), std::ios::binary);
    // A file that did not open yields no characters, hence the empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TScratchFolder::Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream out(File(relative), std::ios::binary);
    out << bytes;
}

bool TScratchFolder::Exists(const std::string& relative) const {
    return fs::exists(File(relative));
}

void TScratchFolder::MakeFolder(const std::string& relative) const {
    fs::create_directories(File(relative));
}

} // namespace testsupport

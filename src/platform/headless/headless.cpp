// The in-memory machine of the tests.
#include "platform/headless/headless.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

#include "platform/errors.h"
#include "platform/regular_file.h"

namespace platform::headless {

// A refusal is used up by one call, leaves the display closed even if it was open before, and is
// not counted in Opens.
void TDisplay::Open(bool fullScreen) {
    if (FailNextOpen) {
        FailNextOpen = false;
        open_ = false;
        throw EError("The display mode cannot be set");
    }
    open_ = true;
    fullScreen_ = fullScreen;
    ++Opens;
}

// The count of loaded waves doubles as the next id, so ids run 0, 1, 2.
int TAudio::LoadWave(const std::vector<uint8_t>&) { return Loaded++; }

// Ids form a set, so a sound played twice is ended by one Stop, though both plays are logged.
void TAudio::Play(int id, bool) {
    playing_.insert(id);
    Log.push_back("play " + std::to_string(id));
}

void TAudio::Stop(int id) {
    playing_.erase(id);
    Log.push_back("stop " + std::to_string(id));
}

int32_t TMusic::SongLoadFromFile(const std::string& fileName) {
    Log.push_back("load " + fileName);
    if (!IsReadableRegularFile(fileName)) return 0; // as the real device: never a FIFO or a folder
    std::ifstream in(fileName, std::ios::binary);
    char head[17] = {};
    // The signature is exactly 17 bytes; a shorter file fails the read and gives 0, without using
    // up a handle.
    if (!in.read(head, 17) || std::memcmp(head, "Extended Module: ", 17) != 0) return 0;
    const int32_t h = next_++;
    Loaded[h] = fileName;
    return h;
}

// An unknown handle is logged but leaves the current song playing.
void TMusic::SongPlay(int32_t handle) {
    Log.push_back("play " + std::to_string(handle));
    if (Loaded.count(handle)) Playing = handle;
}

void TMusic::SongFree(int32_t handle) {
    Log.push_back("free " + std::to_string(handle));
    Loaded.erase(handle);
    if (Playing == handle) Playing = 0;
}

bool TSystem::FileExists(const std::string& path) const {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void TSystem::Halt(int exitCode) {
    // Both fields are set before the throw, so they can be read once THalted is caught.
    Halted = true;
    ExitCode = exitCode;
    throw THalted{exitCode};
}

} // namespace platform::headless

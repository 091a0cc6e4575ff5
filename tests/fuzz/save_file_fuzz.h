#pragma once
// The save files are read from disk, so each input is written to a scratch folder first.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "records/records_globals.h"
#include "records/save_files.h"

namespace fuzzsupport {

inline void RemoveScratchFolder();

// Made once and never destroyed, so that it is still there when the exit handler that
// removes the folder runs.
inline const std::string& ScratchFolder() {
    static const std::string* folder = [] {
        // In memory where there is such a folder: every save syncs its file to the disk.
        char shm[] = "/dev/shm/pyrewick-fuzz-XXXXXX";
        char tmp[] = "/tmp/pyrewick-fuzz-XXXXXX";
        const char* made = mkdtemp(shm) != nullptr ? shm : mkdtemp(tmp);
        if (made == nullptr) std::abort();
        auto* path = new std::string(made);
        std::atexit(RemoveScratchFolder);
        return path;
    }();
    return *folder;
}

inline void RemoveScratchFolder() {
    for (const char* name :
         {"/hs", "/options", "/hs.tmp", "/options.tmp", "/hs.new", "/options.new"}) {
        std::remove((ScratchFolder() + name).c_str());
    }
    rmdir(ScratchFolder().c_str());
}

// Fresh records pointing at the scratch folder, with the input stored as Name there.
inline void PutSaveFile(const char* Name, const uint8_t* data, size_t size) {
    records::ResetRecordsGlobals();
    records::SaveFolder = ScratchFolder();
    const std::string path = ScratchFolder() + "/" + Name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
}

} // namespace fuzzsupport

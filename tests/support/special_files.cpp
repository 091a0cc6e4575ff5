/*
 * Puts things other than regular files where a program expects one, and guards tests against
 * hanging on a FIFO. The guard's thread and its owner share two flags under one mutex; the
 * destructor sets one and wakes the thread to end it.
 */
#include "support/special_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace testsupport {

const char* SpecialFileName(TSpecialFile kind) {
    // Indexed by the enum's value, so the order must match TSpecialFile.
    static const char* const Names[] = {"a FIFO", "a link to /dev/zero", "a folder"};
    return Names[static_cast<int>(kind)];
}

void MakeSpecialFile(TSpecialFile kind, const std::string& path) {
    // Removes a link itself, not its target; a missing path is no error.
    std::filesystem::remove_all(path);
    bool made = false;
    switch (kind) {
    case TSpecialFile::Fifo: made = mkfifo(path.c_str(), 0644) == 0; break;
    case TSpecialFile::LinkToDevZero: made = symlink("/dev/zero", path.c_str()) == 0; break;
    case TSpecialFile::Folder: made = mkdir(path.c_str(), 0755) == 0; break;
    }
    if (!made)
        throw std::runtime_error("cannot make " + std::string(SpecialFileName(kind)) + " at " +
                                 path);
}

TFifoRelease::TFifoRelease(std::string path) : path_(std::move(path)) {
    watcher_ = std::thread([this] {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            if (done_.wait_for(lock, std::chrono::seconds(5)) == std::cv_status::timeout &&
                !stopping_) {
                // Read and write at once: frees an open waiting for either side.
                const int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK);
                // A folder cannot be opened for writing, so there the flag stays false.
                if (fd >= 0) {
                    released_ = true;
                    ::close(fd);
                }
            }
        }
    });
}

TFifoRelease::~TFifoRelease() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so the watcher cannot miss it between its check and its wait.
        stopping_ = true;
    }
    done_.notify_all();
    watcher_.join();
}

bool TFifoRelease::HadToRelease() {
    std::lock_guard<std::mutex> lock(mutex_);
    return released_;
}

} // namespace testsupport

#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// What a hostile or unlucky machine may leave where the game expects one of its files.
enum class TSpecialFile { Fifo, LinkToDevZero, Folder };
const char* SpecialFileName(TSpecialFile kind);

// Puts a special file of that kind at Path, in place of whatever was there.
void MakeSpecialFile(TSpecialFile kind, const std::string& path);

// Keeps a test bounded while something may open a FIFO and wait on it: should it still be
// waiting after a few seconds, the guard opens the FIFO's other end, which lets the waiting
// open go on, and notes that it had to.
class TFifoRelease {
public:
    explicit TFifoRelease(std::string path);
    ~TFifoRelease();
    bool HadToRelease();

private:
    std::string path_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool stopping_ = false;
    bool released_ = false;
    std::thread watcher_;
};

} // namespace testsupport

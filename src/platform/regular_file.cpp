// Reading regular files only: opened without blocking, checked, never read past a limit.
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

// O_NONBLOCK makes open return at once for a FIFO without a writer; for a regular file it
// changes nothing.
int OpenForReading(const std::string& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool IsRegular(int fd, struct stat& st) { return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode); }

} // namespace

TFileRead ReadRegularFile(const std::string& path, std::size_t limit, std::vector<uint8_t>& bytes) {
    bytes.clear();
    const int fd = OpenForReading(path);
    if (fd < 0) return TFileRead::CannotOpen;
    struct stat st;
    TFileRead result = TFileRead::Ok;
    if (!IsRegular(fd, st)) {
        result = TFileRead::NotRegular;
    } else if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > limit) {
        result = TFileRead::TooLarge;
    } else {
        // The size is only a hint: the file may change while it is read. Reading one byte
        // more than the limit tells a file that has grown past it.
        bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t got = 0;
        while (result == TFileRead::Ok) {
            if (got == bytes.size()) {
                if (got > limit) {
                    result = TFileRead::TooLarge;
                    break;
                }
                bytes.resize(std::min(limit + 1, got * 2 + 4096));
            }
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) result = TFileRead::CannotRead;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (result == TFileRead::Ok && got > limit) result = TFileRead::TooLarge;
        bytes.resize(got);
    }
    ::close(fd);
    if (result != TFileRead::Ok) bytes.clear();
    return result;
}

const char* FileReadProblem(TFileRead result) {
    // In the order of TFileRead.
    static const char* const Problems[] = {"read", "cannot be opened", "is not a regular file",
                                           "is too large", "cannot be read"};
    return Problems[static_cast<int>(result)];
}

bool IsReadableRegularFile(const std::string& path) {
    const int fd = OpenForReading(path);
    if (fd < 0) return false;
    struct stat st;
    const bool regular = IsRegular(fd, st);
    ::close(fd);
    return regular;
}

} // namespace platform

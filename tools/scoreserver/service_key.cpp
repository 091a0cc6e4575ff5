// The key file: read whole and checked, or written once through a private temporary file.
#include "scoreserver/service_key.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace scoreserver {

namespace {

[[noreturn]] void Refuse(const std::string& file, const std::string& why) {
    throw std::runtime_error("the key file " + file + " " + why);
}

std::string Errno() { return std::strerror(errno); }

class TDescriptor {
public:
    explicit TDescriptor(int fd) : fd_(fd) {}
    ~TDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// False when there is no file by that name; the key when there is one that holds a key.
bool ReadKey(const std::string& file, TServiceKey& key) {
    // Not blocking: a FIFO left in its place must not hold the start-up.
    TDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return false;
        Refuse(file, "cannot be read: " + Errno());
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) Refuse(file, "cannot be read: " + Errno());
    if (!S_ISREG(st.st_mode)) Refuse(file, "is not a regular file");
    if (st.st_size != static_cast<off_t>(key.size())) {
        Refuse(file, "is not a key of this service (" + std::to_string(st.st_size) +
                         " bytes, not " + std::to_string(key.size()) + ")");
    }
    size_t got = 0;
    while (got < key.size()) {
        const ssize_t n = ::read(fd.Get(), key.data() + got, key.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Refuse(file, "cannot be read: " + Errno());
        if (n == 0) Refuse(file, "ended early");
        got += static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

// Writes a new key into a temporary file and links it to its name, which never replaces a
// key that another start made meanwhile and never leaves a half-written key under the name.
void MakeKey(const std::string& file) {
    TServiceKey key;
    RandomBytes(key.data(), key.size());
    std::string temporary = file + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    TDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.Get() < 0) Refuse(file, "cannot be made: " + Errno());
    temporary = name.data();
    struct TRemove {
        const std::string& path;
        ~TRemove() { ::unlink(path.c_str()); }
    } remove{temporary};
    if (::fchmod(fd.Get(), 0600) != 0) Refuse(file, "cannot be made: " + Errno());
    size_t put = 0;
    while (put < key.size()) {
        const ssize_t n = ::write(fd.Get(), key.data() + put, key.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Refuse(file, "cannot be written: " + Errno());
        put += static_cast<size_t>(n);
    }
    if (::fsync(fd.Get()) != 0) Refuse(file, "cannot be written: " + Errno());
    if (::link(temporary.c_str(), file.c_str()) != 0 && errno != EEXIST) {
        Refuse(file, "cannot be made: " + Errno());
    }
    TDescriptor folder(::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0 || ::fsync(folder.Get()) != 0) {
        Refuse(file, "cannot be made lasting: " + Errno());
    }
}

} // namespace

TServiceKey LoadOrMakeKey(const std::string& file) {
    TServiceKey key;
    if (ReadKey(file, key)) return key;
    MakeKey(file);
    if (!ReadKey(file, key)) Refuse(file, "vanished as it was made");
    return key;
}

} // namespace scoreserver

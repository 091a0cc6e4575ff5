// A child process with its own network namespace, loopback up, and an /etc of a test's files.
#include "support/own_network.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

namespace {

// Runs a test body in a forked child that has its own mounts and network. Isolate leaves the
// shared namespaces before it changes anything, so the machine's own /etc and interfaces stay
// untouched. The outcome comes back only as an exit status: 0 for a pass, 1 for a failure and this
// code when isolation did not work.
constexpr int UnavailableCode = 77;

bool WriteFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // A short write counts as a failure, and the file is closed either way.
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && ok;
}

bool LoopbackUp() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    // Adds to the flags just read, because setting them replaces the whole set.
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    ok = ok && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return ok;
}

bool Isolate(const std::map<std::string, std::string>& etcFiles) {
    if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) return false;
    // Without this, mounts shared with the parent namespace would carry the new /etc back to the
    // machine. It must come before the tmpfs mount.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (::mount("tmpfs", "/etc", "tmpfs", 0, "size=1m") != 0) return false;
    for (const auto& file : etcFiles) {
        if (!WriteFile("/etc/" + file.first, file.second)) return false;
    }
    return LoopbackUp();
}

} // namespace

TIsolated RunInOwnNetwork(const std::map<std::string, std::string>& etcFiles,
                          const std::function<bool()>& body, unsigned limitSeconds) {
    const pid_t child = ::fork();
    if (child < 0) return TIsolated::Unavailable;
    // The child leaves by _exit, so it neither runs the parent's exit handlers nor flushes its
    // copied output buffers.
    if (child == 0) {
        ::alarm(limitSeconds);
        if (!Isolate(etcFiles)) ::_exit(UnavailableCode);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return TIsolated::Failed;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == UnavailableCode) return TIsolated::Unavailable;
    // A child killed by the alarm has not exited normally, so it counts as Failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? TIsolated::Passed : TIsolated::Failed;
}

} // namespace testsupport

// The scripted test servers' listening socket, their bounded reads and their stop signal.
#include "support/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

int ListenOnFreePort(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free one; getsockname below then reads back which it was.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    port = ntohs(a.sin_port);
    return fd;
}

} // namespace

uint16_t ClosedPort() {
    uint16_t port = 0;
    ::close(ListenOnFreePort(port));
    return port;
}

TLoopbackListener::TLoopbackListener() {
    listen_ = ListenOnFreePort(port_);
    if (::pipe(stopPipe_) != 0) {
        ::close(listen_);
        // The destructor does not run when a constructor throws, so the socket is closed by hand
        // first.
        throw std::runtime_error("pipe");
    }
}

TLoopbackListener::~TLoopbackListener() {
    // Joins the thread before the descriptors it polls are closed. A second Stop finds nothing
    // left to join.
    Stop();
    ::close(listen_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

bool TLoopbackListener::Wait(int fd, short events, int timeoutMs) const {
    pollfd p[2] = {{fd, events, 0}, {stopPipe_[0], POLLIN, 0}};
    const int ready = ::poll(p, 2, timeoutMs);
    // A stop wins even if fd is ready too. Hang-ups and errors count as ready, so the caller's
    // next call on fd reports them.
    return ready > 0 && !(p[1].revents & POLLIN) &&
           (p[0].revents & (events | POLLHUP | POLLERR)) != 0;
}

size_t TLoopbackListener::ReadHead(int fd, std::string& pending, int timeoutMs) const {
    size_t end;
    // Looks in pending before reading, since an earlier read may already have brought the next
    // request.
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
        if (!Wait(fd, POLLIN, timeoutMs)) return 0;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return 0;
        pending.append(buf, static_cast<size_t>(n));
    }
    return end + 4;
}

void TLoopbackListener::HoldUntilClosed(int fd, int timeoutMs) const {
    while (Wait(fd, POLLIN, timeoutMs)) {
        char buf[4096];
        if (::recv(fd, buf, sizeof buf, 0) <= 0) return;
    }
}

bool TLoopbackListener::Pause(int ms) const {
    pollfd p{stopPipe_[0], POLLIN, 0};
    // Zero means the time ran out with no stop byte.
    return ::poll(&p, 1, ms) == 0;
}

void TLoopbackListener::AcceptEach(std::function<void(int fd)> serve, int waitMs) {
    thread_ = std::thread([this, serve = std::move(serve), waitMs] {
        // Also ends, and the thread with it, when no client comes within waitMs.
        while (Wait(listen_, POLLIN, waitMs)) {
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            serve(fd);
            ::close(fd);
        }
    });
}

void TLoopbackListener::Stop() {
    const char stop = 's';
    (void)!::write(stopPipe_[1], &stop, 1);
    if (thread_.joinable()) thread_.join();
}

} // namespace testsupport

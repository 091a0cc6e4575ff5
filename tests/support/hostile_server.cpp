// The endless test server: a head, then a unit again and again, every wait bounded.
#include "support/hostile_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testsupport {

namespace {

// No wait of the server is longer than this, so a test that goes wrong still ends.
constexpr int LongestWaitMs = 10000;

} // namespace

THostileServer::THostileServer(THostileScript script) : script_(std::move(script)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) throw std::runtime_error("socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listen_, 16) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(listen_);
        throw std::runtime_error("bind");
    }
    port_ = ntohs(a.sin_port);
    if (::pipe(stopPipe_) != 0) throw std::runtime_error("pipe");
    thread_ = std::thread([this] { Run(); });
}

THostileServer::~THostileServer() {
    const char stop = 's';
    (void)!::write(stopPipe_[1], &stop, 1);
    thread_.join();
    ::close(listen_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

std::vector<std::string> THostileServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

uint64_t THostileServer::BytesSent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
}

bool THostileServer::Wait(int fd, short events, int timeoutMs) const {
    pollfd p[2] = {{fd, events, 0}, {stopPipe_[0], POLLIN, 0}};
    const int ready = ::poll(p, 2, timeoutMs);
    return ready > 0 && !(p[1].revents & POLLIN) && p[0].revents != 0;
}

void THostileServer::Run() {
    while (Wait(listen_, POLLIN, LongestWaitMs)) {
        const int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0) continue;
        Serve(fd);
        ::close(fd);
    }
}

void THostileServer::Serve(int fd) {
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (!Wait(fd, POLLIN, LongestWaitMs)) return;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, static_cast<size_t>(n));
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
    }
    uint64_t sent = 0;
    // Sends all of bytes; false once the client has gone or the server stops.
    auto sendAll = [&](const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            if (!Wait(fd, POLLOUT, LongestWaitMs)) return false;
            const ssize_t n =
                ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
            sent += static_cast<uint64_t>(n);
            std::lock_guard<std::mutex> lock(mutex_);
            sent_ += static_cast<uint64_t>(n);
        }
        return true;
    };
    if (!sendAll(script_.Head)) return;
    while (!script_.Unit.empty() && sent < MaxBytes) {
        if (script_.PauseMs > 0) {
            pollfd p{stopPipe_[0], POLLIN, 0};
            if (::poll(&p, 1, script_.PauseMs) != 0) return;
        }
        if (!sendAll(script_.Unit)) return;
    }
    // Held open until the client closes it (or gives up) or the server stops.
    while (Wait(fd, POLLIN, LongestWaitMs)) {
        char buf[4096];
        if (::recv(fd, buf, sizeof buf, 0) <= 0) return;
    }
}

} // namespace testsupport

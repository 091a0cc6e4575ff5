// The endless test server: a head, then a unit again and again, every wait bounded.
#include "support/hostile_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

namespace {

// No wait of the server is longer than this, so a test that goes wrong still ends.
constexpr int LongestWaitMs = 10000;

} // namespace

THostileServer::THostileServer(THostileScript script) : script_(std::move(script)) {
    listener_.AcceptEach([this](int fd) { Serve(fd); }, LongestWaitMs);
}

THostileServer::~THostileServer() { listener_.Stop(); }

std::vector<std::string> THostileServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

uint64_t THostileServer::BytesSent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
}

void THostileServer::Serve(int fd) {
    std::string request;
    if (listener_.ReadHead(fd, request, LongestWaitMs) == 0) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
    }
    uint64_t sent = 0;
    // Sends all of bytes; false once the client has gone or the server stops.
    auto sendAll = [&](const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            if (!listener_.Wait(fd, POLLOUT, LongestWaitMs)) return false;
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
        if (script_.PauseMs > 0 && !listener_.Pause(script_.PauseMs)) return;
        if (!sendAll(script_.Unit)) return;
    }
    // Held open until the client closes it (or gives up) or the server stops.
    listener_.HoldUntilClosed(fd, LongestWaitMs);
}

} // namespace testsupport

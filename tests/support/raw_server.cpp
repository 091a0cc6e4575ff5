#include "support/raw_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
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
    a.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

} // namespace

uint16_t ClosedPort() {
    uint16_t port = 0;
    ::close(ListenOnFreePort(port));
    return port;
}

TRawServer::TRawServer(std::vector<TRawReply> replies) : replies_(std::move(replies)) {
    listen_ = ListenOnFreePort(port_);
    if (::pipe(stopPipe_) != 0) throw std::runtime_error("pipe");
    thread_ = std::thread([this] { Run(); });
}

TRawServer::~TRawServer() {
    const char stop = 's';
    (void)!::write(stopPipe_[1], &stop, 1);
    thread_.join();
    ::close(listen_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

std::vector<std::string> TRawServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int TRawServer::Connections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

bool TRawServer::WaitReadable(int fd) const {
    pollfd p[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    const int ready = ::poll(p, 2, 10000);
    return ready > 0 && !(p[1].revents & POLLIN) && (p[0].revents & (POLLIN | POLLHUP | POLLERR));
}

void TRawServer::Run() {
    while (WaitReadable(listen_)) {
        const int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0) continue;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++connections_;
        }
        Serve(fd);
        ::close(fd);
    }
}

void TRawServer::Serve(int fd) {
    std::string pending;
    for (;;) {
        size_t end;
        while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
            if (!WaitReadable(fd)) return;
            char buf[4096];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            pending.append(buf, static_cast<size_t>(n));
        }
        TRawReply reply{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", true, false};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(pending.substr(0, end + 4));
            if (next_ < replies_.size()) reply = replies_[next_++];
        }
        pending.erase(0, end + 4);
        if (reply.Silent) {
            while (WaitReadable(fd)) {
                char buf[256];
                if (::recv(fd, buf, sizeof buf, 0) <= 0) break;
            }
            return;
        }
        if (reply.Close) {
            // Held back and sent with the close, so that the client sees the end of the
            // connection as soon as it has the answer, as with a service that closes at once.
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_CORK, &on, sizeof on);
        }
        ::send(fd, reply.Bytes.data(), reply.Bytes.size(), MSG_NOSIGNAL);
        if (reply.Close) {
            ::shutdown(fd, SHUT_WR);
            return;
        }
    }
}

} // namespace testsupport

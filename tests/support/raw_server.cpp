#include "support/raw_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

std::string OkReply(const std::string& body, const std::string& extraHeaders) {
    return "HTTP/1.1 200 OK\r\n" + extraHeaders + "Content-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

TRawServer::TRawServer(std::vector<TRawReply> replies) : replies_(std::move(replies)) {
    thread_ = std::thread([this] { Run(); });
}

TRawServer::~TRawServer() {
    listener_.Stop();
    thread_.join();
}

std::vector<std::string> TRawServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int TRawServer::Connections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

bool TRawServer::WaitReadable(int fd) const { return listener_.Wait(fd, POLLIN, 10000); }

void TRawServer::Run() {
    while (WaitReadable(listener_.Fd())) {
        const int fd = ::accept(listener_.Fd(), nullptr, nullptr);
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

// The scripted test server: each request read to its empty line, answered from the script.
#include "support/raw_server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

std::string OkReply(const std::string& body, const std::string& extraHeaders) {
    return "HTTP/1.1 200 OK\r\n" + extraHeaders + "Content-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

TRawServer::TRawServer(std::vector<TRawReply> replies) : replies_(std::move(replies)) {
    listener_.AcceptEach([this](int fd) { Serve(fd); }, WaitMs);
}

TRawServer::~TRawServer() { listener_.Stop(); }

std::vector<std::string> TRawServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int TRawServer::Connections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

void TRawServer::Serve(int fd) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++connections_;
    }
    std::string pending;
    for (;;) {
        const size_t head = listener_.ReadHead(fd, pending, WaitMs);
        if (head == 0) return;
        TRawReply reply{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", true, false};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(pending.substr(0, head));
            if (next_ < replies_.size()) reply = replies_[next_++];
        }
        pending.erase(0, head);
        if (reply.Silent) {
            listener_.HoldUntilClosed(fd, WaitMs);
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

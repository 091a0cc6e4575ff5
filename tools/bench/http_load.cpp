// The load driver: non-blocking sockets under one epoll, answers parsed as they arrive.
#include "bench/http_load.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <strings.h>

#include "records/result_code.h"

namespace httpload {

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// The value of a header in a head (without its status line), or "" when absent.
std::string HeaderValue(const std::string& head, const char* name) {
    const size_t nameLength = std::strlen(name);
    size_t at = 0;
    while (at < head.size()) {
        size_t end = head.find("\r\n", at);
        if (end == std::string::npos) end = head.size();
        // The length is tested first, so the colon is looked for inside this line only. Requiring
        // it right after the name keeps a longer name with the same beginning from matching.
        if (end - at > nameLength && head[at + nameLength] == ':' &&
            strncasecmp(head.c_str() + at, name, nameLength) == 0) {
            size_t v = at + nameLength + 1;
            while (v < end && head[v] == ' ') ++v;
            return head.substr(v, end - v);
        }
        at = end + 2;
    }
    return "";
}

} // namespace

// Pieces may be cut anywhere: one may hold half an answer or several. Once the stream is bad it
// stays bad and further data is dropped, but answers finished before that can still be taken.
bool TAnswerReader::Feed(const char* data, size_t size) {
    if (bad_) return false;
    buffer_.append(data, size);
    while (Parse()) {}
    return !bad_;
}

std::vector<TAnswer> TAnswerReader::Take() {
    std::vector<TAnswer> out;
    out.swap(done_);
    return out;
}

// The answer is marked Close because its connection is gone. Clearing the buffer keeps a second
// call from delivering it again.
void TAnswerReader::End() {
    // An answer without a length runs to the close.
    const size_t headEnd = buffer_.find("\r\n\r\n");
    if (bad_ || headEnd == std::string::npos) return;
    TAnswer answer;
    answer.Status = std::atoi(buffer_.c_str() + 9);
    answer.Body = buffer_.substr(headEnd + 4);
    answer.Close = true;
    done_.push_back(answer);
    buffer_.clear();
}

// Takes one whole answer off the front of the buffer. False means that more bytes are needed or,
// with bad_ set, that no more will be read.
bool TAnswerReader::Parse() {
    const size_t headEnd = buffer_.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
        if (buffer_.size() > 65536) bad_ = true;
        return false;
    }
    // "HTTP/1.1 200" has 12 characters, the least a status line needs; the status is read from
    // offset 9.
    if (buffer_.compare(0, 7, "HTTP/1.") != 0 || headEnd < 12) {
        bad_ = true;
        return false;
    }
    const size_t lineEnd = buffer_.find("\r\n");
    // Starts after the status line and keeps the last header's line end. With "HTTP/1.1 200 OK"
    // and "Content-Length: 2", lineEnd is 15 and headEnd 34, so head is the 19 characters from 17.
    const std::string head = buffer_.substr(lineEnd + 2, headEnd - lineEnd);
    if (!HeaderValue(head, "Transfer-Encoding").empty()) {
        bad_ = true; // the service sends lengths; a chunked answer is not what it sends
        return false;
    }
    const std::string length = HeaderValue(head, "Content-Length");
    if (length.empty()) return false; // runs to the close
    const size_t bodyLength = std::strtoul(length.c_str(), nullptr, 10);
    // In that example the answer is whole at 34 + 4 + 2 = 40 bytes. Just these are erased below,
    // so an answer behind it moves to the front for the next call.
    if (buffer_.size() < headEnd + 4 + bodyLength) return false;
    TAnswer answer;
    answer.Status = std::atoi(buffer_.c_str() + 9);
    answer.Body = buffer_.substr(headEnd + 4, bodyLength);
    answer.Close = strcasecmp(HeaderValue(head, "Connection").c_str(), "close") == 0;
    done_.push_back(answer);
    buffer_.erase(0, headEnd + 4 + bodyLength);
    return true;
}

namespace {

// The driver's side of one conversation. Its index in peers is also the conversation's index and
// the number epoll hands back with an event. Fd is -1 when there is no open socket.
struct TPeer {
    TConversation* Conversation = nullptr;
    int Fd = -1;
    bool Connected = false;
    std::string Out;  // bytes still to write
    int Expected = 0; // answers still awaited for what was written
    TClock::time_point Sent;
    TAnswerReader Reader;
};

// A socket bound to `source` (unless empty) and connecting to 127.0.0.1:port; -1 on failure.
int Open(uint16_t port, const std::string& source, int flags) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
    if (fd < 0) return -1;
    if (!source.empty()) {
        // The source port stays 0, so the system picks a free one.
        sockaddr_in from{};
        from.sin_family = AF_INET;
        if (::inet_pton(AF_INET, source.c_str(), &from.sin_addr) != 1 ||
            ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
            ::close(fd);
            return -1;
        }
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A non-blocking connect normally reports EINPROGRESS; that counts as success here, and Run
    // learns the outcome later.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int Connect(uint16_t port, const std::string& source) {
    const int fd = Open(port, source, SOCK_NONBLOCK);
    const int on = 1;
    // Without this, small writes could be held back for an earlier acknowledgement, and the wait
    // would be counted in the answer times.
    if (fd >= 0) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

} // namespace

// Plays all conversations at once on one thread until each is over or the limit is reached. A
// writable socket sends Out, a readable one feeds the reader, and the last awaited answer makes
// the conversation give its next request. Peers point into conversations, so a Next must not
// resize that vector. Failures of single connections go into Error; only a failed epoll throws.
void Run(uint16_t port, std::vector<TConversation>& conversations, double limitSeconds) {
    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll < 0) throw std::runtime_error("epoll_create1");
    const TClock::time_point start = TClock::now();
    std::vector<TPeer> peers(conversations.size());
    size_t open = 0;
    // Lowers the count that keeps the main loop going, so it must run once for a peer counted in
    // open.
    auto finish = [&](TPeer& peer, const std::string& error) {
        peer.Conversation->Error = error;
        peer.Conversation->EndSeconds = SecondsSince(start);
        ::epoll_ctl(epoll, EPOLL_CTL_DEL, peer.Fd, nullptr);
        ::close(peer.Fd);
        peer.Fd = -1;
        --open;
    };
    // Asks the conversation for its next request; false when it is over.
    auto next = [&](TPeer& peer) {
        // A conversation that puts several requests into one string raises this to their number.
        int expected = 1;
        std::string bytes = peer.Conversation->Next(peer.Conversation->Answers, expected);
        if (bytes.empty()) return false;
        peer.Out = std::move(bytes);
        peer.Expected = expected;
        return true;
    };
    // A new connection for a peer whose service closed the last one; false when none is had.
    auto reopen = [&](TPeer& peer, uint64_t index) {
        ::epoll_ctl(epoll, EPOLL_CTL_DEL, peer.Fd, nullptr);
        ::close(peer.Fd);
        peer.Fd = Connect(port, peer.Conversation->SourceAddress);
        // The new socket has to prove its connect again, and a fresh reader keeps old bytes from
        // mixing with its answers.
        peer.Connected = false;
        peer.Reader = TAnswerReader();
        if (peer.Fd < 0) {
            --open;
            peer.Conversation->Error = std::string("connect: ") + std::strerror(errno);
            return false;
        }
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP;
        ev.data.u64 = index;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, peer.Fd, &ev);
        return true;
    };
    for (size_t i = 0; i < conversations.size(); ++i) {
        TPeer& peer = peers[i];
        peer.Conversation = &conversations[i];
        peer.Conversation->Answers.clear();
        peer.Fd = Connect(port, peer.Conversation->SourceAddress);
        if (peer.Fd < 0) {
            peer.Conversation->Error = std::string("connect: ") + std::strerror(errno);
            continue;
        }
        // Counted before the first request is asked for, because finish takes the count back if
        // there is none.
        ++open;
        if (!next(peer)) {
            finish(peer, "");
            continue;
        }
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP;
        ev.data.u64 = i;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, peer.Fd, &ev);
    }
    std::vector<epoll_event> events(256);
    char buffer[65536];
    while (open > 0) {
        const double left = limitSeconds - SecondsSince(start);
        if (left <= 0) break;
        // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning on a zero wait. A failed
        // wait gives -1, which skips the loop below and measures the time again.
        const int n = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()),
                                   static_cast<int>(std::ceil(left * 1000)));
        for (int e = 0; e < n; ++e) {
            TPeer& peer = peers[events[e].data.u64];
            if (peer.Fd < 0) continue;
            if (events[e].events & EPOLLOUT) {
                if (!peer.Connected) {
                    // Writable only means that the connect has ended; SO_ERROR tells whether it
                    // succeeded.
                    int error = 0;
                    socklen_t len = sizeof error;
                    ::getsockopt(peer.Fd, SOL_SOCKET, SO_ERROR, &error, &len);
                    if (error != 0) {
                        finish(peer, std::string("connect: ") + std::strerror(error));
                        continue;
                    }
                    peer.Connected = true;
                }
                // The socket may take only part. The rest stays in Out and EPOLLOUT stays on, so a
                // later event continues. MSG_NOSIGNAL turns a write to a closed connection into an
                // error instead of a signal that ends the process.
                while (!peer.Out.empty()) {
                    const ssize_t w =
                        ::send(peer.Fd, peer.Out.data(), peer.Out.size(), MSG_NOSIGNAL);
                    if (w <= 0) break;
                    peer.Out.erase(0, static_cast<size_t>(w));
                }
                if (peer.Out.empty()) {
                    // Answer times count from the moment the last byte was handed over, for all
                    // requests sent together.
                    peer.Sent = TClock::now();
                    epoll_event ev{};
                    // EPOLLOUT is dropped once nothing is left to write: an idle socket is nearly
                    // always writable and would wake the loop without pause.
                    ev.events = EPOLLIN | EPOLLRDHUP;
                    ev.data.u64 = events[e].data.u64;
                    ::epoll_ctl(epoll, EPOLL_CTL_MOD, peer.Fd, &ev);
                }
            }
            if (!(events[e].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))) continue;
            ssize_t r = 0;
            bool closed = false;
            // Reads until the socket is empty. The loop ends with r above 0 only when the reader
            // refused the data, which is how the bad answer is known further down.
            while ((r = ::recv(peer.Fd, buffer, sizeof buffer, 0)) > 0) {
                if (!peer.Reader.Feed(buffer, static_cast<size_t>(r))) break;
            }
            if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                closed = true;
                peer.Reader.End();
            }
            bool over = false, reopened = false;
            for (TAnswer& answer : peer.Reader.Take()) {
                answer.Seconds = std::chrono::duration<double>(TClock::now() - peer.Sent).count();
                answer.AtSeconds = SecondsSince(start);
                peer.Conversation->Answers.push_back(answer);
                over = over || answer.Close;
                // With three requests sent together, the first two answers bring the count to 2
                // and 1; the third brings it to 0 and asks for the next request.
                if (--peer.Expected > 0) continue;
                if (!next(peer)) {
                    finish(peer, "");
                    break;
                }
                if (over) {
                    if (!peer.Conversation->Reconnect || !reopen(peer, events[e].data.u64)) {
                        finish(peer, "");
                        break;
                    }
                    // Out already holds the next request, which goes out when the new socket is
                    // writable. What r and closed say is about the old socket, so the checks below
                    // are skipped.
                    reopened = true;
                    break;
                }
                epoll_event ev{};
                // Waits for writability again, to send what next put into Out.
                ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP;
                ev.data.u64 = events[e].data.u64;
                ::epoll_ctl(epoll, EPOLL_CTL_MOD, peer.Fd, &ev);
            }
            if (peer.Fd < 0 || reopened) continue;
            if (r > 0) {
                finish(peer, "not an HTTP answer");
            } else if (closed) {
                // A close while answers are still awaited is an error.
                finish(peer, peer.Expected > 0 ? "closed before its answer" : "");
            }
        }
    }
    for (TPeer& peer : peers) {
        if (peer.Fd >= 0) finish(peer, "time limit");
    }
    ::close(epoll);
}

// One request at a time, each after the answer to the one before. The number of answers so far is
// the counter, so a count of 0 ends the conversation without sending.
TConversation Repeat(const std::string& request, int count, const std::string& source) {
    TConversation c;
    c.SourceAddress = source;
    c.Next = [request, count](const std::vector<TAnswer>& answers, int&) {
        return static_cast<int>(answers.size()) < count ? request : std::string();
    };
    return c;
}

std::string GameRequest(const std::string& target, uint16_t port) {
    return "GET " + target +
           " HTTP/1.1\r\nContent-Type: text/html\r\nHost: 127.0.0.1:" + std::to_string(port) +
           "\r\nAccept: text/html, */*\r\nUser-Agent: Mozilla/3.0 (compatible; Indy "
           "Library)\r\n\r\n";
}

// Asks for the version, then sends a result built with a field of that answer's body. It ends
// after the second answer, or after the first if its status is not 200.
TConversation GamePair(uint16_t port, const std::string& name, int32_t score,
                       const std::string& source) {
    TConversation c;
    c.SourceAddress = source;
    c.Next = [port, name, score](const std::vector<TAnswer>& answers, int&) {
        if (answers.empty()) return GameRequest("/cgi/version.pl?version&prg=Pyrewick", port);
        if (answers.size() > 1 || answers[0].Status != 200) return std::string();
        const std::string message =
            records::ResultMessage(name, score, records::VersionAnswerField(answers[0].Body), "");
        return GameRequest("/cgi/version.pl?hs&prg=Pyrewick&inf=" +
                               records::BitsToCode(records::TextToBits(message)),
                           port);
    };
    return c;
}

// A blocking socket, unlike those of Run, so it is connected on return. The caller has to close
// it; -1 means failure.
int ConnectFrom(const std::string& source, uint16_t port) { return Open(port, source, 0); }

// Picks a value that occurs and does not interpolate. For four values, p = 50 gives rank 2, the
// second smallest; p = 0 gives the smallest, and an empty list gives 0.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t rank =
        static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

} // namespace httpload

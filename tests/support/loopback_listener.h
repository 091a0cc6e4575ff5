// The listening end that the scripted test servers share: a socket on 127.0.0.1 and a free
// port, the bounded reads they serve with, and a stop signal that ends every wait at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

class TLoopbackListener {
public:
    TLoopbackListener();
    ~TLoopbackListener();
    TLoopbackListener(const TLoopbackListener&) = delete;
    TLoopbackListener& operator=(const TLoopbackListener&) = delete;

    uint16_t Port() const { return port_; }
    // Waits up to timeoutMs for one of the events (or a hang-up or error) on fd; false once
    // stopping or when the time is up.
    bool Wait(int fd, short events, int timeoutMs) const;
    // Reads from fd onto pending until it holds a request's head (up to its empty line) and
    // gives that head's length; 0 once the client has gone, a wait was over or stopping.
    size_t ReadHead(int fd, std::string& pending, int timeoutMs) const;
    // Reads and drops what comes on fd until the client closes, a wait is over or stopping.
    void HoldUntilClosed(int fd, int timeoutMs) const;
    // Waits ms milliseconds; false when stopped before that.
    bool Pause(int ms) const;
    // Accepts one connection after another on a thread of its own and hands each to serve,
    // closing it when serve returns; waits up to waitMs for the next client.
    void AcceptEach(std::function<void(int fd)> serve, int waitMs);
    // Ends the waits, now and from now on, and joins the accepting thread; called before the
    // server's own members go.
    void Stop();

private:
    int listen_ = -1;
    int stopPipe_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::thread thread_;
};

// A port on 127.0.0.1 on which nothing listens (taken and let go again).
uint16_t ClosedPort();

} // namespace testsupport

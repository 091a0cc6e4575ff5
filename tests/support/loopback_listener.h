// The listening end that the scripted test servers share: a socket on 127.0.0.1 and a free
// port, the bounded reads they serve with, and a stop signal that ends every wait at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace testsupport {

class TLoopbackListener {
public:
    TLoopbackListener();
    ~TLoopbackListener();
    TLoopbackListener(const TLoopbackListener&) = delete;
    TLoopbackListener& operator=(const TLoopbackListener&) = delete;

    int Fd() const { return listen_; }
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
    // Ends the waits, now and from now on; called before the server's thread is joined.
    void Stop();

private:
    int listen_ = -1;
    int stopPipe_[2] = {-1, -1};
    uint16_t port_ = 0;
};

// A port on 127.0.0.1 on which nothing listens (taken and let go again).
uint16_t ClosedPort();

} // namespace testsupport

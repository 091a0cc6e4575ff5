// The deadline for each connection's next request head, and the cut of those that miss it.
#pragma once
#include <chrono>
#include <mutex>
#include <unordered_map>

namespace scoreserver {

// An event-driven server reads heads a byte at a time as they come, so a peer that sends a line
// now and then would hold its connection for ever; this clock counts the whole head instead.
// The server reports each connection's start, head and answer; Sweep shuts down the sockets
// whose head is late, and the server then closes them as it would any connection the peer ended.
class TConnectionClock {
public:
    using TClock = std::chrono::steady_clock;

    explicit TConnectionClock(std::chrono::milliseconds headLimit) : headLimit_(headLimit) {}

    // A connection began, or answered a request: the next head is due within the limit.
    void Waiting(int fd);
    // Its head has come.
    void HeadRead(int fd);
    // It is closed (its descriptor not yet let go of): forget it.
    void Closed(int fd);
    // Shuts down every connection whose head is overdue at `now`; how many.
    int Sweep(TClock::time_point now);
    size_t Count();

private:
    std::chrono::milliseconds headLimit_;
    std::mutex mutex_;
    std::unordered_map<int, TClock::time_point> due_; // max(): no head awaited
};

} // namespace scoreserver

// A test server on 127.0.0.1 that answers with a head and then one unit repeated without end.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "support/loopback_listener.h"

namespace testsupport {

// What THostileServer sends on every connection once it has read a request's head.
struct THostileScript {
    std::string Head; // sent first, as it stands
    std::string Unit; // then sent again and again; empty: nothing after the head
    int PauseMs = 0;  // between two units
};

// Serves one connection after another: reads the request up to its empty line, records it and
// sends the script until the client goes away. It never sends more than MaxBytes on one
// connection (it then holds it silently), and every wait is bounded, so a client that keeps
// reading still ends, and the server stops when destroyed.
class THostileServer {
public:
    static constexpr uint64_t MaxBytes = 256u << 20;

    explicit THostileServer(THostileScript script);
    ~THostileServer();
    uint16_t Port() const { return listener_.Port(); }
    std::vector<std::string> Requests() const;
    uint64_t BytesSent() const;

private:
    void Serve(int fd);

    THostileScript script_;
    TLoopbackListener listener_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    uint64_t sent_ = 0;
};

} // namespace testsupport

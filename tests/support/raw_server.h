// A bare test server on 127.0.0.1 that plays scripted answers to the web client.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "support/loopback_listener.h"

namespace testsupport {

// One scripted answer of TRawServer.
struct TRawReply {
    std::string Bytes;   // sent as they stand
    bool Close = true;   // close the connection after sending
    bool Silent = false; // send nothing and hold the connection until the server stops
};

// The bytes of a 200 answer with body and its length; extraHeaders (whole lines) come first.
std::string OkReply(const std::string& body, const std::string& extraHeaders = "");

// A bare TCP server on 127.0.0.1 and a free port: it reads each request up to its empty line,
// records the bytes and answers with the next scripted reply. Requests beyond the script get a
// 404 and a close. Every wait is bounded, and the server stops when destroyed.
class TRawServer {
public:
    explicit TRawServer(std::vector<TRawReply> replies);
    ~TRawServer();
    uint16_t Port() const { return listener_.Port(); }
    std::vector<std::string> Requests() const;
    int Connections() const;

private:
    void Serve(int fd);
    static constexpr int WaitMs = 10000; // the longest wait for the client

    std::vector<TRawReply> replies_;
    size_t next_ = 0;
    TLoopbackListener listener_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    int connections_ = 0;
};

} // namespace testsupport

/*
 * Serves the score server from a background thread of the test process. The constructor binds port
 * 0 on the caller's thread, so the real port is known before Run starts. If binding fails, no
 * thread exists and the destructor has nothing to stop.
 */
#pragma once
#include <string>
#include <thread>

#include "scoreserver/score_server.h"

namespace testsupport {

// The web service, in this process, on 127.0.0.1 and a free port, until destroyed.
class TRunningService {
public:
    explicit TRunningService(const std::string& databaseFile,
                             scoreserver::TServiceLimits limits = {})
        : server_(databaseFile, limits) {
        port_ = server_.Bind("127.0.0.1", 0);
        if (port_ > 0) thread_ = std::thread([this] { server_.Run(); });
    }
    ~TRunningService() {
        if (thread_.joinable()) {
            // Stop makes Run return; without it the join would wait forever.
            server_.Stop();
            thread_.join();
        }
    }
    int Port() const { return port_; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    size_t OpenConnections() { return server_.OpenConnections(); }
    scoreserver::TScoreStore& Store() { return server_.Store(); }

private:
    scoreserver::TScoreServer server_;
    int port_ = -1;
    std::thread thread_;
};

} // namespace testsupport

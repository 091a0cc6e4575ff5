// The web service's HTTP side: requests to answers, on an event-driven server.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "scoreserver/score_store.h"

namespace scoreserver {

// The longest request target taken; the game's longest submission is far below it.
constexpr size_t MaxTargetLength = 4096;

// What one peer may hold of the service. A game needs one connection for a second or less.
struct TServiceLimits {
    // From a connection's start, or from its last answer, to the end of the next request's head.
    int HeadSeconds = 5;
    // Connections in all; 0: as many as the descriptor limit leaves room for.
    unsigned Connections = 0;
    // Connections from one address at a time.
    unsigned PerAddress = 32;
    // Threads that serve connections; 0: one per processor.
    unsigned Threads = 0;
};

// Raises the soft limit on open descriptors to the hard one: every connection takes one.
void RaiseDescriptorLimit();

class TConnectionClock;

// The web service: the version answer with a one-time token, the result intake, the world
// high-score page and the home page; 404 for anything else.
class TScoreServer {
public:
    explicit TScoreServer(const std::string& databaseFile, TServiceLimits limits = {});
    ~TScoreServer();

    // Binds to the address and port (0: any free one), alone: a port that another socket holds
    // is refused. The port bound, or -1 with the reason in BindError.
    int Bind(const std::string& address, int port);
    const std::string& BindError() const { return bindError_; }
    // Serves until Stop; false when it could not.
    bool Run();
    // Ends Run from any thread, also before Run has begun.
    void Stop();

    TScoreStore& Store() { return store_; }
    // Connections taken in and not yet closed.
    size_t OpenConnections();

private:
    TScoreStore store_;
    TServiceLimits limits_;
    int listenSocket_ = -1;
    std::string bindError_;
    std::unique_ptr<TConnectionClock> clock_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
};

} // namespace scoreserver

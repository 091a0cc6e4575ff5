#pragma once
#include <memory>
#include <string>

#include "scoreserver/score_store.h"

namespace httplib {
class Server;
}

namespace scoreserver {

// The longest request target taken; the game's longest submission is far below it.
constexpr size_t MaxTargetLength = 4096;

// The web service: the version answer with a one-time token, the result intake, the world
// high-score page and the home page; 404 for anything else.
class TScoreServer {
public:
    explicit TScoreServer(const std::string& databaseFile);
    ~TScoreServer();

    // Binds to the address and port (0: any free one); the port bound, or -1.
    int Bind(const std::string& address, int port);
    // Serves until Stop; false when it could not.
    bool Run();
    // Ends Run from any thread; requests under way are answered first.
    void Stop();

    TScoreStore& Store() { return store_; }

private:
    TScoreStore store_;
    std::unique_ptr<httplib::Server> server_;
    int listenSocket_ = -1;
};

} // namespace scoreserver

// The Pyre Wick web service: answers the game's version request and result submissions and
// serves the world high-score page, on libmicrohttpd with its data in SQLite.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <pthread.h>
#include <string>
#include <thread>

#include "scoreserver/score_server.h"

namespace {

// The port of the game's build-time host setting ("host:port", 80 without a port).
int BuiltPort() {
    const std::string host = PYREWICK_WEB_HOST;
    const size_t colon = host.rfind(':');
    if (colon == std::string::npos || host.find(']', colon) != std::string::npos) return 80;
    return std::atoi(host.c_str() + colon + 1);
}

void Usage(FILE* to) {
    std::fprintf(to,
                 "Usage: scoreserver [--address ADDRESS] [--port PORT] [--database FILE]\n"
                 "  --address ADDRESS  address to listen on (default 127.0.0.1)\n"
                 "  --port PORT        port to listen on (default %d, from the game's web host)\n"
                 "  --database FILE    SQLite file of the results (default scoreserver.db)\n"
                 "  --help             this text\n",
                 BuiltPort());
}

bool ParsePort(const char* text, int& port) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 1 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string address = "127.0.0.1", database = "scoreserver.db";
    int port = BuiltPort();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help") {
            Usage(stdout);
            return 0;
        } else if (arg == "--address" && hasValue) {
            address = argv[++i];
        } else if (arg == "--port" && hasValue) {
            if (!ParsePort(argv[++i], port)) {
                std::fprintf(stderr, "scoreserver: not a port: %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--database" && hasValue) {
            database = argv[++i];
        } else {
            std::fprintf(stderr, "scoreserver: unknown or incomplete option: %s\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
    }

    // SIGTERM and SIGINT are taken by one thread of their own, which stops the server; every
    // other thread has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    scoreserver::RaiseDescriptorLimit();

    try {
        scoreserver::TScoreServer server(database);
        const int bound = server.Bind(address, port);
        if (bound < 0) {
            std::fprintf(stderr, "scoreserver: cannot listen on %s:%d: %s\n", address.c_str(), port,
                         server.BindError().c_str());
            return 1;
        }
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.Stop();
        });
        std::printf("scoreserver: listening on http://%s:%d/ (database %s)\n", address.c_str(),
                    bound, database.c_str());
        std::fflush(stdout);
        const bool ran = server.Run();
        if (!ran) {
            // The waiter still waits for its signal: send it one, so it can end too.
            // SIGTERM is blocked and taken by the waiter's sigwait: it ends that wait only.
            // NOLINTNEXTLINE(bugprone-bad-signal-to-kill-thread)
            pthread_kill(waiter.native_handle(), SIGTERM);
        }
        waiter.join();
        std::printf("scoreserver: stopped\n");
        return ran ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scoreserver: %s\n", e.what());
        return 1;
    }
}

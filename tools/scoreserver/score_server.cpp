// The web service's routes and their answers, served by libmicrohttpd.
#include "scoreserver/score_server.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <thread>

#include "scoreserver/connection_clock.h"
#include "scoreserver/pages.h"

namespace scoreserver {

namespace {

constexpr int WorldPageLength = 100; // results on the world page
// Descriptors kept back from the connections: the database, its log, the standard streams.
constexpr unsigned ReservedDescriptors = 64;
constexpr int LogLinesPerSecond = 5;
// How often overdue heads are looked for.
constexpr auto SweepInterval = std::chrono::milliseconds(250);

struct TAnswer {
    unsigned Status = 200;
    std::string Body;
    const char* Type = "text/plain; charset=utf-8";
};

TAnswer Plain(unsigned status, const std::string& text) { return {status, text + "\n"}; }
TAnswer Html(const std::string& page) { return {200, page, "text/html; charset=utf-8"}; }

// A request's query arguments, decoded; a key without "=" has an empty value.
using TArguments = std::multimap<std::string, std::string>;

std::string Param(const TArguments& args, const char* name) {
    const auto it = args.find(name);
    return it == args.end() ? "" : it->second;
}

TAnswer Submission(TScoreStore& store, const TArguments& args) {
    std::string message, why;
    TResult result;
    if (args.count("inf") != 1) return Plain(400, "Refused: one inf expected");
    if (!CodeToText(Param(args, "inf"), message)) return Plain(400, "Refused: not a result code");
    if (!ParseResultMessage(message, result, why)) return Plain(400, "Refused: " + why);
    if (!store.StoreResult(result)) return Plain(403, "Refused: unknown or used token");
    return Plain(200, "OK");
}

TAnswer VersionScript(TScoreStore& store, const TArguments& args) {
    if (Param(args, "prg") != "Pyrewick") return Plain(404, "Not found");
    if (args.count("version")) {
        // The game sends the fifth field back with its result.
        return Plain(200, "OK|Pyrewick|1.0|world|" + store.IssueToken() + "|");
    }
    if (args.count("hs")) return Submission(store, args);
    if (args.count("show") && Param(args, "type") == "0") {
        return Html(WorldPage(store.Best(WorldPageLength)));
    }
    return Plain(404, "Not found");
}

TAnswer Route(TScoreStore& store, const std::string& path, const TArguments& args) {
    if (path == "/") return Html(HomePage());
    if (path == "/cgi/version.pl") return VersionScript(store, args);
    return Plain(404, "Not found");
}

// What the server knows of a request between its first line and its answer.
struct TRequest {
    size_t TargetLength = 0;
    bool HeadSeen = false;
};

struct TContext {
    TScoreStore& Store;
    TConnectionClock& Clock;
};

int FdOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    return info ? info->connect_fd : -1;
}

MHD_Result CollectArgument(void* cls, MHD_ValueKind, const char* key, const char* value) {
    static_cast<TArguments*>(cls)->emplace(key, value ? value : "");
    return MHD_YES;
}

MHD_Result Send(MHD_Connection* connection, const TAnswer& answer) {
    MHD_Response* response = MHD_create_response_from_buffer(
        answer.Body.size(), const_cast<char*>(answer.Body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.Type);
    const MHD_Result queued = MHD_queue_response(connection, answer.Status, response);
    MHD_destroy_response(response);
    return queued;
}

MHD_Result Answer(void* cls, MHD_Connection* connection, const char* url, const char* method,
                  const char*, const char*, size_t*, void** requestContext) {
    auto& context = *static_cast<TContext*>(cls);
    auto* request = static_cast<TRequest*>(*requestContext);
    if (!request) return MHD_NO; // out of memory at its first line: the connection is closed
    if (!request->HeadSeen) {
        // The first call has the head alone; an answer queued in it would close the connection.
        request->HeadSeen = true;
        context.Clock.HeadRead(FdOf(connection));
        return MHD_YES;
    }
    if (request->TargetLength > MaxTargetLength) {
        return Send(connection, Plain(414, "Refused: request too long"));
    }
    if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0 &&
        std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0) {
        return Send(connection, Plain(404, "Not found"));
    }
    TAnswer answer;
    try {
        TArguments args;
        MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, CollectArgument, &args);
        answer = Route(context.Store, url, args);
    } catch (const TStoreFull&) {
        // The store has said why on stderr; the game may send again once there is room.
        answer = Plain(503, "Unavailable: disk full");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scoreserver: internal error on %s: %s\n", url, e.what());
        answer = Plain(500, "Internal error");
    }
    return Send(connection, answer);
}

// The raw target, before the library decodes it: its length is what is limited.
void* RequestStarted(void*, const char* uri, MHD_Connection*) {
    return new (std::nothrow) TRequest{std::strlen(uri)};
}

void RequestEnded(void* cls, MHD_Connection* connection, void** requestContext,
                  MHD_RequestTerminationCode) {
    delete static_cast<TRequest*>(*requestContext);
    *requestContext = nullptr;
    static_cast<TContext*>(cls)->Clock.Waiting(FdOf(connection));
}

void ConnectionChanged(void* cls, MHD_Connection* connection, void**,
                       MHD_ConnectionNotificationCode code) {
    auto& clock = static_cast<TContext*>(cls)->Clock;
    const int fd = FdOf(connection);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        // Each answer goes out as soon as it is written, not after the peer's acknowledgement
        // of the last one.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        clock.Waiting(fd);
    } else {
        clock.Closed(fd);
    }
}

// The library's own messages, most of them about peers that went away or were refused. A crowd
// of hostile peers would fill the log with them: at most a few lines a second, and a count of
// those left out.
void Log(void*, const char* format, va_list args) {
    static std::mutex mutex;
    static std::chrono::steady_clock::time_point second;
    static int printed = 0, skipped = 0;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(mutex);
    if (now - second >= std::chrono::seconds(1)) {
        if (skipped > 0) std::fprintf(stderr, "scoreserver: (%d more messages)\n", skipped);
        second = now;
        printed = skipped = 0;
    }
    if (++printed > LogLinesPerSecond) {
        ++skipped;
        return;
    }
    std::fputs("scoreserver: ", stderr);
    std::vfprintf(stderr, format, args);
}

} // namespace

void RaiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

TScoreServer::TScoreServer(const std::string& databaseFile, TServiceLimits limits)
    : store_(databaseFile), limits_(limits),
      clock_(std::make_unique<TConnectionClock>(std::chrono::seconds(limits.HeadSeconds))) {}

TScoreServer::~TScoreServer() {
    if (listenSocket_ >= 0) ::close(listenSocket_);
}

int TScoreServer::Bind(const std::string& address, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    const int resolved =
        ::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0) {
        bindError_ = std::string("not a numeric address: ") + ::gai_strerror(resolved);
        return -1;
    }
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR lets a restart take the port while old connections linger; unlike
    // SO_REUSEPORT it never lets two services listen on it at once.
    const int on = 1;
    const bool bound = fd >= 0 && ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
                       ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 &&
                       ::listen(fd, SOMAXCONN) == 0;
    ::freeaddrinfo(found);
    if (!bound) {
        bindError_ = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return -1;
    }
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    listenSocket_ = fd;
    return ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(local).sin6_port
                                             : reinterpret_cast<sockaddr_in&>(local).sin_port);
}

bool TScoreServer::Run() {
    if (listenSocket_ < 0) return false;
    unsigned connections = limits_.Connections;
    if (connections == 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        connections = limit.rlim_cur > 2 * ReservedDescriptors
                          ? static_cast<unsigned>(limit.rlim_cur - ReservedDescriptors)
                          : ReservedDescriptors;
    }
    const unsigned threads =
        limits_.Threads ? limits_.Threads : std::max(1u, std::thread::hardware_concurrency());
    TContext context{store_, *clock_};
    MHD_Daemon* daemon = MHD_start_daemon(
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ITC | MHD_USE_ERROR_LOG, 0,
        nullptr, nullptr, Answer, &context, MHD_OPTION_EXTERNAL_LOGGER, Log, nullptr,
        MHD_OPTION_LISTEN_SOCKET, listenSocket_, MHD_OPTION_THREAD_POOL_SIZE, threads,
        MHD_OPTION_CONNECTION_LIMIT, connections, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        limits_.PerAddress, MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned>(limits_.HeadSeconds), MHD_OPTION_URI_LOG_CALLBACK, RequestStarted,
        nullptr, MHD_OPTION_NOTIFY_COMPLETED, RequestEnded, &context, MHD_OPTION_NOTIFY_CONNECTION,
        ConnectionChanged, &context, MHD_OPTION_END);
    if (!daemon) {
        std::fprintf(stderr, "scoreserver: the HTTP server could not start\n");
        return false;
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            stopped_.wait_for(lock, SweepInterval);
            clock_->Sweep(TConnectionClock::TClock::now());
        }
    }
    // The listening socket is ours: taken back before the library lets go of everything else.
    MHD_quiesce_daemon(daemon);
    MHD_stop_daemon(daemon);
    ::close(listenSocket_);
    listenSocket_ = -1;
    return true;
}

size_t TScoreServer::OpenConnections() { return clock_->Count(); }

void TScoreServer::Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    stopped_.notify_all();
}

} // namespace scoreserver

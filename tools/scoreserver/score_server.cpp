#include "scoreserver/score_server.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <thread>

#include "scoreserver/pages.h"

namespace scoreserver {

namespace {

constexpr int WorldPageLength = 100; // results on the world page

void Plain(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", "text/plain; charset=utf-8");
}

void Html(httplib::Response& res, const std::string& page) {
    res.status = 200;
    res.set_content(page, "text/html; charset=utf-8");
}

bool Has(const httplib::Request& req, const char* name) { return req.has_param(name); }

std::string Param(const httplib::Request& req, const char* name) {
    return req.get_param_value(name);
}

void Submission(TScoreStore& store, const httplib::Request& req, httplib::Response& res) {
    std::string message, why;
    TResult result;
    if (req.get_param_value_count("inf") != 1) return Plain(res, 400, "Refused: one inf expected");
    if (!CodeToText(Param(req, "inf"), message))
        return Plain(res, 400, "Refused: not a result code");
    if (!ParseResultMessage(message, result, why)) return Plain(res, 400, "Refused: " + why);
    if (!store.StoreResult(result)) return Plain(res, 403, "Refused: unknown or used token");
    Plain(res, 200, "OK");
}

void VersionScript(TScoreStore& store, const httplib::Request& req, httplib::Response& res) {
    if (Param(req, "prg") != "Pyrewick") return Plain(res, 404, "Not found");
    if (Has(req, "version")) {
        // The game sends the fifth field back with its result.
        return Plain(res, 200, "OK|Pyrewick|1.0|world|" + store.IssueToken() + "|");
    }
    if (Has(req, "hs")) return Submission(store, req, res);
    if (Has(req, "show") && Param(req, "type") == "0") {
        return Html(res, WorldPage(store.Best(WorldPageLength)));
    }
    Plain(res, 404, "Not found");
}

} // namespace

TScoreServer::TScoreServer(const std::string& databaseFile)
    : store_(databaseFile), server_(std::make_unique<httplib::Server>()) {
    httplib::Server& s = *server_;
    s.set_socket_options([this](int sock) {
        httplib::default_socket_options(sock);
        listenSocket_ = sock;
    });
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    // The game's two requests come back to back; a short hold also keeps a stop quick.
    s.set_keep_alive_timeout(1);
    s.set_payload_max_length(MaxTargetLength);
    s.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (req.target.size() > MaxTargetLength) {
            Plain(res, 414, "Refused: request too long");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get("/", [](const httplib::Request&, httplib::Response& res) { Html(res, HomePage()); });
    s.Get("/cgi/version.pl", [this](const httplib::Request& req, httplib::Response& res) {
        VersionScript(store_, req, res);
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) Plain(res, res.status, res.status == 404 ? "Not found" : "Refused");
    });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res,
                               std::exception_ptr) { Plain(res, 500, "Internal error"); });
}

TScoreServer::~TScoreServer() = default;

int TScoreServer::Bind(const std::string& address, int port) {
    const int bound = port == 0 ? server_->bind_to_any_port(address)
                                : (server_->bind_to_port(address.c_str(), port) ? port : -1);
    // The library listens with a queue of 5; many players connecting at once would see their
    // connections dropped and retried. Listening again only makes the queue longer.
    if (bound > 0 && listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
    return bound;
}

bool TScoreServer::Run() { return server_->listen_after_bind(); }

void TScoreServer::Stop() {
    // A stop before the accept loop runs would be lost: wait for it, boundedly.
    for (int i = 0; i < 200 && !server_->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    server_->stop();
}

} // namespace scoreserver

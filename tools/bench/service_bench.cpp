// The web service's benchmark, run by scripts/bench: requests per second and the 99th percentile
// of the answer time, against the service program started on a free port of 127.0.0.1.
//
//   pyrewick_service_bench PROGRAM [RESULTS [VERSIONS]]
//     PROGRAM   the service program (started with --port and --database in a fresh folder)
//     RESULTS   results stored before the large-store rows (default 1000000; 0: no such rows)
//     VERSIONS  version requests sent before the last rows (default 1000000; 0: no such rows)
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/http_load.h"
#include "records/result_code.h"
#include "scoreserver/score_store.h"

// Runs a given service program as a child process, loads it with HTTP conversations and prints
// request rates and answer times as text rows. main takes it through two rounds, one on a fresh
// database and one on a database filled beforehand, each with a TService of its own whose scope
// ends the child. The load goes through httpload::Run, which blocks and leaves Answers, Error and
// EndSeconds in the conversations; the functions here then reduce those to counts and percentiles.
// Submissions need tokens from earlier version answers, so Tokens has to run before they are
// measured.
extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;
// How long a row goes on issuing requests. Answers still under way at that point are waited for,
// so a row can last a little longer.
constexpr double RowSeconds = 2.0;
const std::string VersionTarget = "/cgi/version.pl?version&prg=Pyrewick";
const std::string WorldTarget = "/cgi/version.pl?prg=Pyrewick&type=0&show";

// Binds to port 0, which makes the system pick a port, and reads the choice back with getsockname.
// The socket is closed again before returning, since the service has to bind the same port itself.
uint16_t FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    const bool found = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0;
    if (fd >= 0) ::close(fd);
    if (!found) throw std::runtime_error("no free port on 127.0.0.1");
    return ntohs(a.sin_port);
}

// The service program, running until destroyed.
class TService {
public:
    // Returns only once the service has answered a request, so callers can measure at once. The
    // strings are copied because argv wants writable char pointers. posix_spawn does not search
    // PATH, so the program has to be given as a path.
    TService(const std::string& program, const std::string& database) : port_(FreePort()) {
        std::string portText = std::to_string(port_), db = database, prog = program;
        char portFlag[] = "--port", dbFlag[] = "--database";
        char* argv[] = {prog.data(), portFlag, portText.data(), dbFlag, db.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The service's own output is dropped, or it would mix with the rows printed here.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, prog.c_str(), &actions, nullptr, argv, environ) != 0)
            throw std::runtime_error("cannot start " + program);
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 100; ++i) { // up to 10 s to come up
            std::vector<httpload::TConversation> probe{
                httpload::Repeat(httpload::GameRequest("/", port_), 1)};
            httpload::Run(port_, probe, 1);
            // Any status will do: an answer without an error shows that the service is listening.
            // Until then the probe is built anew for each try, as Run leaves its results in it.
            if (probe[0].Error.empty() && probe[0].Answers.size() == 1) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        throw std::runtime_error(program + " did not answer");
    }
    // Waits for the child to be gone, not just signalled, so it no longer uses its database or
    // port when the next step begins. This blocks for as long as the program takes to end on
    // SIGTERM.
    ~TService() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    uint16_t Port() const { return port_; }

private:
    uint16_t port_;
    pid_t pid_ = 0;
};

// P99 is in seconds and becomes milliseconds only in PrintRow. Failed adds up connections that
// ended in an error and answers with a status other than 200, so one connection can add more than
// one.
struct TRow {
    double PerSecond = 0, P99 = 0;
    int Failed = 0;
};

// `connections` kept-alive connections for RowSeconds, each request from `request(i)` (empty:
// that connection is done).
TRow Measure(uint16_t port, int connections, const std::function<std::string(int)>& request) {
    std::vector<httpload::TConversation> all;
    // Shared by all connections, so each request gets a number of its own whichever connection
    // sends it; submissions use that number to pick a token nobody else has used. A plain int is
    // enough because one thread drives all the connections.
    int issued = 0;
    const TClock::time_point end = TClock::now() + std::chrono::duration_cast<TClock::duration>(
                                                       std::chrono::duration<double>(RowSeconds));
    for (int c = 0; c < connections; ++c) {
        httpload::TConversation conversation;
        conversation.Reconnect = true;
        // Captures this function's locals by reference, which holds because Run is done with the
        // conversations before they go out of scope.
        conversation.Next = [&](const std::vector<httpload::TAnswer>&, int&) {
            return TClock::now() < end ? request(issued++) : std::string();
        };
        all.push_back(conversation);
    }
    const TClock::time_point start = TClock::now();
    // The extra 30 s lets requests sent just before the end get their answers; a healthy row stops
    // long before that.
    httpload::Run(port, all, RowSeconds + 30);
    // The rate is taken over the time really spent, including the wait for the last answers: 10000
    // answers in 2.05 s give 4878 per second, not 5000.
    const double took = std::chrono::duration<double>(TClock::now() - start).count();
    std::vector<double> times;
    TRow row;
    for (const auto& c : all) {
        if (!c.Error.empty()) ++row.Failed;
        for (const auto& a : c.Answers) {
            times.push_back(a.Seconds);
            // An answer with another status still counts in the rate and the percentile; the
            // failed count is what tells such a row apart.
            if (a.Status != 200) ++row.Failed;
        }
    }
    row.PerSecond = static_cast<double>(times.size()) / took;
    row.P99 = httpload::Percentile(times, 99);
    return row;
}

// Tokens from `count` version requests over 8 connections.
std::vector<std::string> Tokens(uint16_t port, int count) {
    // Integer division shares out the count: 8000 gives 1000 requests per connection, while 8003
    // would still give 8000. Connections that fail leave fewer tokens, so callers go by the size
    // of the result.
    std::vector<httpload::TConversation> all;
    for (int c = 0; c < 8; ++c) {
        all.push_back(httpload::Repeat(httpload::GameRequest(VersionTarget, port), count / 8));
        all.back().Reconnect = true;
    }
    httpload::Run(port, all, 600);
    std::vector<std::string> tokens;
    for (const auto& c : all)
        for (const auto& a : c.Answers) tokens.push_back(records::VersionAnswerField(a.Body));
    return tokens;
}

// The token is part of the encoded message, so a submission is built for each token and cannot be
// one repeated string like the version request.
std::string Submission(uint16_t port, const std::string& token, int score) {
    const std::string message = records::ResultMessage("BENCH", score, token, "");
    return httpload::GameRequest("/cgi/version.pl?hs&prg=Pyrewick&inf=" +
                                     records::BitsToCode(records::TextToBits(message)),
                                 port);
}

// The column widths match the heading printed by RequestRows: a rate with its unit takes 12
// characters, a time with its unit 11. Change both together.
void PrintRow(const char* name, const TRow& one, const TRow& eight) {
    std::printf("  %-28s %9.0f /s %8.2f ms %9.0f /s %8.2f ms", name, one.PerSecond, one.P99 * 1000,
                eight.PerSecond, eight.P99 * 1000);
    if (one.Failed + eight.Failed) std::printf("  (%d failed)", one.Failed + eight.Failed);
    std::printf("\n");
}

void RequestRows(uint16_t port, const char* title) {
    std::printf("%s\n  %-28s %12s %11s %12s %11s\n", title, "", "1 conn", "p99", "8 conns", "p99");
    const std::string version = httpload::GameRequest(VersionTarget, port);
    const std::string world = httpload::GameRequest(WorldTarget, port);
    // Makes a request source that ignores the request number; r is copied into the inner lambda,
    // so it outlives this call.
    auto same = [](const std::string& r) { return [r](int) { return r; }; };
    PrintRow("version", Measure(port, 1, same(version)), Measure(port, 8, same(version)));
    TRow submissions[2];
    for (int i = 0; i < 2; ++i) {
        // Fresh tokens for each of the two measurements, fetched before the clock starts. Above
        // 4000 submissions per second the 8000 tokens run out within the 2 s; the connections then
        // close early, and the rate stays right because it is divided by the real time.
        const std::vector<std::string> tokens = Tokens(port, 8000);
        submissions[i] = Measure(port, i == 0 ? 1 : 8, [&](int n) {
            return n < static_cast<int>(tokens.size()) ? Submission(port, tokens[n], n)
                                                       : std::string();
        });
    }
    PrintRow("submission", submissions[0], submissions[1]);
    PrintRow("world page", Measure(port, 1, same(world)), Measure(port, 8, same(world)));
}

// Games one after another, each on a new connection as the game opens it: the pair's time.
void GamePairs(uint16_t port) {
    // Each pair has a Run of its own, so EndSeconds counts from that pair's start and takes in the
    // connecting. Pairs that fail or lack an answer are left out of the times. The 2.0 in the rate
    // below is the length of this window.
    std::vector<double> times;
    const TClock::time_point end = TClock::now() + std::chrono::seconds(2);
    while (TClock::now() < end) {
        std::vector<httpload::TConversation> one{httpload::GamePair(port, "PAIR", 1)};
        httpload::Run(port, one, 10);
        if (one[0].Error.empty() && one[0].Answers.size() == 2) times.push_back(one[0].EndSeconds);
    }
    std::printf("  game's version + submission  %9.0f pairs/s, p50 %.2f ms, p99 %.2f ms\n",
                static_cast<double>(times.size()) / 2.0, httpload::Percentile(times, 50) * 1000,
                httpload::Percentile(times, 99) * 1000);
}

// `count` games starting at the same moment, from 40 addresses.
void GamesAtOnce(uint16_t port, int count) {
    std::vector<httpload::TConversation> games;
    games.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        games.push_back(
            httpload::GamePair(port, "CROWD", i, "127.0.1." + std::to_string(1 + i % 40)));
    }
    httpload::Run(port, games, 30);
    std::vector<double> ends;
    int failed = 0, late = 0;
    for (const auto& g : games) {
        if (!g.Error.empty() || g.Answers.size() != 2 || g.Answers[1].Status != 200) {
            ++failed;
            continue;
        }
        ends.push_back(g.EndSeconds);
        if (g.EndSeconds > 1.0) ++late;
    }
    std::printf("  %d games at once              all answered in %.2f s, p99 %.2f s, %d after "
                "1 s, %d failed\n",
                count, httpload::Percentile(ends, 100), httpload::Percentile(ends, 99), late,
                failed);
}

// 100 games while 1,000 idle connections and 100 slow ones (a header line every 3 s) hold on,
// from addresses of their own; the games from ten others. And 100 requests pipelined on one
// connection.
void Hostile(uint16_t port) {
    // The idle connections come 25 each from 40 addresses, the slow ones 10 each from 10. A slow
    // one sends a request line but never the blank line that ends the headers, so its request
    // stays incomplete.
    std::vector<int> idle, slow;
    for (int i = 0; i < 1000; ++i)
        idle.push_back(httpload::ConnectFrom("127.0.2." + std::to_string(1 + i / 25), port));
    for (int i = 0; i < 100; ++i) {
        slow.push_back(httpload::ConnectFrom("127.0.3." + std::to_string(1 + i / 10), port));
        if (slow.back() >= 0) ::send(slow.back(), "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);
    }
    bool done = false;
    std::thread dripper([&] {
        // Thirty naps of 100 ms make the 3 s between header lines, and five rounds make 15 s, the
        // same as the time limit of the games. MSG_DONTWAIT keeps one full socket from holding up
        // the others.
        for (int round = 0; round < 5 && !done; ++round) {
            for (int i = 0; i < 30 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (int fd : slow)
                if (fd >= 0) ::send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    });
    std::vector<httpload::TConversation> games;
    games.reserve(100);
    for (int i = 0; i < 100; ++i)
        games.push_back(
            httpload::GamePair(port, "UNDER", i, "127.0.1." + std::to_string(1 + i % 10)));
    httpload::Run(port, games, 15);
    done = true;
    // The thread must be over before the slow descriptors are closed below, or it could write to a
    // closed number or to one reused by a new connection.
    dripper.join();
    std::vector<double> ends;
    int failed = 0;
    for (const auto& g : games) {
        if (!g.Error.empty() || g.Answers.size() != 2)
            ++failed;
        else
            ends.push_back(g.EndSeconds);
    }
    std::printf("  100 games under 1000 idle + 100 slow connections: last answered after %.2f s, "
                "%d unanswered within 15 s\n",
                httpload::Percentile(ends, 100), failed);
    for (int fd : idle)
        if (fd >= 0) ::close(fd);
    for (int fd : slow)
        if (fd >= 0) ::close(fd);
    std::string bytes;
    for (int i = 0; i < 100; ++i) bytes += httpload::GameRequest(VersionTarget, port);
    httpload::TConversation c;
    // The first call sends all 100 requests in one go; the next one finds answers and closes.
    c.Next = [&](const std::vector<httpload::TAnswer>& answers, int& expected) {
        expected = 100;
        return answers.empty() ? bytes : std::string();
    };
    std::vector<httpload::TConversation> one{c};
    httpload::Run(port, one, 10);
    std::printf("  100 pipelined requests: %zu answered%s, connection over after %.2f s\n",
                one[0].Answers.size(),
                !one[0].Answers.empty() && one[0].Answers.back().Close ? " (the last: close)" : "",
                one[0].EndSeconds);
}

// Results put straight into the store's file in one transaction: a million submissions would
// take hours of fsyncs. The store then counts them, so a change of its tables shows here.
void FillResults(const std::string& database, int64_t count) {
    { scoreserver::TScoreStore create(database); }
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) throw std::runtime_error("sqlite open");
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO results (name, score, add_text, submitted)"
                           " VALUES (?, ?, '', '2026-01-01 00:00:00')",
                           -1, &insert, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("the results table: ") + sqlite3_errmsg(db));
    }
    uint32_t seed = 1;
    for (int64_t i = 0; i < count; ++i) {
        // A linear congruential generator that relies on unsigned wrap-around. The fixed seed
        // gives the same scores in every run: the first value is 1015568748, so R0 scores 568748.
        seed = seed * 1664525u + 1013904223u;
        const std::string name = "R" + std::to_string(i);
        // SQLITE_TRANSIENT makes SQLite copy the text, as name is gone before the next turn while
        // the binding stays.
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, seed % 1000000);
        sqlite3_step(insert);
        // A stepped statement has to be reset before it takes new bindings.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The results of the steps and of COMMIT are not looked at above; this count is what notices
    // rows that did not get in.
    scoreserver::TScoreStore check(database);
    if (check.ResultCount() < count) throw std::runtime_error("the store does not see the results");
}

void VersionRequests(uint16_t port, int count) {
    // Pipelined in groups of 50 over 8 connections: the count matters here, not the time.
    const std::string version = httpload::GameRequest(VersionTarget, port);
    std::string group;
    for (int i = 0; i < 50; ++i) group += version;
    std::vector<httpload::TConversation> all(8);
    // Shared by the 8 connections and raised by whole groups, so the total rounds up to a multiple
    // of 50: a count of 120 sends 150.
    int sent = 0;
    for (auto& c : all) {
        c.Next = [&](const std::vector<httpload::TAnswer>&, int& expected) {
            expected = 50;
            if (sent >= count) return std::string();
            sent += 50;
            return group;
        };
    }
    const TClock::time_point start = TClock::now();
    httpload::Run(port, all, 3600);
    size_t answered = 0;
    for (const auto& c : all) answered += c.Answers.size();
    std::printf("  (%zu version requests sent in %.0f s)\n", answered,
                std::chrono::duration<double>(TClock::now() - start).count());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pyrewick_service_bench PROGRAM [RESULTS [VERSIONS]]\n");
        return 2;
    }
    const std::string program = argv[1];
    const int64_t results = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const int versions = argc > 3 ? std::atoi(argv[3]) : 1000000;
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // Raised to the hard limit because the crowd alone takes 2000 descriptors, two for each of its
    // 1000 games. The service inherits the raised limit, and the ignored SIGPIPE too.
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::signal(SIGPIPE, SIG_IGN);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // rows as they are measured
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char folderTemplate[] = "/tmp/pyrewick-service-bench-XXXXXX";
    const std::string folder = ::mkdtemp(folderTemplate);
    try {
        {
            TService service(program, folder + "/empty.db");
            // The crowd first, while the store is as fresh as a service's first day.
            GamesAtOnce(service.Port(), 1000);
            RequestRows(service.Port(), "service, empty store   requests/s and p99 of the answer");
            GamePairs(service.Port());
            Hostile(service.Port());
        }
        // The version rows sit inside this branch, so a RESULTS of 0 skips them as well. The file
        // is filled before its service starts, which then opens it complete.
        if (results > 0) {
            FillResults(folder + "/full.db", results);
            TService service(program, folder + "/full.db");
            RequestRows(service.Port(),
                        ("service, " + std::to_string(results) + " results stored").c_str());
            if (versions > 0) {
                VersionRequests(service.Port(), versions);
                RequestRows(
                    service.Port(),
                    ("service, after " + std::to_string(versions) + " version requests").c_str());
            }
        }
    } catch (const std::exception& e) {
        // Unwinding has already destroyed a running TService here, so its child is stopped before
        // the folder goes.
        std::fprintf(stderr, "pyrewick_service_bench: %s\n", e.what());
        std::filesystem::remove_all(folder);
        return 1;
    }
    std::filesystem::remove_all(folder);
    return 0;
}

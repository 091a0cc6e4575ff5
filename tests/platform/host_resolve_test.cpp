/*
 * Checks which host names count as the loopback, what they resolve to, and that looking up a name
 * cannot outlast a request's time-out. The first tests call the resolver's functions directly; the
 * others send requests through the HTTP client to a small local server. Two of them run in a
 * network of their own with replaced files in /etc, so the result does not hang on the machine's
 * own name service, and they are skipped where such a network cannot be had.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/host_resolve.h"
#include "platform/http_client.h"
#include "support/own_network.h"
#include "support/raw_server.h"

using testsupport::OkReply;
using testsupport::TIsolated;

namespace {

// Turns endpoints into text, keeping their order, since the order is part of what is checked.
std::vector<std::string> Texts(const std::vector<platform::TEndpoint>& endpoints) {
    std::vector<std::string> texts;
    for (const auto& e : endpoints) texts.push_back(e.Text());
    return texts;
}

// The /etc of a machine that knows no names: no hosts file entries, a name server on the
// loopback where nothing answers on port 53.
const std::map<std::string, std::string> NoNames = {{"hosts", ""},
                                                    {"nsswitch.conf", "hosts: files dns\n"},
                                                    {"resolv.conf", "nameserver 127.0.0.1\n"}};

} // namespace

// Letter case is ignored and one closing dot is allowed, but an empty label is not: "localhost.."
// and "game..localhost" both fail. The name has to be the last whole label, which rules out
// "notlocalhost" and "localhost.com". Address literals are not names, even when they denote the
// loopback.
TEST(HostNames, LocalhostAndNamesBelowItAreTheLoopback) {
    struct TCase {
        const char* Host;
        bool Loopback;
    };
    const TCase cases[] = {
        {"localhost", true},
        {"LOCALHOST", true},
        {"LocalHost.", true},
        {"localhost.", true},
        {"game.localhost", true},
        {"a.b.LOCALHOST.", true},
        {"x.LocalHost", true},
        {"localhost..", false},
        {".localhost", false},
        {"notlocalhost", false},
        {"localhost.com", false},
        {"localhostx", false},
        {"xlocalhost.", false},
        {"localhost.example", false},
        {"", false},
        {".", false},
        {"127.0.0.1", false},
        {"::1", false},
        {"game..localhost", false},
    };
    for (const TCase& c : cases) EXPECT_EQ(platform::IsLoopbackName(c.Host), c.Loopback) << c.Host;
}

TEST(HostNames, LoopbackNamesAndLiteralsAreResolvedWithoutAsking) {
    struct TCase {
        const char* Host;
        uint16_t Port;
        std::vector<std::string> Endpoints;
    };
    // A loopback name gives the IPv4 address first and then the IPv6 one; a literal gives itself
    // alone, with brackets round IPv6 so that the port stays apart.
    const TCase cases[] = {
        {"localhost", 8080, {"127.0.0.1:8080", "[::1]:8080"}},
        {"Game.LocalHost.", 80, {"127.0.0.1:80", "[::1]:80"}},
        {"127.0.0.1", 81, {"127.0.0.1:81"}},
        {"192.0.2.1", 80, {"192.0.2.1:80"}},
        {"::1", 8080, {"[::1]:8080"}},
        {"fe80::1", 9, {"[fe80::1]:9"}},
    };
    for (const TCase& c : cases) {
        const int64_t deadline = platform::SteadyMs() + 1000;
        EXPECT_EQ(Texts(platform::ResolveHost(c.Host, c.Port, deadline)), c.Endpoints) << c.Host;
    }
}

TEST(HostNames, ANameBelowLocalhostReachesTheService) {
    testsupport::TRawServer server({{OkReply("here")}});
    platform::TIdHTTP http;
    const std::string port = std::to_string(server.Port());
    EXPECT_EQ(http.Get("http://scores.LOCALHOST.:" + port + "/"), "here");
    ASSERT_EQ(server.Requests().size(), 1u);
    // The Host header keeps the name as it was written, capitals and closing dot included; only
    // the resolving treats it as localhost.
    EXPECT_NE(server.Requests()[0].find("\r\nHost: scores.LOCALHOST.:" + port + "\r\n"),
              std::string::npos);
}

// With no hosts entry and no name server answering, the request can succeed only if the client
// knows localhost by itself.
TEST(HostNames, LocalhostIsReachedWithAnEmptyHostsFile) {
    const TIsolated outcome = testsupport::RunInOwnNetwork(NoNames, [] {
        testsupport::TRawServer server({{OkReply("here")}});
        platform::TIdHTTP http;
        try {
            return http.Get("http://localhost:" + std::to_string(server.Port()) + "/") == "here";
        } catch (...) {
            // Any exception becomes false, so a failed request ends in the Passed check below.
            return false;
        }
    });
    if (outcome == TIsolated::Unavailable) GTEST_SKIP() << "no network namespace to be had";
    EXPECT_EQ(outcome, TIsolated::Passed);
}

TEST(HostNames, ASilentNameServerCountsInsideTheRequestsTimeOut) {
    // The name server takes the questions and never answers; the resolver would ask it twice
    // for five seconds each.
    auto etc = NoNames;
    // Leaves out "files", so the name has to go to the name server.
    etc["nsswitch.conf"] = "hosts: dns\n";
    etc["resolv.conf"] = "nameserver 127.0.0.1\noptions timeout:5 attempts:2\n";
    const TIsolated outcome = testsupport::RunInOwnNetwork(etc, [] {
        const int dns = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(53);
        // The bound socket is never read. Without it port 53 would be closed and the lookup could
        // fail at once, before the time-out had been put to the test.
        if (dns < 0 || ::bind(dns, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
        platform::TIdHTTP http;
        http.TimeoutMs = 1000;
        const auto start = std::chrono::steady_clock::now();
        bool failed = false;
        try {
            http.Get("http://scores.example:8080/cgi/version.pl?version&prg=Pyrewick");
        } catch (const platform::EIdHTTPError&) {
            failed = true;
        }
        const auto took = std::chrono::steady_clock::now() - start;
        ::close(dns);
        // The lower bound shows that the client really waited on the lookup, the upper one that
        // its 1000 ms cut it short; the resolver's own limits would allow 2 times 5 seconds.
        return failed && took >= std::chrono::milliseconds(900) &&
               took < std::chrono::milliseconds(1500);
    });
    if (outcome == TIsolated::Unavailable) GTEST_SKIP() << "no network namespace to be had";
    EXPECT_EQ(outcome, TIsolated::Passed);
}

/*
 * Checks the HTTP client byte by byte against a scripted local server: the request it writes, the
 * replies it accepts, and what is left of a body when a reply fails. A server is given its replies
 * in order, and afterwards tells which requests it received and over how many connections, which
 * is how reuse and resending are observed. One client object carries cookies and a kept connection
 * from one request to the next, so tests of single replies use a fresh one per case. The timing
 * tests use wide bounds, as they run on the real clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/http_client.h"
#include "support/raw_server.h"

using platform::EIdHTTPError;
using platform::TIdHTTP;
using testsupport::OkReply;
using testsupport::TRawReply;
using testsupport::TRawServer;

namespace {

const std::string VersionPath = "/cgi/version.pl?version&prg=Pyrewick";

std::string Url(const TRawServer& server, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
}

// What Get gave: the body, or the partial body of the failure and the fact that it failed.
struct TOutcome {
    bool Failed = false;
    std::string Body;
};

// Folds success and failure into one value, so the tables can compare both in the same way. Only
// the client's own exception is caught; another type would fail the test.
TOutcome Fetch(TIdHTTP& http, const std::string& url) {
    TOutcome o;
    try {
        o.Body = http.Get(url);
    } catch (const EIdHTTPError& e) {
        o.Failed = true;
        o.Body = e.Partial;
    }
    return o;
}

} // namespace

TEST(HttpRequestBytes, WithAndWithoutPortAndCookies) {
    platform::THTTPAddress a;
    ASSERT_TRUE(platform::ParseHTTPAddress("http://scores.example" + VersionPath, a));
    EXPECT_EQ(platform::BuildHTTPRequest(a, ""),
              "GET /cgi/version.pl?version&prg=Pyrewick HTTP/1.1\r\n"
              "Content-Type: text/html\r\n"
              "Host: scores.example\r\n"
              "Accept: text/html, */*\r\n"
              "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
              "\r\n");
    // Port 80 is the default for http and is left out of the Host header even when the address
    // names it; 8080 further down is kept.
    ASSERT_TRUE(platform::ParseHTTPAddress("http://scores.example:80/x", a));
    EXPECT_NE(platform::BuildHTTPRequest(a, "").find("Host: scores.example\r\n"),
              std::string::npos);
    ASSERT_TRUE(platform::ParseHTTPAddress("http://localhost:8080/cgi/version.pl?hs&inf=ab~_", a));
    EXPECT_EQ(platform::BuildHTTPRequest(a, "sid=1; u=x"),
              "GET /cgi/version.pl?hs&inf=ab~_ HTTP/1.1\r\n"
              "Content-Type: text/html\r\n"
              "Host: localhost:8080\r\n"
              "Accept: text/html, */*\r\n"
              "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"
              "Cookie: sid=1; u=x\r\n"
              "\r\n");
}

// Refused are other schemes, an empty host, ports outside 1 to 65535, user names, and blanks or
// line breaks. A line break in the path would otherwise end the request line early and add a
// header of its own.
TEST(HttpRequestBytes, AddressesThatAreRefused) {
    platform::THTTPAddress a;
    for (const char* url :
         {"https://host/", "ftp://host/", "http://", "http://:80/", "http://h:0/",
          "http://h:99999/", "http://h/a b", "http://h/a\r\nX: y", "http://u@h/"}) {
        EXPECT_FALSE(platform::ParseHTTPAddress(url, a)) << url;
    }
    // An address without a path is accepted and asks for the root.
    ASSERT_TRUE(platform::ParseHTTPAddress("http://h", a));
    EXPECT_EQ(a.PathAndQuery, "/");
}

// Cookies from one reply go out with the following requests, without attributes such as Path. The
// second reply sets sid again: its value changes from 42 to 43 while its place before lang stays,
// so the header is compared as one exact string.
TEST(HttpClient, SendsExactBytesAndKeepsCookiesForLaterRequests) {
    TRawServer server({{OkReply("OK|a", "Set-Cookie: sid=42; Path=/\r\nSet-Cookie: lang=en\r\n")},
                       {OkReply("done", "Set-Cookie: sid=43\r\n")},
                       {OkReply("third")}});
    TIdHTTP http;
    EXPECT_EQ(http.Get(Url(server, VersionPath)), "OK|a");
    EXPECT_EQ(http.Get(Url(server, "/cgi/version.pl?hs&prg=Pyrewick&inf=xy")), "done");
    EXPECT_EQ(http.Get(Url(server, "/")), "third");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    const std::string host = "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
    const std::string common = "Content-Type: text/html\r\n" + host +
                               "Accept: text/html, */*\r\n"
                               "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n";
    EXPECT_EQ(requests[0], "GET " + VersionPath + " HTTP/1.1\r\n" + common + "\r\n");
    EXPECT_EQ(requests[1], "GET /cgi/version.pl?hs&prg=Pyrewick&inf=xy HTTP/1.1\r\n" + common +
                               "Cookie: sid=42; lang=en\r\n\r\n");
    EXPECT_EQ(requests[2], "GET / HTTP/1.1\r\n" + common + "Cookie: sid=43; lang=en\r\n\r\n");
}

TEST(HttpClient, BodiesByLengthChunksAndClose) {
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    const std::string binary("a\0b\r\n\xff", 6);
    struct TCase {
        const char* What;
        std::string Reply;
        std::string Body;
    };
    // A body may end by Content-Length, by a last chunk of size 0 or by the closing of the
    // connection. Chunk sizes are hexadecimal, so "A" announces the 10 digits, and the extension
    // and the trailer do not reach the body. A 100 reply is passed over and the reply after it is
    // the one that counts.
    const TCase cases[] = {
        {"length", OkReply(binary), binary},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
         "3\r\nOK|\r\n"
         "A;ext=1\r\n0123456789\r\n0\r\nTrailer: x\r\n\r\n",
         "OK|0123456789"},
        {"close", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nto the end\n",
         "to the end\n"},
        {"201 empty", "HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n", ""},
        {"bare LF", "HTTP/1.1 200 OK\nContent-Length: 2\n\nOK", "OK"},
        {"100 first", "HTTP/1.1 100 Continue\r\n\r\n" + OkReply("after"), "after"},
    };
    for (const TCase& c : cases) {
        // A new server and client per case keep cookies and connections of one reply out of the
        // next.
        TRawServer server({{c.Reply}});
        TIdHTTP http;
        const TOutcome o = Fetch(http, Url(server, "/"));
        EXPECT_FALSE(o.Failed) << c.What;
        EXPECT_EQ(o.Body, c.Body) << c.What;
    }
}

TEST(HttpClient, FailuresAndTheirPartialBodies) {
    struct TCase {
        const char* What;
        std::string Reply;
        std::string Partial;
    };
    // A partial body is handed over only when a good status was followed by a broken body. A 404
    // gives none although its text arrived. In the chunked case "10" means 16 bytes, of which 3
    // came, so the partial text is the finished chunk "OK" plus "abc". The two long cases run past
    // the 16384 byte limit on a line, one in a header and one in the status line.
    const TCase cases[] = {
        {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\nOK|no", ""},
        {"301 not followed",
         "HTTP/1.1 301 Moved\r\nLocation: http://127.0.0.1:1/\r\n"
         "Content-Length: 0\r\n\r\n",
         ""},
        {"500", "HTTP/1.1 500 Oops\r\n\r\n", ""},
        {"broken mid-body", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nOK|part", "OK|part"},
        {"broken mid-chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
         "2\r\nOK\r\n10\r\nabc",
         "OKabc"},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", ""},
        {"no status code", "HTTP/1.1 OK\r\n\r\n", ""},
        {"header without colon", "HTTP/1.1 200 OK\r\nbroken\r\n\r\nOK", ""},
        {"bad length", "HTTP/1.1 200 OK\r\nContent-Length: x1\r\n\r\nOK", ""},
        {"closed in headers", "HTTP/1.1 200 OK\r\nContent-", ""},
        {"nothing", "", ""},
        {"long header",
         "HTTP/1.1 200 OK\r\nX-Long: " + std::string(16400, 'a') +
             "\r\nContent-Length: 2\r\n\r\nOK",
         ""},
        {"long status", "HTTP/1.1 200 " + std::string(16400, 'a') + "\r\n\r\nOK", ""},
    };
    for (const TCase& c : cases) {
        TRawServer server({{c.Reply}});
        TIdHTTP http;
        const TOutcome o = Fetch(http, Url(server, "/"));
        EXPECT_TRUE(o.Failed) << c.What;
        EXPECT_EQ(o.Body, c.Partial) << c.What;
    }
}

TEST(HttpClient, AHeaderLineOfExactlyTheLimitIsTaken) {
    // "X-Long: " has 8 characters, so the line comes to exactly 16384 without its line end.
    // Together with the 16400 letters refused above, this pins the limit from both sides.
    const std::string line = "X-Long: " + std::string(16384 - 8, 'a');
    TRawServer server({{"HTTP/1.1 200 OK\r\n" + line + "\r\nContent-Length: 2\r\n\r\nOK"}});
    TIdHTTP http;
    EXPECT_EQ(http.Get(Url(server, "/")), "OK");
}

// A refused connection is an answer in itself, so the client must report it without waiting for
// its time-out.
TEST(HttpClient, RefusedPortFailsAtOnce) {
    TIdHTTP http;
    const auto start = std::chrono::steady_clock::now();
    const TOutcome o =
        Fetch(http, "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/");
    EXPECT_TRUE(o.Failed);
    EXPECT_EQ(o.Body, "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(HttpClient, SilentServerIsGivenUpWithinFiveSeconds) {
    TRawServer server({{"", true, true}});
    // TimeoutMs is left alone here, so this test fixes the range in which the default may lie.
    TIdHTTP http; // the game's own time-out
    const auto start = std::chrono::steady_clock::now();
    const TOutcome o = Fetch(http, Url(server, "/"));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(o.Failed);
    EXPECT_LT(took, std::chrono::seconds(5));
    // The lower bound shows that the client gives a slow server time and does not fail early; the
    // single request below shows that it did not try again.
    EXPECT_GE(took, std::chrono::milliseconds(3000));
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(HttpClient, SlowTrickleStillEndsAtTheDeadline) {
    // Bytes that keep coming must not stretch the request past its time-out.
    TRawServer server(
        {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nOK", false, false}, {"", true, true}});
    TIdHTTP http;
    // The reply promises 10 bytes and delivers 2, then the connection stays open. The request has
    // to end near 500 ms and still hand over the "OK" it got.
    http.TimeoutMs = 500;
    const auto start = std::chrono::steady_clock::now();
    const TOutcome o = Fetch(http, Url(server, "/"));
    EXPECT_TRUE(o.Failed);
    EXPECT_EQ(o.Body, "OK");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// The first two replies leave the connection open, and the count of 1 shows that the three
// requests shared it.
TEST(HttpClient, KeptAliveConnectionServesTheNextRequest) {
    TRawServer server({{OkReply("one"), false}, {OkReply("two"), false}, {OkReply("three"), true}});
    TIdHTTP http;
    EXPECT_EQ(http.Get(Url(server, "/1")), "one");
    EXPECT_EQ(http.Get(Url(server, "/2")), "two");
    EXPECT_EQ(http.Get(Url(server, "/3")), "three");
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST(HttpClient, ConnectionClosedByTheServerIsNotReused) {
    // The server announces the close but leaves its end open, so the second connection comes from
    // the client obeying the header and not from finding the old one dead.
    TRawServer server({{OkReply("one", "Connection: close\r\n"), false}, {OkReply("two")}});
    TIdHTTP http;
    EXPECT_EQ(http.Get(Url(server, "/1")), "one");
    EXPECT_EQ(http.Get(Url(server, "/2")), "two");
    EXPECT_EQ(server.Connections(), 2);
}

TEST(HttpClient, StaleKeptConnectionIsReplacedOnce) {
    // The server drops the kept connection without saying so; the next request opens a new one.
    TRawServer server({{OkReply("one"), true}, {OkReply("two")}});
    TIdHTTP http;
    EXPECT_EQ(http.Get(Url(server, "/1")), "one");
    EXPECT_EQ(http.Get(Url(server, "/2")), "two");
    EXPECT_EQ(server.Connections(), 2);
    // Two requests for two calls: the second went out once, on the new connection only.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST(HttpClient, LocalhostReachesAServiceOnTheIPv4LoopbackOnly) {
    // "localhost" may resolve to ::1 first; the service listens on 127.0.0.1 alone.
    TRawServer server({{OkReply("here")}});
    TIdHTTP http;
    EXPECT_EQ(http.Get("http://localhost:" + std::to_string(server.Port()) + "/"), "here");
    ASSERT_EQ(server.Requests().size(), 1u);
    // The Host header keeps the name from the address, not the IP address that was reached.
    EXPECT_NE(
        server.Requests()[0].find("\r\nHost: localhost:" + std::to_string(server.Port()) + "\r\n"),
        std::string::npos);
}

TEST(HttpClient, ARequestIsNeverSentTwice) {
    // The service keeps the connection, reads the next request and closes without a word:
    // that request may have been acted on, so it fails and is not sent again.
    TRawServer server({{OkReply("OK|1|2|3|4|5"), false}, {"", true}, {OkReply("again")}});
    TIdHTTP http;
    EXPECT_EQ(http.Get(Url(server, VersionPath)), "OK|1|2|3|4|5");
    const TOutcome o = Fetch(http, Url(server, "/cgi/version.pl?hs&prg=Pyrewick&inf=xy"));
    EXPECT_TRUE(o.Failed);
    EXPECT_EQ(o.Body, "");
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Connections(), 1);
}

TEST(HttpClient, KeptConnectionWithStrayBytesIsReplacedBeforeSending) {
    // Bytes beyond the answer would be read as the next answer's start.
    TRawServer server({{OkReply("one") + "HTTP/1.1 200 OK\r\n", false}, {OkReply("two")}});
    TIdHTTP http;
    EXPECT_EQ(http.Get(Url(server, "/1")), "one");
    EXPECT_EQ(http.Get(Url(server, "/2")), "two");
    EXPECT_EQ(server.Connections(), 2);
    EXPECT_EQ(server.Requests().size(), 2u);
}

/*
 * Drives the HTTP client over loopback against servers whose answers are endless, slow, very large
 * or malformed, and checks what it keeps, when it gives up and what it sends back. Some tests run
 * a scripted server and go through Fetch, which turns success or failure into one outcome with
 * body and duration. Others queue fixed replies in a raw server and read back the requests it
 * received. Those replies are used in order, so the sequence of Get calls has to match the list.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/http_client.h"
#include "support/hostile_server.h"
#include "support/raw_server.h"

using platform::EIdHTTPError;
using platform::TIdHTTP;
using testsupport::THostileScript;
using testsupport::THostileServer;

namespace {

// 1,048,576 bytes, used from both sides: a body of exactly this size must be taken whole, and a
// longer one must be cut to it.
constexpr size_t MaxBody = 1u << 20;

// Body is the full answer on success and the exception's partial body on failure, so Failed has to
// be read with it.
struct TOutcome {
    bool Failed = false;
    std::string Body;
    std::chrono::steady_clock::duration Took{};
};

// Catches EIdHTTPError alone, so an exception of another type escapes and fails the test. The
// steady clock keeps the duration right even if the system time is changed during the request.
TOutcome Fetch(TIdHTTP& http, const std::string& url) {
    TOutcome o;
    const auto start = std::chrono::steady_clock::now();
    try {
        o.Body = http.Get(url);
    } catch (const EIdHTTPError& e) {
        o.Failed = true;
        o.Body = e.Partial;
    }
    o.Took = std::chrono::steady_clock::now() - start;
    return o;
}

std::string Url(uint16_t port, const std::string& path = "/") {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

// The size line is hexadecimal: 10000 is 0x10000, or 65536, and must equal the number of x bytes
// that follow or the chunk framing breaks.
const std::string Chunk64k = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";

} // namespace

TEST(HttpHostile, EndlessAnswersAreCutOffAtTheirBounds) {
    // Each ends long before the time-out: what ends it is a bound on what is kept.
    struct TCase {
        const char* What;
        THostileScript Script;
        // The most body bytes that may be left after the failure: 0 where the answer never gets
        // past its headers, 2 where the body "OK" was complete before the trailers began.
        size_t MaxPartial;
    };
    const TCase cases[] = {
        {"close-delimited body", {"HTTP/1.1 200 OK\r\n\r\nOK|", std::string(65536, 'b')}, MaxBody},
        {"length of 10^17",
         {"HTTP/1.1 200 OK\r\nContent-Length: 100000000000000000\r\n\r\n", std::string(65536, 'b')},
         MaxBody},
        {"endless chunks",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", Chunk64k},
         MaxBody},
        {"chunk of 2^60-1",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFF\r\n",
          std::string(65536, 'b')},
         MaxBody},
        {"endless header lines",
         {"HTTP/1.1 200 OK\r\n", "X-Pad: " + std::string(91, 'p') + "\r\n"},
         0},
        {"endless interim answers", {"", "HTTP/1.1 100 Continue\r\nX-Pad: 1\r\n\r\n"}, 0},
        {"endless trailers",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nOK\r\n0\r\n", "X-T: 1\r\n"},
         2},
        {"endless chunk extensions",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
          "1;" + std::string(16000, 'e') + "\r\nb\r\n"},
         MaxBody},
    };
    for (const TCase& c : cases) {
        THostileServer server(c.Script);
        TIdHTTP http;
        const TOutcome o = Fetch(http, Url(server.Port()));
        EXPECT_TRUE(o.Failed) << c.What;
        EXPECT_LE(o.Body.size(), c.MaxPartial) << c.What;
        EXPECT_LT(o.Took, std::chrono::seconds(2)) << c.What;
        // Bounds the raw traffic as well as the body. With chunk extensions each 16,007 bytes on
        // the wire carry one body byte, so the body bound alone would let about 16 GB through.
        EXPECT_LT(server.BytesSent(), 64u << 20) << c.What;
    }
}

TEST(HttpHostile, WhatArrivesOfACutBodyIsItsStartUpToTheBound) {
    THostileServer server({"HTTP/1.1 200 OK\r\n\r\nOK|1|2|3|", std::string(4096, 'b')});
    TIdHTTP http;
    const TOutcome o = Fetch(http, Url(server.Port()));
    EXPECT_TRUE(o.Failed);
    // Must be an ASSERT, since the check after it reads the first 12 bytes: the nine of
    // "OK|1|2|3|" and three from the endless filler.
    ASSERT_EQ(o.Body.size(), MaxBody);
    EXPECT_EQ(o.Body.substr(0, 12), "OK|1|2|3|bbb");
}

TEST(HttpHostile, AnswersJustWithinTheBoundsAreTaken) {
    const std::string body(MaxBody, 'k');
    // Each padding line is 102 bytes, so the 17-byte status line and 589 of them make a head of
    // 60,095 bytes, which the client still has to accept.
    std::string head = "HTTP/1.1 200 OK\r\n";
    while (head.size() < 60000) head += "X-Pad: " + std::string(93, 'p') + "\r\n";
    // The same body in three framings: by Content-Length, as one chunk whose hexadecimal size
    // 100000 equals MaxBody, and with neither, where HTTP ends the body when the connection
    // closes.
    testsupport::TRawServer server(
        {{head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body, false},
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\n" + body +
              "\r\n0\r\n\r\n",
          false},
         {"HTTP/1.1 200 OK\r\n\r\n" + body}});
    TIdHTTP http;
    EXPECT_EQ(http.Get(Url(server.Port(), "/1")), body);
    EXPECT_EQ(http.Get(Url(server.Port(), "/2")), body);
    EXPECT_EQ(http.Get(Url(server.Port(), "/3")), body);
}

// Data keeps arriving in every case, so a time-out that started again with each read would not end
// these requests. The bounds around 1000 ms show that it covers the whole answer, whichever part
// of it is slow.
TEST(HttpHostile, DripFedAnswersEndAtTheTimeOut) {
    struct TCase {
        const char* What;
        THostileScript Script;
    };
    const TCase cases[] = {
        {"body", {"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nOK", "b", 20}},
        {"headers", {"HTTP/1.1 200 OK\r\n", "X", 20}},
        {"header lines", {"HTTP/1.1 200 OK\r\n", "X: y\r\n", 20}},
        {"status line", {"HTTP/1.1 2", "0", 20}},
    };
    for (const TCase& c : cases) {
        THostileServer server(c.Script);
        TIdHTTP http;
        http.TimeoutMs = 1000;
        const TOutcome o = Fetch(http, Url(server.Port()));
        EXPECT_TRUE(o.Failed) << c.What;
        EXPECT_GE(o.Took, std::chrono::milliseconds(990)) << c.What; // whole milliseconds
        EXPECT_LT(o.Took, std::chrono::milliseconds(1300)) << c.What;
    }
}

TEST(HttpHostile, CookiesKeptAreFewAndSmall) {
    // 10,000 cookies over a hundred answers on one connection, and some too large to keep.
    std::vector<testsupport::TRawReply> replies;
    for (int answer = 0; answer < 100; ++answer) {
        std::string head = "HTTP/1.1 200 OK\r\n";
        // Sent once, before the flood, and expected at the front of the final Cookie header: later
        // cookies must not push out the earliest one.
        if (answer == 0) head += "Set-Cookie: sid=first\r\n";
        head += "Set-Cookie: huge=" + std::string(5000, 'h') + "\r\n";
        for (int i = 0; i < 100; ++i) {
            // answer * 100 + i gives each cookie its own name, c0 to c9999, so none merely
            // replaces another and the limit on their number is really reached.
            head += "Set-Cookie: c" + std::to_string(answer * 100 + i) + "=" +
                    std::string(20, 'v') + "; Path=/\r\n";
        }
        replies.push_back({head + "Content-Length: 2\r\n\r\nOK", false});
    }
    replies.push_back({"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nlast"});
    testsupport::TRawServer server(replies);
    TIdHTTP http;
    for (int answer = 0; answer < 100; ++answer) {
        ASSERT_EQ(http.Get(Url(server.Port())), "OK") << answer;
    }
    EXPECT_EQ(http.Get(Url(server.Port())), "last");
    const auto requests = server.Requests();
    // One hundred answers and the final one. The last request is the one to look at, because it
    // goes out after all the cookies have been offered.
    ASSERT_EQ(requests.size(), 101u);
    const std::string& last = requests.back();
    const size_t at = last.find("\r\nCookie: ");
    ASSERT_NE(at, std::string::npos);
    // The searched text is 10 characters long, so the value starts at at + 10. The search for its
    // end starts at at + 2 to step over the line break that comes before "Cookie".
    const std::string cookie = last.substr(at + 10, last.find("\r\n", at + 2) - at - 10);
    EXPECT_LE(cookie.size(), 8192u);
    EXPECT_EQ(cookie.substr(0, 10), "sid=first;");
    EXPECT_EQ(cookie.find("huge="), std::string::npos);
    // Pairs are separated by semicolons, so n pairs hold n - 1 of them and the count starts at
    // one.
    size_t pairs = 1;
    for (char ch : cookie) pairs += ch == ';';
    EXPECT_LE(pairs, 50u);
    EXPECT_GE(pairs, 20u); // a fair number is still kept
}

// The value of a holds a bare carriage return, which would split the header line if sent back.
// That cookie has to be dropped whole, while b from the same answer is kept and stands alone in
// the next request.
TEST(HttpHostile, CookiesThatWouldBreakTheRequestAreNotKept) {
    testsupport::TRawServer server(
        {{"HTTP/1.1 200 OK\r\nSet-Cookie: a=1\rX-Evil: 1\r\nSet-Cookie: b=2\r\n"
          "Content-Length: 2\r\n\r\nOK",
          false},
         {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK"}});
    TIdHTTP http;
    EXPECT_EQ(http.Get(Url(server.Port())), "OK");
    EXPECT_EQ(http.Get(Url(server.Port())), "OK");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[1].find("\r\nCookie: b=2\r\n\r\n"), std::string::npos);
}

// The 20,000-character query must fail before anything reaches the server, which leaves its one
// reply for the second request. That one, with 8,000 characters, also shows that the client still
// works after the refusal.
TEST(HttpHostile, ARequestTooLongIsNeverSent) {
    testsupport::TRawServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK"}});
    TIdHTTP http;
    const TOutcome tooLong = Fetch(http, Url(server.Port(), "/?" + std::string(20000, 'q')));
    EXPECT_TRUE(tooLong.Failed);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(http.Get(Url(server.Port(), "/?" + std::string(8000, 'q'))), "OK");
}

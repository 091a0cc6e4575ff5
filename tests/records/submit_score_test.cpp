/*
 * Plays the web service with canned replies on the loopback interface and checks what SubmitScore
 * sends and shows. A submission is two requests: one for the version, whose answer decides whether
 * the result follows, and one with the result in encoded form, which SubmittedMessage decodes
 * again. A test starts its server, points the game at the port, submits, and then reads the
 * recorded requests and the message boxes kept by the fixture's machine.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "records/game_options.h"
#include "records/submit_score.h"
#include "scoreserver/result_message.h"
#include "services/web.h"
#include "support/game_fixture.h"
#include "support/hostile_server.h"
#include "support/raw_server.h"

using testsupport::OkReply;
using testsupport::TRawReply;
using testsupport::TRawServer;

namespace {

// The result message inside a recorded submission request; empty when it is not one.
std::string SubmittedMessage(const std::string& request) {
    const std::string head = "GET /cgi/version.pl?hs&prg=Pyrewick&inf=";
    if (request.compare(0, head.size(), head) != 0) return "";
    // The code runs up to the space before "HTTP/1.1". Without a space the count becomes larger
    // than the text, and substr then takes all that is left.
    const std::string code =
        request.substr(head.size(), request.find(' ', head.size()) - head.size());
    std::string message;
    return scoreserver::CodeToText(code, message) ? message : "";
}

class SubmitScoreTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CreateForm();
        // The text holds the message's own separator, to show that it goes out unchanged inside
        // the add field.
        records::GameOptions.AddText = "HI | THERE";
    }
    // The address is built from WebServiceHost at this moment, so PointAt has to come first.
    void Submit() {
        records::SubmitScore(form->MidHTTP, *form->Backend().System, shell::WebServiceURL(""),
                             "ANNA", 1234);
    }
    void PointAt(uint16_t port) { shell::WebServiceHost = "127.0.0.1:" + std::to_string(port); }
    // Compares whole lists, so a second box fails as well as a missing one. Tests that submit in a
    // loop must clear both lists between rounds.
    bool BoxShown() const {
        return machine.System.Messages == std::vector<std::string>{"Can't connect to server!"} &&
               machine.System.MessageTitles == std::vector<std::string>{"Information"};
    }
};

const std::string VersionRequestLine = "GET /cgi/version.pl?version&prg=Pyrewick HTTP/1.1\r\n";

} // namespace

TEST_F(SubmitScoreTest, AnswersBeginningWithOkSendTheResult) {
    struct TCase {
        std::string Reply;
        std::string P;
    };
    // P is the fifth field, and it counts only when a "|" closes it: "OK|1|2|3|4|5" gives "4",
    // while "OK|1|2|3|4" gives an empty one. The reply need only begin with OK, so OKAY passes
    // too.
    const TCase cases[] = {
        {OkReply("OK"), ""},
        {OkReply("OK|1|2|3|4|5"), "4"},
        {OkReply("OK|1|2|3|4"), ""},
        {OkReply("OKAY|a|b|c|tok|"), "tok"},
        // A 2xx body broken off still counts as far as it came.
        {"HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\nOK|1|2|3|4|", "4"},
    };
    for (const TCase& c : cases) {
        TRawServer server({{c.Reply}, {OkReply("thanks")}});
        PointAt(server.Port());
        Submit();
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 2u) << c.Reply;
        EXPECT_EQ(requests[0].substr(0, VersionRequestLine.size()), VersionRequestLine);
        // z pads with zeros to a multiple of 5. The 44 is the length of the message without P, the
        // padding and the 10 characters of the add text, which do not change the remainder. An
        // empty P gives 44 and one zero, "4" gives 45 and none, "tok" gives 47 and three.
        EXPECT_EQ(SubmittedMessage(requests[1]),
                  "type=0|name=ANNA|score=1234|key=K|p=" + c.P +
                      "|add=HI | THERE|z=" + std::string((5 - (44 + c.P.size()) % 5) % 5, '0'))
            << c.Reply;
        EXPECT_TRUE(machine.System.Messages.empty()) << c.Reply;
    }
}

TEST_F(SubmitScoreTest, OtherAnswersShowTheBoxAndSendNothing) {
    // The two letters must be capitals and both present, and the status must be a success: the 404
    // and 302 replies carry a body of OK and still fail.
    const std::string replies[] = {
        OkReply("ok"),
        OkReply("O"),
        OkReply(""),
        OkReply("Error"),
        OkReply("Ok|1|2|3|4|5"),
        "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nOK",
        "HTTP/1.1 302 Found\r\nLocation: /\r\nContent-Length: 2\r\n\r\nOK",
        "garbage\r\n\r\n",
    };
    for (const std::string& reply : replies) {
        machine.System.Messages.clear();
        machine.System.MessageTitles.clear();
        TRawServer server({{reply}, {OkReply("thanks")}});
        PointAt(server.Port());
        Submit();
        // One request also means that the redirect was not followed.
        EXPECT_EQ(server.Requests().size(), 1u) << reply;
        EXPECT_TRUE(BoxShown()) << reply;
    }
}

TEST_F(SubmitScoreTest, UnreachableServiceShowsTheBoxAtOnce) {
    PointAt(testsupport::ClosedPort());
    const auto start = std::chrono::steady_clock::now();
    Submit();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(BoxShown());
}

TEST_F(SubmitScoreTest, SilentServiceShowsTheBoxWithinFiveSeconds) {
    TRawServer server({{"", true, true}});
    PointAt(server.Port());
    const auto start = std::chrono::steady_clock::now();
    Submit();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(BoxShown());
}

// Once the version answer was good, the player sees no box, whether the submission gets an error
// status or no bytes at all.
TEST_F(SubmitScoreTest, FailedSubmissionIsQuiet) {
    for (const std::string& reply : {std::string("HTTP/1.1 500 Oops\r\n\r\n"), std::string("")}) {
        TRawServer server({{OkReply("OK|1|2|3|4|5")}, {reply}});
        PointAt(server.Port());
        EXPECT_NO_THROW(Submit());
        EXPECT_EQ(server.Requests().size(), 2u);
        EXPECT_TRUE(machine.System.Messages.empty());
    }
}

TEST_F(SubmitScoreTest, KeptConnectionAndCookiesCarryToTheSubmission) {
    // The body is exactly the 12 bytes announced, so the client can tell where the answer ends
    // while the connection stays open for the second request.
    TRawServer server(
        {{"HTTP/1.1 200 OK\r\nSet-Cookie: sid=7\r\nContent-Length: 12\r\n\r\nOK|1|2|3|4|5", false},
         {OkReply("thanks")}});
    PointAt(server.Port());
    Submit();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_NE(requests[1].find("\r\nCookie: sid=7\r\n\r\n"), std::string::npos);
}

TEST_F(SubmitScoreTest, ASubmissionReadAndLeftUnansweredIsNotSentAgain) {
    // The third reply is there for a repeated submission; two requests on one connection show that
    // it was not fetched. A repeat could enter the same result twice, as the server had already
    // read it.
    TRawServer server({{OkReply("OK|1|2|3|4|5"), false}, {"", true}, {OkReply("again")}});
    PointAt(server.Port());
    Submit();
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_TRUE(machine.System.Messages.empty());
}

TEST_F(SubmitScoreTest, AFifthFieldBeyondItsBoundSendsNothing) {
    struct TCase {
        size_t Length;
        bool Sent;
    };
    // The bound of 1024 is inclusive. One character more and the result is dropped without a word:
    // no second request, and no box either, since the answer did begin with OK.
    for (const TCase& c : {TCase{1024, true}, TCase{1025, false}, TCase{900000, false}}) {
        const std::string token(c.Length, 't');
        TRawServer server({{OkReply("OK|1|2|3|" + token + "|5")}, {OkReply("thanks")}});
        PointAt(server.Port());
        Submit();
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), c.Sent ? 2u : 1u) << c.Length;
        if (c.Sent) {
            EXPECT_NE(SubmittedMessage(requests[1]).find("|p=" + token + "|"), std::string::npos);
        }
        EXPECT_TRUE(machine.System.Messages.empty()) << c.Length;
    }
}

TEST_F(SubmitScoreTest, AnEndlessVersionAnswerIsCutOffAndTheRequestsStaySmall) {
    // A fifth field without end: what is kept of the answer holds no fifth "|".
    testsupport::THostileServer server(
        {"HTTP/1.1 200 OK\r\n\r\nOK|1|2|3|", std::string(65536, 't')});
    PointAt(server.Port());
    const auto start = std::chrono::steady_clock::now();
    Submit();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_LT(requests[1].size(), 1024u);
    // "type=0|name=ANNA|score=1234|key=K" is 33 characters long, so the empty p field starts at
    // index 33. Unlike the overlong field that is closed by a "|", an unclosed one counts as empty
    // and the result is still sent.
    EXPECT_EQ(SubmittedMessage(requests[1]).find("|p=|"), 33u);
    EXPECT_TRUE(machine.System.Messages.empty());
}

TEST_F(SubmitScoreTest, ADripFedVersionAnswerShowsTheBoxWithinItsTimeOut) {
    // The header goes on without end in small pieces, so a time limit that began anew with each
    // piece would not run out. The bound below is on the whole wait.
    testsupport::THostileServer server({"HTTP/1.1 200 OK\r\n", "X: y\r\n", 50});
    PointAt(server.Port());
    const auto start = std::chrono::steady_clock::now();
    Submit();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(server.Requests().size(), 1u);
}

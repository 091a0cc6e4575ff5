/*
 * Runs the score service on a local port over a scratch database and talks to it by HTTP, as a
 * game and a browser would. A result takes two requests: one fetches a token, the next sends a
 * coded message carrying that token, which the service accepts once. The tests then look at both
 * ends, at the status and page a client gets and at the results held in the service's store. One
 * test runs the service as a separate program to see its exit codes, and another sends results
 * through the game's own submission code.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "records/code_alphabet.h"
#include "records/result_code.h"
#include "records/submit_score.h"
#include "scoreserver/pages.h"
#include "services/web.h"
#include "support/counting_vfs.h"
#include "support/game_fixture.h"
#include "support/raw_server.h"
#include "support/running_service.h"
#include "support/service_process.h"
#include "world/game_state.h"

using testsupport::TRunningService;
using testsupport::TServiceProgram;

namespace {

// WorldPage is built from Script at start-up, so Script has to stay above it: strings at namespace
// scope in one source are initialised in the order they are written.
const std::string Script = "/cgi/version.pl";
const std::string WorldPage = Script + "?prg=Pyrewick&type=0&show";

// The two limits turn a service that hangs into an empty result, after 2 s for connecting or 5 s
// for reading, so that a test fails instead of blocking.
std::unique_ptr<httplib::Client> ClientOf(const TRunningService& service) {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", service.Port());
    client->set_connection_timeout(2, 0);
    client->set_read_timeout(5, 0);
    return client;
}

std::string TokenFrom(const std::string& versionAnswer) {
    return records::VersionAnswerField(versionAnswer);
}

// Text becomes bits and bits become code symbols. The test for malformed input repeats these two
// steps by hand, because it also codes messages that ResultMessage would not build.
std::string SubmissionPath(const std::string& message) {
    return Script + "?hs&prg=Pyrewick&inf=" + records::BitsToCode(records::TextToBits(message));
}

class ScoreServerTest : public ::testing::Test {
protected:
    // The same path comes back on each call within a test, which is what lets a second service
    // open the results that an earlier one left.
    std::string Database() const { return folder.Path() + "/scores.db"; }
    // Asks for a token and sends a result with it; the submission's status.
    int Submit(httplib::Client& client, const std::string& name, int32_t score,
               const std::string& add) {
        // Each call fetches a fresh token, so calls do not depend on each other. A result of -1
        // means that no token was obtained or that the submission got no answer; anything else is
        // the HTTP status of the submission itself.
        auto version = client.Get((Script + "?version&prg=Pyrewick").c_str());
        if (!version || version->status != 200) return -1;
        auto res = client.Get(
            SubmissionPath(records::ResultMessage(name, score, TokenFrom(version->body), add))
                .c_str());
        return res ? res->status : -1;
    }
    // A failed request gives an empty string, in which nothing is ever found. A check that some
    // text is absent passes on it too, so it needs a check for expected text on the same page
    // beside it.
    std::string Page(httplib::Client& client) {
        auto res = client.Get(WorldPage.c_str());
        return res && res->status == 200 ? res->body : "";
    }
    // As a fixture member it outlives the services, which are locals of the test bodies, so the
    // database file is closed before its folder goes.
    testsupport::TScratchFolder folder;
};

} // namespace

TEST_F(ScoreServerTest, Endpoints) {
    TRunningService service(Database());
    ASSERT_GT(service.Port(), 0);
    auto client = ClientOf(service);

    auto home = client->Get("/");
    ASSERT_TRUE(home);
    EXPECT_EQ(home->status, 200);
    // The link is matched in its HTML form, where each & of the address is written as &amp;.
    EXPECT_NE(home->body.find("href=\"/cgi/version.pl?prg=Pyrewick&amp;type=0&amp;show\""),
              std::string::npos);

    auto version = client->Get((Script + "?version&prg=Pyrewick").c_str());
    ASSERT_TRUE(version);
    EXPECT_EQ(version->status, 200);
    EXPECT_EQ(version->body.substr(0, 3), "OK|");
    const std::string token = TokenFrom(version->body);
    EXPECT_EQ(token.size(), 32u);
    auto again = client->Get((Script + "?version&prg=Pyrewick").c_str());
    ASSERT_TRUE(again);
    EXPECT_NE(TokenFrom(again->body), token); // one-time tokens

    auto world = client->Get(WorldPage.c_str());
    ASSERT_TRUE(world);
    EXPECT_EQ(world->status, 200);
    EXPECT_EQ(world->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(world->body.find("<meta charset=\"utf-8\">"), std::string::npos);

    // Each path misses a valid request by one thing: an unknown path, no query, another program's
    // name, no type or show, a type other than 0, and another script name.
    for (const std::string& path : {std::string("/nothing"), Script, Script + "?version&prg=Other",
                                    Script + "?prg=Pyrewick", Script + "?prg=Pyrewick&type=1&show",
                                    std::string("/cgi/other.pl?version&prg=Pyrewick")}) {
        auto res = client->Get(path.c_str());
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
}

TEST_F(ScoreServerTest, MalformedReplayedAndOversizedSubmissionsStoreNothing) {
    TRunningService service(Database());
    auto client = ClientOf(service);
    auto version = client->Get((Script + "?version&prg=Pyrewick").c_str());
    ASSERT_TRUE(version);
    const std::string token = TokenFrom(version->body);
    auto code = [](const std::string& message) {
        return records::BitsToCode(records::TextToBits(message));
    };
    const std::string good = records::ResultMessage("ANNA", 500, token, "HI");
    const std::string hs = Script + "?hs&prg=Pyrewick&inf=";
    // Apart from the one with the token "unknown" and the two without a message, these carry the
    // live token, so a refusal is due to the flaw alone. The first swaps the symbol at index 16
    // and keeps the length, the fourth replaces the six characters of "type=0", and 99999999999 is
    // beyond a 32-bit score, whose largest value is 2147483647. Two inf parameters are refused
    // although the first would be accepted by itself.
    const std::string bad[] = {
        hs + code(good).substr(0, 16) + "!" + code(good).substr(17), // not a code symbol
        hs + code(good).substr(0, code(good).size() - 1),            // not whole bytes
        hs + code(records::ResultMessage("ANNA", 500, "unknown", "HI")),
        hs + code("type=1" + good.substr(6)),
        hs + code("type=0|name=ANNA|score=5|key=Q|p=" + token + "|add=|z=0"),
        hs + code("type=0|name=ANNA|score=5x|key=K|p=" + token + "|add=|z="),
        hs + code("type=0|name=ANNA|score=99999999999|key=K|p=" + token + "|add=|z=0000"),
        hs +
            code("type=0|name=ANNA|score=5|key=K|p=" + token + "|add=|z=00000"), // too much padding
        hs + code("type=0|name=ANNA|key=K|p=" + token + "|add=xy|z=0"),          // no score
        hs + code("type=0|name=ANNA|score=5|key=K|p=" + token + "|add=x00000"),  // no z field
        hs,
        Script + "?hs&prg=Pyrewick",
        hs + code(good) + "&inf=" + code(records::ResultMessage("BOB", 1, token, "")),
        hs + code(good) + std::string(5000, '0'), // oversized
    };
    // Any status from 400 to 499 will do: the sender has to be blamed, while a 5xx would mean that
    // bad input had upset the service.
    for (const std::string& path : bad) {
        auto res = client->Get(path.c_str());
        ASSERT_TRUE(res) << path;
        EXPECT_GE(res->status, 400) << path;
        EXPECT_LT(res->status, 500) << path;
    }
    EXPECT_EQ(service.Store().ResultCount(), 0);

    // The token was not used up by the refused ones; it serves once, and once only.
    auto first = client->Get((hs + code(good)).c_str());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    auto replay = client->Get((hs + code(good)).c_str());
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->status, 403);
    EXPECT_EQ(service.Store().ResultCount(), 1);
}

TEST_F(ScoreServerTest, RandomCodesAndTargetsAreRefusedAndTheServiceGoesOn) {
    TRunningService service(Database());
    auto client = ClientOf(service);
    // The fixed seed gives the same 300 requests on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    // The added characters include those with a meaning in a URL: % starts an escape, while & and
    // = split the query into other parameters than intended.
    const std::string symbols = std::string(records::CodeAlphabet) + "%+&=|<>!~._-";
    for (int round = 0; round < 300; ++round) {
        std::string inf;
        // The length is a multiple of 8, from 8 symbols when rng() % 12 is 0 to 96 when it is 11,
        // so a wrong length is not what gets most of these refused.
        for (size_t n = 8 * (1 + rng() % 12); n > 0; --n) inf += symbols[rng() % symbols.size()];
        // Rounds 0, 3, 6 and so on put the random text in place of the whole query; the other 200
        // of the 300 put it in the message only.
        const std::string path =
            round % 3 == 0 ? "/cgi/version.pl?" + inf : Script + "?hs&prg=Pyrewick&inf=" + inf;
        auto res = client->Get(path.c_str());
        ASSERT_TRUE(res) << path;
        EXPECT_GE(res->status, 400) << path;
        EXPECT_LT(res->status, 500) << path;
    }
    EXPECT_EQ(service.Store().ResultCount(), 0);
    EXPECT_EQ(Submit(*client, "STILL", 1, ""), 200);
}

TEST_F(ScoreServerTest, StoredTextIsShownEscaped) {
    TRunningService service(Database());
    auto client = ClientOf(service);
    // The byte \xe9 is é in a single-byte Western code page. The page is UTF-8, so it has to come
    // out as the two bytes \xc3\xa9 expected below.
    ASSERT_EQ(Submit(*client, "<script>alert(1)</script>", 900, "TOM & JERRY <b>\"'\xe9"), 200);
    ASSERT_EQ(Submit(*client, "LOW", 100, ""), 200);
    const std::string page = Page(*client);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("TOM &amp; JERRY &lt;b&gt;&quot;&#39;\xc3\xa9"), std::string::npos);
    EXPECT_LT(page.find("900"), page.find("LOW")); // best first
    // Control characters cannot stand in the page as they are. Of the four bytes given here, 'a'
    // stays and the other three, the line feed included, each turn into U+FFFD, which is EF BF BD
    // in UTF-8.
    EXPECT_EQ(scoreserver::HtmlText(std::string("a\x01\x7f\n", 4)),
              "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(ScoreServerTest, ConcurrentSubmissionsAreAllStored) {
    TRunningService service(Database());
    // The threads only count their successes here; the checks are made on the main thread after
    // the joins, when the total can no longer change.
    std::atomic<int> accepted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 20; ++t) {
        threads.emplace_back([&, t] {
            // One connection each, as a game keeps: a connection a client has just closed still
            // counts against its address until the service has seen the close, and on a busy
            // machine twenty clients that open one per request outrun that.
            auto client = ClientOf(service);
            client->set_keep_alive(true);
            for (int i = 0; i < 10; ++i) {
                if (Submit(*client, "P" + std::to_string(t), t * 100 + i, "") == 200) ++accepted;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(accepted.load(), 200);
    EXPECT_EQ(service.Store().ResultCount(), 200);
    const auto best = service.Store().Best(1);
    ASSERT_EQ(best.size(), 1u);
    // The highest score comes from the last round of the last thread: 19 * 100 + 9 = 1909.
    EXPECT_EQ(best[0].Score, 1909);
}

TEST_F(ScoreServerTest, DataAndTokensOutliveARestart) {
    std::string token;
    {
        // The inner block ends the first service, and its client before it, so that the second one
        // opens a database nobody else is using. The token is fetched but not spent, to be used
        // after the restart.
        TRunningService service(Database());
        auto client = ClientOf(service);
        ASSERT_EQ(Submit(*client, "KEPT", 4242, ""), 200);
        auto version = client->Get((Script + "?version&prg=Pyrewick").c_str());
        ASSERT_TRUE(version);
        token = TokenFrom(version->body);
    }
    TRunningService service(Database());
    auto client = ClientOf(service);
    EXPECT_NE(Page(*client).find("KEPT"), std::string::npos);
    auto res = client->Get(SubmissionPath(records::ResultMessage("LATER", 1, token, "")).c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(service.Store().ResultCount(), 2);
}

TEST_F(ScoreServerTest, ProgramServesAndStopsCleanlyOnSigterm) {
    // The program takes its port from the command line, so a number has to be picked before it
    // starts.
    const uint16_t port = testsupport::ClosedPort();
    TServiceProgram process({"--port", std::to_string(port), "--database", Database()},
                            folder.File("errors"));
    ASSERT_TRUE(process.Started());
    ASSERT_TRUE(process.WaitUntilServing(port, 5000)) << process.Errors();
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(0, 200000);
    ASSERT_EQ(Submit(client, "SIG", 77, ""), 200);
    process.Signal(SIGTERM);
    EXPECT_EQ(process.WaitForEnd(5000), 0);

    TServiceProgram help({"--help"}, folder.File("help"));
    EXPECT_EQ(help.WaitForEnd(5000), 0);
    TServiceProgram wrong({"--bogus"}, folder.File("wrong"));
    // The exit code tells the cases apart: 0 for an ordered stop or for help, 2 for arguments the
    // program does not know.
    EXPECT_EQ(wrong.WaitForEnd(5000), 2);
}

// A full disk refuses the result as unavailable, not as the service's own fault, and the
// token stays good for when there is room again.
TEST_F(ScoreServerTest, AFullDiskAnswersUnavailableAndKeepsTheToken) {
    // Declared ahead of the service so that it is in place before the database is opened and is
    // destroyed only after the service has gone.
    testsupport::TCountingVfs vfs;
    TRunningService service(Database());
    ASSERT_GT(service.Port(), 0);
    auto client = ClientOf(service);
    auto version = client->Get((Script + "?version&prg=Pyrewick").c_str());
    ASSERT_TRUE(version);
    // The very same request is sent twice, so its success the second time shows that the failed
    // attempt did not spend the token.
    const std::string submission =
        SubmissionPath(records::ResultMessage("ANN", 77, TokenFrom(version->body), ""));

    vfs.FailWrites(true);
    auto refused = client->Get(submission.c_str());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    // Handing out a token still works while writes fail; only storing a result is refused.
    auto stillIssued = client->Get((Script + "?version&prg=Pyrewick").c_str());
    ASSERT_TRUE(stillIssued);
    EXPECT_EQ(stillIssued->status, 200);

    vfs.FailWrites(false);
    auto stored = client->Get(submission.c_str());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200);
    EXPECT_EQ(service.Store().ResultCount(), 1);
}

// The game's own submission, all the way into the service's page.
class SubmitToServiceTest : public testsupport::GameTest {
protected:
    // The name and score are read from the game's globals at the moment of the call, so a test
    // sets them first.
    void Submit() {
        records::SubmitScore(form->MidHTTP, *form->Backend().System, shell::WebServiceURL(""),
                             world::PlayerName, world::GameScore);
    }
};

TEST_F(SubmitToServiceTest, ResultArrivesOnTheWorldPage) {
    TRunningService service(folder->Path() + "/scores.db");
    // Points the game at this test's service; it has to be set before Submit asks for the
    // service's URL.
    shell::WebServiceHost = service.Host();
    CreateForm();
    world::PlayerName = "ZOE";
    world::GameScore = 31337;
    Submit();
    EXPECT_TRUE(machine.System.Messages.empty());
    // Up to ten results are asked for, so finding one shows that the game sent its result once and
    // not twice.
    const auto best = service.Store().Best(10);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].Name, "ZOE");
    EXPECT_EQ(best[0].Score, 31337);
    // A second result in the same run goes through the same client and its kept connection.
    world::GameScore = 5;
    Submit();
    EXPECT_EQ(service.Store().ResultCount(), 2);
    form.reset(); // lets go of the kept connection before the service stops
}

// A game that ends with a new high score, sent to the web service running beside it.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/http_client.h"
#include "records/high_scores.h"
#include "services/input_flags.h"
#include "services/screens.h"
#include "services/web.h"
#include "support/raw_server.h"
#include "support/running_service.h"
#include "world/built_game.h"
#include "world/game_dialog.h"
#include "world/game_state.h"

namespace {

using namespace world;

class WorldSubmission : public worldtest::BuiltGameTest {
protected:
    // A game lost with 5000 points, "ZOE" typed into the name entry, Y to the send query.
    // The seconds the Y tick took.
    double PlayLoseAndSend() {
        StartWithBuiltData();
        PickNewGame();
        TickUntil([] { return GameDialog == gdNone; }, 100);
        EXPECT_EQ(GameDialog, gdNone);
        GameScore = 5000;
        ShowGameDialog(gdGameOver);
        TickUntil([] { return GameDialog != gdGameOver; }, 100);
        EXPECT_EQ(GameDialog, gdNameEntry);
        for (char c : std::string("zoe\r")) {
            form->Application().KeyPress(c);
            Tick();
        }
        EXPECT_EQ(GameDialog, gdSendQuery);
        Hold(shell::isYes);
        const auto start = std::chrono::steady_clock::now();
        Tick();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        Release(shell::isYes);
        return took.count();
    }
};

} // namespace

TEST_F(WorldSubmission, TheResultIsOnTheWorldPage) {
    testsupport::TRunningService service(folder->Path() + "/scores.db");
    shell::WebServiceHost = service.Host();
    PlayLoseAndSend();
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
    EXPECT_TRUE(machine.System.Messages.empty());
    const auto best = service.Store().Best(10);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].Name, "ZOE");
    EXPECT_EQ(best[0].Score, 5000);
    EXPECT_EQ(records::HighScores[1].Name, "ZOE");
    // The page the View button opens shows it.
    platform::TIdHTTP browser;
    const std::string page = browser.Get(shell::WorldHighScoreURL());
    EXPECT_NE(page.find("<td class=\"name\">ZOE</td><td class=\"score\">5000</td>"),
              std::string::npos);
    form.reset(); // lets go of the kept connection before the service stops
}

TEST_F(WorldSubmission, AStoppedServiceIsReportedAndTheGameStillEndsOnTheTable) {
    shell::WebServiceHost = "127.0.0.1:" + std::to_string(testsupport::ClosedPort());
    EXPECT_LT(PlayLoseAndSend(), 5.0);
    EXPECT_EQ(machine.System.Messages, std::vector<std::string>{"Can't connect to server!"});
    EXPECT_EQ(machine.System.MessageTitles, std::vector<std::string>{"Information"});
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
    Tick();
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
}

TEST_F(WorldSubmission, ASilentServiceIsGivenUpWithinFiveSeconds) {
    testsupport::TRawServer server({{"", true, true}});
    shell::WebServiceHost = "127.0.0.1:" + std::to_string(server.Port());
    EXPECT_LT(PlayLoseAndSend(), 5.0);
    EXPECT_EQ(machine.System.Messages, std::vector<std::string>{"Can't connect to server!"});
    EXPECT_EQ(shell::CurrentScreen, shell::scHighScores);
}

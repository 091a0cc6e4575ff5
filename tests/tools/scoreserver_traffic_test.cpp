// The web service under real traffic: kept-alive and pipelined requests, idle, slow and crowding
// peers, a second service on its port, and many games at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "bench/http_load.h"
#include "support/raw_server.h"
#include "support/running_service.h"
#include "support/scratch_folder.h"
#include "support/service_process.h"

using testsupport::TRunningService;

namespace {

using TClock = std::chrono::steady_clock;

const std::string VersionTarget = "/cgi/version.pl?version&prg=Pyrewick";
const std::string WorldTarget = "/cgi/version.pl?prg=Pyrewick&type=0&show";

// The peers below need more descriptors than a shell's default soft limit gives.
bool EnoughDescriptors(rlim_t needed) {
    // Raises the soft limit only when it is too low, and then right up to the hard one. With a
    // soft limit of 1024, a hard one of 4096 and 3000 needed, it becomes 4096 and the answer is
    // true; with a hard limit of 2048 the answer is false and the caller skips its test. The
    // raised limit holds for the whole process, later tests included.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur < needed && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur >= needed;
}

// The address of the hostile peer number i: 127.0.0.2 and up, `perAddress` to an address.
std::string HostileAddress(int i, int perAddress) {
    const int n = 2 + i / perAddress;
    return "127.0." + std::to_string(n / 256) + "." + std::to_string(n % 256);
}

// True when the service has closed the connection (an end of file or a reset is readable).
bool ClosedByService(int fd) {
    // Never blocks: poll returns at once, and nothing to read means still open. The byte is only
    // peeked at, so the call can be repeated without changing what the next one sees. Data waiting
    // ahead of an end of file counts as open.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    char byte;
    const ssize_t r = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// Owns its descriptors and closes them even when an ASSERT leaves the test early. Negative
// entries, from a failed connect or a socket closed by hand, are passed over. A copy would close
// the same numbers a second time, so pass it by reference.
struct TSockets {
    std::vector<int> Fds;
    ~TSockets() {
        for (int fd : Fds)
            if (fd >= 0) ::close(fd);
    }
};

// `count` games from 127.0.0.1 at once; every one must have both answers within `seconds`.
void ExpectGamesAnsweredWithin(uint16_t port, int count, double seconds,
                               const std::string& source = "127.0.0.1") {
    std::vector<httpload::TConversation> games;
    for (int i = 0; i < count; ++i) games.push_back(httpload::GamePair(port, "G", i, source));
    // The run may take 5 s longer than the games are allowed, so a slow game is counted as late
    // with its time known instead of ending as an error.
    httpload::Run(port, games, seconds + 5);
    int late = 0;
    for (const auto& game : games) {
        // An ASSERT here leaves this helper only; the calling test carries on with its next
        // statement.
        ASSERT_EQ(game.Error, "");
        ASSERT_EQ(game.Answers.size(), 2u);
        EXPECT_EQ(game.Answers[0].Status, 200);
        EXPECT_EQ(game.Answers[1].Status, 200);
        if (game.EndSeconds > seconds) ++late;
    }
    EXPECT_EQ(late, 0) << "of " << count << " games, answered after " << seconds << " s";
}

class ScoreServerTrafficTest : public ::testing::Test {
protected:
    // Tests that start several services give each its own file name, so that they do not meet in
    // one database.
    std::string Database(const char* name = "scores.db") const {
        return folder.Path() + "/" + name;
    }
    testsupport::TScratchFolder folder;
};

} // namespace

TEST_F(ScoreServerTrafficTest, KeptAliveRequestsAreAnsweredWithoutAStall) {
    TRunningService service(Database());
    const uint16_t port = static_cast<uint16_t>(service.Port());
    // The first request of a connection never waits; it is every later one that would wait for
    // the peer's delayed acknowledgement.
    for (const std::string& target : {VersionTarget, WorldTarget, std::string("/")}) {
        // One connection sends the same request 20 times, which gives 19 later answers to time.
        std::vector<httpload::TConversation> one{
            httpload::Repeat(httpload::GameRequest(target, port), 20)};
        httpload::Run(port, one, 10);
        ASSERT_EQ(one[0].Error, "") << target;
        ASSERT_EQ(one[0].Answers.size(), 20u) << target;
        std::vector<double> later;
        for (size_t i = 1; i < one[0].Answers.size(); ++i) {
            EXPECT_EQ(one[0].Answers[i].Status, 200) << target;
            later.push_back(one[0].Answers[i].Seconds);
        }
        // A delayed acknowledgement on Linux costs about 40 ms, well above this 15 ms. The median
        // is used so that a few answers held up by a busy machine do not fail the test, while a
        // stall on every request does.
        EXPECT_LT(httpload::Percentile(later, 50), 0.015) << target;
    }
}

TEST_F(ScoreServerTrafficTest, PipelinedRequestsAreAnsweredInOrderOrRefusedAtOnce) {
    TRunningService service(Database());
    const uint16_t port = static_cast<uint16_t>(service.Port());
    const std::string targets[] = {VersionTarget, WorldTarget, "/nothing"};
    const int statuses[] = {200, 200, 404};
    // 3 requests are a modest batch; 100 may be more than the service takes on one connection, and
    // then it may answer only the first part and close.
    for (int count : {3, 100}) {
        std::string bytes;
        // The targets take turns, so the statuses have to run 200, 200, 404, 200 and so on; a lost
        // or swapped answer breaks that pattern at its index.
        for (int i = 0; i < count; ++i) bytes += httpload::GameRequest(targets[i % 3], port);
        httpload::TConversation c;
        // Everything is sent in one piece before the first answer, and later calls add nothing.
        // The lambda refers to locals of this round of the loop, so the run must finish within it.
        c.Next = [&](const std::vector<httpload::TAnswer>& answers, int& expected) {
            expected = count;
            return answers.empty() ? bytes : std::string();
        };
        std::vector<httpload::TConversation> one{c};
        const TClock::time_point start = TClock::now();
        httpload::Run(port, one, 10);
        const double took = std::chrono::duration<double>(TClock::now() - start).count();
        const auto& answers = one[0].Answers;
        ASSERT_FALSE(answers.empty()) << count;
        for (size_t i = 0; i < answers.size(); ++i) {
            EXPECT_EQ(answers[i].Status, statuses[i % 3]) << count << " #" << i;
        }
        EXPECT_EQ(answers[0].Body.substr(0, 3), "OK|") << count;
        if (static_cast<int>(answers.size()) < count) {
            // Not all answered: the last answer must have said so, and nobody waits for more.
            EXPECT_TRUE(answers.back().Close) << count << ": " << answers.size() << " answers";
        } else {
            EXPECT_EQ(one[0].Error, "") << count;
        }
        // The run itself would wait up to 10 s, so a connection left hanging after a partial
        // answer shows up here.
        EXPECT_LT(took, 0.5) << count;
    }
}

TEST_F(ScoreServerTrafficTest, ASecondServiceOnThePortIsRefused) {
    TRunningService service(Database());
    ASSERT_GT(service.Port(), 0);
    // It has a database of its own, so the port is the only thing the two can clash over. On
    // Linux, listeners that set SO_REUSEPORT can share a port without an error and split the
    // clients between them, which must not happen here.
    scoreserver::TScoreServer second(Database("second.db"));
    EXPECT_EQ(second.Bind("127.0.0.1", service.Port()), -1);

    // The program says so and ends.
    const std::string portText = std::to_string(service.Port());
    testsupport::TServiceProgram program({"--port", portText, "--database", Database("third.db")},
                                         folder.File("stderr.txt"));
    ASSERT_TRUE(program.Started());
    const int ended = program.WaitForEnd(5000);
    ASSERT_NE(ended, -1) << "a second service on the port kept running";
    // 1 stands for a failure to start, apart from the 2 that unknown arguments give.
    EXPECT_EQ(ended, 1);
    const std::string errors = program.Errors();
    EXPECT_NE(errors.find("cannot listen on 127.0.0.1:" + portText), std::string::npos) << errors;
    EXPECT_NE(errors.find("in use"), std::string::npos) << errors;
    // The first one goes on serving.
    ExpectGamesAnsweredWithin(static_cast<uint16_t>(service.Port()), 1, 1.0);
}

TEST_F(ScoreServerTrafficTest, IdleConnectionsLeaveOthersAnswered) {
    // The service runs inside the test process, so both ends of a connection count here: 1000 idle
    // peers take about 2000 descriptors, and the games need some more.
    if (!EnoughDescriptors(3000)) GTEST_SKIP() << "fewer than 3000 descriptors";
    TRunningService service(Database());
    const uint16_t port = static_cast<uint16_t>(service.Port());
    TSockets idle;
    // 25 to an address makes 40 addresses, so the load is the number of connections and not a
    // crowd from a single address.
    for (int i = 0; i < 1000; ++i)
        idle.Fds.push_back(httpload::ConnectFrom(HostileAddress(i, 25), port));
    for (int fd : idle.Fds) ASSERT_GE(fd, 0);
    ExpectGamesAnsweredWithin(port, 20, 1.0);
}

TEST_F(ScoreServerTrafficTest, SlowClientsAreCutOffAndOthersAnswered) {
    TRunningService service(Database());
    const uint16_t port = static_cast<uint16_t>(service.Port());
    TSockets slow;
    for (int i = 0; i < 100; ++i) {
        slow.Fds.push_back(httpload::ConnectFrom(HostileAddress(i, 10), port));
        ASSERT_GE(slow.Fds.back(), 0);
        // The empty line that ends the headers is missing, so the request is never complete and
        // the service can only go on waiting or give up.
        const std::string line = "GET / HTTP/1.1\r\nHost: x\r\n";
        ASSERT_EQ(::send(slow.Fds.back(), line.data(), line.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(line.size()));
    }
    // A header line every 3 s from each, for at most 12 s; the service must end them itself.
    const TClock::time_point start = TClock::now();
    // Sleeping until start plus 3, 6, 9 and 12 s keeps the pace even if a round takes long, and
    // the thread ends early once every connection is closed. It reads slow.Fds, which nobody
    // changes while it runs. MSG_NOSIGNAL is needed because writing to a connection the service
    // has closed would otherwise raise SIGPIPE and end the test process.
    std::thread dripper([&] {
        for (int round = 1; round <= 4; ++round) {
            std::this_thread::sleep_until(start + std::chrono::seconds(3 * round));
            bool anyOpen = false;
            for (int fd : slow.Fds) {
                if (ClosedByService(fd)) continue;
                anyOpen = true;
                ::send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            if (!anyOpen) return;
        }
    });
    ExpectGamesAnsweredWithin(port, 20, 1.0);
    // The join is reached even if the games fail, since their ASSERTs return only from the helper.
    // Destroying a thread that was not joined would end the whole process.
    dripper.join();
    int open = 0;
    for (int fd : slow.Fds) open += ClosedByService(fd) ? 0 : 1;
    EXPECT_EQ(open, 0) << "slow connections still open after 12 s";
}

TEST_F(ScoreServerTrafficTest, ConnectionsPerAddressAreLimited) {
    TRunningService service(Database());
    const uint16_t port = static_cast<uint16_t>(service.Port());
    TSockets crowd;
    for (int i = 0; i < 200; ++i) crowd.Fds.push_back(httpload::ConnectFrom("127.0.0.2", port));
    // The connects succeed even for those over the limit, because the kernel completes them before
    // the service sees the connection and can close it.
    for (int fd : crowd.Fds) ASSERT_GE(fd, 0);
    // Those over the limit are closed at once; wait a bounded while for the service to get to them.
    int closed = 0;
    // At most 40 waits of 50 ms, so 2 s. The count starts from 0 each time because closed sockets
    // keep reading as closed and would be added again.
    for (int wait = 0; wait < 40 && closed < 100; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        closed = 0;
        for (int fd : crowd.Fds) closed += ClosedByService(fd) ? 1 : 0;
    }
    EXPECT_GE(closed, 100);
    EXPECT_LT(closed, 200);
    ExpectGamesAnsweredWithin(port, 20, 1.0);
}

TEST_F(ScoreServerTrafficTest, ManyGamesAtOnceAreAllAnsweredWithinASecond) {
    if (!EnoughDescriptors(1500)) GTEST_SKIP() << "fewer than 1500 descriptors";
    TRunningService service(Database());
    const uint16_t port = static_cast<uint16_t>(service.Port());
    std::vector<httpload::TConversation> games;
    for (int i = 0; i < 500; ++i) {
        games.push_back(
            httpload::GamePair(port, "P" + std::to_string(i), i, HostileAddress(i, 20)));
    }
    httpload::Run(port, games, 10);
    std::vector<double> ends;
    for (const auto& game : games) {
        ASSERT_EQ(game.Error, "");
        ASSERT_EQ(game.Answers.size(), 2u);
        EXPECT_EQ(game.Answers[1].Status, 200);
        ends.push_back(game.EndSeconds);
    }
    // The 100th percentile is the slowest game, so this bounds every one of them.
    EXPECT_LT(httpload::Percentile(ends, 100), 1.0);
    EXPECT_EQ(service.Store().ResultCount(), 500);
}

TEST_F(ScoreServerTrafficTest, ConnectionsInAllAreLimited) {
    scoreserver::TServiceLimits limits;
    limits.Connections = 40;
    limits.Threads = 1; // the limit is shared out between the threads
    testsupport::TRunningService service(Database(), limits);
    const uint16_t port = static_cast<uint16_t>(service.Port());
    TSockets crowd;
    // One connection per address, so that only the overall limit can hold any of them back.
    for (int i = 0; i < 60; ++i)
        crowd.Fds.push_back(httpload::ConnectFrom(HostileAddress(i, 1), port));
    for (int fd : crowd.Fds) ASSERT_GE(fd, 0);
    // Those beyond the limit wait in the listening queue, holding no descriptor of the service.
    size_t held = 0;
    for (int wait = 0; wait < 40 && held < 40; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        held = service.OpenConnections();
    }
    // The count has reached 40 by now; the extra wait gives the service time to go past the limit
    // if it were going to.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(service.OpenConnections(), 40u);
    // Room again once most of the crowd has gone; the rest are taken in and a game too.
    for (size_t i = 0; i < 50; ++i) ::close(std::exchange(crowd.Fds[i], -1));
    ExpectGamesAnsweredWithin(port, 20, 1.0);
    EXPECT_LE(service.OpenConnections(), 40u);
}

TEST_F(ScoreServerTrafficTest, TheProgramRaisesItsDescriptorLimitToTheHardLimit) {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // The child starts with a soft limit of 256, so a hard limit no higher than that would leave
    // no rise to see.
    if (limit.rlim_max <= 256) GTEST_SKIP() << "the hard limit is too low to tell";
    const uint16_t port = testsupport::ClosedPort();
    // The arguments are put together before the fork, so the child allocates no memory before
    // execv. They are arrays and strings of our own because execv takes pointers to non-const
    // characters.
    std::string program = PYREWICK_SCORESERVER, portText = std::to_string(port),
                database = Database();
    char portFlag[] = "--port", databaseFlag[] = "--database";
    char* argv[] = {program.data(), portFlag,        portText.data(),
                    databaseFlag,   database.data(), nullptr};
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child goes no further than this block: if execv fails, _exit ends it at once, without
    // running the test program's exit handlers or flushing its buffered output a second time.
    if (pid == 0) {
        // Started as from a shell whose soft limit is low.
        rlimit low = limit;
        low.rlim_cur = 256;
        ::setrlimit(RLIMIT_NOFILE, &low);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    std::string soft;
    for (int i = 0; i < 100 && soft.empty(); ++i) { // up to 5 s for it to listen
        // An answer shows that the program is up and serving, and only then is its limit read from
        // /proc.
        std::vector<httpload::TConversation> probe{
            httpload::Repeat(httpload::GameRequest("/", port), 1)};
        httpload::Run(port, probe, 1);
        if (probe[0].Error.empty() && probe[0].Answers.size() == 1) {
            std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
            for (std::string line; std::getline(limits, line);) {
                if (line.rfind("Max open files", 0) == 0) {
                    // The label is 14 characters long; the first word after it is the soft limit,
                    // and the hard one follows.
                    std::istringstream words(line.substr(14));
                    words >> soft;
                }
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    // No ASSERT stands between a successful fork and waitpid, so the child is always stopped and
    // collected before this check. If the program never answered, soft is empty and the check
    // fails.
    EXPECT_EQ(soft, std::to_string(limit.rlim_max));
}

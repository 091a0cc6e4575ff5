// Measures the score store alone: version tokens and submissions against many tokens issued
// and used before, a commit synced in full against one synced at checkpoints, and results
// of many threads at once sharing commits.
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "scoreserver/score_store.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The message is copied before sqlite3_free, because the exception outlives SQLite's buffer.
void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(why);
    }
}

void Remove(const std::string& file) {
    // The write-ahead log and its index go with the database, so that no leftover log meets a new
    // file. The key goes too, so the next store there makes its own. Names that do not exist are
    // passed over.
    for (const char* end : {"", "-wal", "-shm", ".key"}) ::unlink((file + end).c_str());
}

// A fresh store file holding `count` used tokens that expire `expiresIn` seconds from now.
void MakeStoreWithUsedTokens(const std::string& file, int64_t count, int64_t expiresIn) {
    Remove(file);
    { scoreserver::TScoreStore store(file); }
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open " + file);
    // Counts from 1 to `count` in one statement, so a million rows cost a single commit. Each
    // number is padded to 32 characters, the length of a real token: 7 becomes 31 zeros and a 7.
    // The numbers differ, so the tokens do too. `count` must be at least 1, since the first row is
    // made before the limit is tested.
    Exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(count) +
                 ") INSERT INTO used_tokens (token, expires) SELECT printf('%032d', i),"
                 " strftime('%s','now') + " +
                 std::to_string(expiresIn) + " FROM n");
    // The plain connection must be closed before the caller opens a TScoreStore, which holds the
    // database alone.
    sqlite3_close(db);
}

scoreserver::TResult ResultOf(const std::string& token, int32_t score) {
    scoreserver::TResult r;
    r.Name = "BENCH";
    r.Score = score;
    r.Token = token;
    return r;
}

void VersionAndSubmission(const std::string& folder) {
    const std::string file = folder + "/tokens.db";
    for (int64_t before : {100, 10000, 1000000}) {
        // A full lifetime keeps the prepared rows live for the whole run; -1 makes them expired
        // from the start, so that commits have something to forget. By PrunedAtMost a commit of
        // one result may forget up to 18 of them.
        for (int64_t expiresIn : {int64_t{scoreserver::TokenLifetimeSeconds}, int64_t{-1}}) {
            MakeStoreWithUsedTokens(file, before, expiresIn);
            scoreserver::TScoreStore store(file);
            // Tokens issued before cost nothing to keep; issue them anyway, as a day would.
            auto start = Clock::now();
            for (int64_t i = 0; i < before; ++i) store.IssueToken();
            const double issueAll = SecondsSince(start);
            int versions = 0;
            start = Clock::now();
            // The clock is read on each pass, so its cost is part of the measured time of a
            // version token.
            while (SecondsSince(start) < 0.5) {
                store.IssueToken();
                ++versions;
            }
            const double versionSeconds = SecondsSince(start);
            int submissions = 0;
            double storing = 0;
            start = Clock::now();
            // Ends at 2000 submissions or after two seconds, whichever comes first, so a slow disk
            // cannot stretch the run.
            while (submissions < 2000 && SecondsSince(start) < 2.0) {
                const std::string token = store.IssueToken();
                // Timed from here so that issuing the token is left out of the cost of storing.
                const auto one = Clock::now();
                // Each token is fresh and used once, so a refusal means the figures would not
                // measure stored results; the run stops instead.
                if (!store.StoreResult(ResultOf(token, submissions))) {
                    throw std::runtime_error("refused");
                }
                storing += SecondsSince(one);
                ++submissions;
            }
            // With 1000000 tokens in 0.5 s this prints 2000000/s and 0.50 us each; 2000
            // submissions that took 1 s in all print 0.500 ms each. The last figure counts the
            // prepared tokens still kept as well as those just used.
            std::printf("%8lld issued and used before (%s): version %9.0f/s (%.2f us each;"
                        " %lld issued in %.2f s), submission %.3f ms each, %lld used kept\n",
                        static_cast<long long>(before), expiresIn > 0 ? "live   " : "expired",
                        versions / versionSeconds, 1e6 * versionSeconds / versions,
                        static_cast<long long>(before), issueAll, 1000 * storing / submissions,
                        static_cast<long long>(store.UsedTokenCount()));
        }
    }
    Remove(file);
}

// One row per commit in a write-ahead log, synced as `synchronous` says.
void CommitCost(const std::string& folder) {
    for (const char* synchronous : {"NORMAL", "FULL"}) {
        const std::string file = folder + "/commit.db";
        Remove(file);
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // Set before the log is first used, so SQLite keeps the log's index in its own memory and
        // needs no shared-memory file.
        Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
        Exec(db, "PRAGMA journal_mode=WAL");
        Exec(db, std::string("PRAGMA synchronous=") + synchronous);
        Exec(db, "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)");
        int commits = 0;
        const auto start = Clock::now();
        while (SecondsSince(start) < 1.0) {
            // Without a BEGIN around it each INSERT is a transaction of its own, so passes of the
            // loop equal commits.
            Exec(db, "INSERT INTO t (v) VALUES ('type=0|name=BENCH|score=1')");
            ++commits;
        }
        const double seconds = SecondsSince(start);
        sqlite3_close(db);
        Remove(file);
        std::printf("one-row commit, WAL, synchronous=%-6s: %8.0f/s, %.3f ms each\n", synchronous,
                    commits / seconds, 1000 * seconds / commits);
    }
}

// Threads that each send results one after another, all at once.
void SharedCommits(const std::string& folder) {
    const std::string file = folder + "/shared.db";
    for (int threads : {1, 8, 64, 256}) {
        Remove(file);
        // Declared before the threads and destroyed at the end of each round, after they are
        // joined; the next round can then remove the files and start from an empty store.
        scoreserver::TScoreStore store(file);
        std::atomic<int> stored{0};
        std::atomic<bool> stop{false};
        std::vector<std::thread> senders;
        senders.reserve(static_cast<size_t>(threads));
        const auto start = Clock::now();
        for (int t = 0; t < threads; ++t) {
            // The lambda holds references to `store`, `stored` and `stop`, which is sound only
            // because all threads are joined before these go out of scope.
            senders.emplace_back([&] {
                while (!stop) {
                    if (store.StoreResult(ResultOf(store.IssueToken(), 1))) ++stored;
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        stop = true;
        for (std::thread& s : senders) s.join();
        // Taken after the joins, since results under way when `stop` was set are still finished
        // and counted.
        const double seconds = SecondsSince(start);
        std::printf("%3d threads submitting at once: %8.0f results/s\n", threads, stored / seconds);
    }
    Remove(file);
}

} // namespace

// Files named commit.db, shared.db and tokens.db in the chosen folder are deleted before and after
// use, so a folder given as argument must not hold such files of its own. The folder decides which
// disk is measured.
int main(int argc, char** argv) {
    std::string folder;
    if (argc > 1) {
        folder = argv[1];
    } else {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/storebench-XXXXXX";
        if (!mkdtemp(name)) return 1;
        folder = name;
    }
    try {
        std::printf("store files in %s\n", folder.c_str());
        CommitCost(folder);
        SharedCommits(folder);
        VersionAndSubmission(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "storebench: %s\n", e.what());
        return 1;
    }
    // Only the folder made here is removed; one given by the caller stays.
    if (argc <= 1) std::filesystem::remove_all(folder);
    return 0;
}

// The score store: self-checking tokens, used tokens kept until they expire, durable commits,
// and the files it refuses at start.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "records/result_code.h"
#include "scoreserver/result_message.h"
#include "scoreserver/score_store.h"
#include "support/counting_vfs.h"
#include "support/scratch_folder.h"
#include "support/special_files.h"

using scoreserver::TResult;
using scoreserver::TScoreStore;

namespace {

constexpr int64_t Start = 1800000000; // a time of the clock the tests set
const int64_t Lifetime = scoreserver::TokenLifetimeSeconds;

// Gives each test a folder and a clock of its own. The store from Open reads `now` through the
// fixture at each call of its clock, so assigning to `now` moves time for a store that is already
// open. It is atomic because tests call the store from several threads.
class ScoreStoreTest : public ::testing::Test {
protected:
    std::string Database() const { return folder.File("scores.db"); }
    std::unique_ptr<TScoreStore> Open() {
        return std::make_unique<TScoreStore>(Database(), [this] { return now.load(); });
    }
    static TResult Result(const std::string& token, int32_t score = 1) {
        TResult r;
        r.Name = "ANNA";
        r.Score = score;
        r.Token = token;
        return r;
    }
    // A missing file gives -1, so comparing two sizes also notices a file that appeared or
    // vanished in between.
    static off_t SizeOf(const std::string& file) {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_size : -1;
    }
    std::atomic<int64_t> now{Start};
    testsupport::TScratchFolder folder;
};

// The message of `what` mentions `file`.
::testing::AssertionResult ThrowsNaming(const std::function<void()>& what,
                                        const std::string& file) {
    try {
        what();
    } catch (const std::exception& e) {
        // Three outcomes are told apart: the right message, a message without the file, and no
        // exception at all. Exceptions not derived from std::exception pass through.
        if (std::string(e.what()).find(file) != std::string::npos)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "message without " << file << ": " << e.what();
    }
    return ::testing::AssertionFailure() << "nothing thrown";
}

} // namespace

TEST_F(ScoreStoreTest, TokenTravelsThroughTheVersionAnswerAndTheResultMessage) {
    auto store = Open();
    const std::string token = store->IssueToken();
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                      "0123456789-_"),
              std::string::npos)
        << token;
    // As the game takes it from the answer and codes it, and as the service reads it back.
    const std::string field = records::VersionAnswerField("OK|Pyrewick|1.0|world|" + token + "|");
    // The client's half of the trip: the message text becomes bits, then the code that is sent.
    // The lines below undo this with the service's own functions, so a disagreement between the
    // two sides shows here.
    const std::string code =
        records::BitsToCode(records::TextToBits(records::ResultMessage("ZOE", 7, field, "HI")));
    std::string message, why;
    TResult result;
    ASSERT_TRUE(scoreserver::CodeToText(code, message));
    ASSERT_TRUE(scoreserver::ParseResultMessage(message, result, why)) << why;
    EXPECT_EQ(result.Token, token);
    EXPECT_TRUE(store->StoreResult(result));
    // The test clock has not moved, so two tokens of the same second must still differ.
    EXPECT_NE(store->IssueToken(), token);
}

TEST_F(ScoreStoreTest, IssuingTokensTouchesNothingOnTheDisk) {
    testsupport::TCountingVfs vfs;
    auto store = Open();
    // Both sizes and the sync count are taken after Open, so what opening itself writes does not
    // count against the tokens.
    const off_t database = SizeOf(Database()), log = SizeOf(Database() + "-wal");
    const int syncs = vfs.WalSyncs();
    for (int i = 0; i < 10000; ++i) store->IssueToken();
    // Issued tokens are not recorded; a row appears only when a token is used.
    EXPECT_EQ(store->UsedTokenCount(), 0);
    EXPECT_EQ(SizeOf(Database()), database);
    EXPECT_EQ(SizeOf(Database() + "-wal"), log);
    EXPECT_EQ(vfs.WalSyncs(), syncs);
}

TEST_F(ScoreStoreTest, ForgedAndReplayedTokensAreRefused) {
    auto store = Open();
    const std::string token = store->IssueToken();
    std::string foreign;
    {
        testsupport::TScratchFolder other;
        // Well formed, but issued by a store with another database, so this store must not accept
        // it.
        foreign = TScoreStore(other.File("other.db")).IssueToken();
    }
    // Covers wrong lengths (0, 1, 31 and 33 characters), the right characters in rotated order,
    // and 32 allowed characters that were never issued.
    std::vector<std::string> forged = {"",
                                       "|",
                                       token.substr(0, 31),
                                       token + "A",
                                       token.substr(1) + token[0],
                                       "0123456789abcdef0123456789abcdef",
                                       foreign};
    for (size_t i = 0; i < token.size(); ++i) {
        std::string changed = token;
        // Each of the 32 positions is changed once. An 'A' becomes 'B' so that the replacement
        // always differs from the original.
        changed[i] = changed[i] == 'A' ? 'B' : 'A';
        forged.push_back(changed);
    }
    for (const std::string& f : forged) EXPECT_FALSE(store->StoreResult(Result(f))) << f;
    EXPECT_EQ(store->ResultCount(), 0);
    // Refused tokens must not be recorded as used either, or forged submissions could make the
    // table grow.
    EXPECT_EQ(store->UsedTokenCount(), 0);

    // The genuine token still works after all the altered copies, so the refusals did not spend
    // it; its second use is then refused.
    EXPECT_TRUE(store->StoreResult(Result(token)));
    EXPECT_FALSE(store->StoreResult(Result(token)));
    EXPECT_EQ(store->ResultCount(), 1);
}

// Sixteen threads race with one token. Checking the token and marking it used must act as one
// step, or two threads could both pass the check and store a result.
TEST_F(ScoreStoreTest, OneTokenSentAtOnceFromManyThreadsIsStoredOnce) {
    auto store = Open();
    const std::string token = store->IssueToken();
    std::atomic<int> stored{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&] {
            if (store->StoreResult(Result(token))) ++stored;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(stored.load(), 1);
    EXPECT_EQ(store->ResultCount(), 1);
}

TEST_F(ScoreStoreTest, ManyThreadsStoreEveryResult) {
    auto store = Open();
    std::atomic<int> stored{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 32; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                // Each call takes a fresh token, so no refusal is expected. The scores are
                // distinct: thread t covers t * 100 to t * 100 + 19.
                if (store->StoreResult(Result(store->IssueToken(), t * 100 + i))) ++stored;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(stored.load(), 640);
    EXPECT_EQ(store->ResultCount(), 640);
    EXPECT_EQ(store->UsedTokenCount(), 640);
    // The highest score comes from the last thread's last round: 31 * 100 + 19 = 3119.
    EXPECT_EQ(store->Best(1).at(0).Score, 3119);
}

// The age limit is inclusive: a token exactly Lifetime seconds old is taken, one second more is
// too old. The age of -60 stands for a clock set back by a minute after the token was issued,
// which must not cost the player the result.
TEST_F(ScoreStoreTest, ATokenIsTakenForItsLifetimeOnly) {
    const struct {
        int64_t age;
        bool stored;
    } cases[] = {{0, true},        {-60, true},           {Lifetime - 1, true},
                 {Lifetime, true}, {Lifetime + 1, false}, {10 * Lifetime, false}};
    auto store = Open();
    for (const auto& c : cases) {
        // Set back for each case, so that every token is issued at Start and c.age is its exact
        // age.
        now = Start;
        const std::string token = store->IssueToken();
        now = Start + c.age;
        EXPECT_EQ(store->StoreResult(Result(token)), c.stored) << "age " << c.age;
    }
}

TEST_F(ScoreStoreTest, ExpiredUsedTokensArePrunedAFewAtATimeAndStayRefused) {
    auto store = Open();
    std::vector<std::string> used;
    for (int i = 0; i < 100; ++i) {
        used.push_back(store->IssueToken());
        ASSERT_TRUE(store->StoreResult(Result(used.back())));
    }
    EXPECT_EQ(store->UsedTokenCount(), 100);
    // One second past the limit, so all 100 used tokens have expired, while those issued in the
    // rounds below are fresh.
    now = Start + Lifetime + 1;
    const int64_t atMost = scoreserver::PrunedAtMost(1);
    // Makes sure that one store cannot clear everything, or the gradual pruning would not be seen.
    ASSERT_LT(atMost, 100);
    int64_t left = 100;
    for (int round = 1; left > 0; ++round) {
        // Ends the loop with a failure if pruning would take 100 rounds or more, as it would with
        // a limit of 1 or 0.
        ASSERT_LT(round, 100);
        ASSERT_TRUE(store->StoreResult(Result(store->IssueToken())));
        left = std::max<int64_t>(0, left - atMost);
        // Each round removes up to atMost expired rows and adds the row of its own token. If
        // atMost were 8, round 1 would leave 92 + 1 = 93 rows and round 2 would leave 84 + 2 = 86.
        EXPECT_EQ(store->UsedTokenCount(), left + round) << "round " << round;
    }
    // Pruned or not, an expired token is refused by its age.
    for (const std::string& token : used) EXPECT_FALSE(store->StoreResult(Result(token)));
    // One result per round on top of the first 100, the rounds being 100 / atMost rounded up. With
    // a limit of 8 that is 107 / 8 = 13 rounds, so 113 results.
    EXPECT_EQ(store->ResultCount(), 100 + (100 + atMost - 1) / atMost);
}

TEST_F(ScoreStoreTest, TokensAndTheirUseOutliveARestartUnderTheKeptKey) {
    std::string unused, spent;
    {
        // The block closes this store before the next Open, because a database is held by one
        // store alone.
        auto store = Open();
        unused = store->IssueToken();
        spent = store->IssueToken();
        ASSERT_TRUE(store->StoreResult(Result(spent)));
    }
    struct stat st {};
    ASSERT_EQ(::stat((Database() + ".key").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The key lets its holder make valid tokens, so only the file's owner may read or write it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    const std::string key = folder.Read("scores.db.key");

    auto store = Open();
    EXPECT_TRUE(store->StoreResult(Result(unused)));
    EXPECT_FALSE(store->StoreResult(Result(spent)));
    // The restart must read the key it finds. A new key would make every token still in players'
    // hands worthless.
    EXPECT_EQ(folder.Read("scores.db.key"), key);
    EXPECT_EQ(store->ResultCount(), 2);
}

TEST_F(ScoreStoreTest, AnAcceptedResultIsSyncedToTheLogBeforeTheAnswer) {
    testsupport::TCountingVfs vfs;
    auto store = Open();
    for (int i = 0; i < 5; ++i) {
        const std::string token = store->IssueToken();
        // Taken after the token is issued and anew in each round, so the rise can come only from
        // storing this one result.
        const int before = vfs.WalSyncs();
        ASSERT_TRUE(store->StoreResult(Result(token)));
        EXPECT_GT(vfs.WalSyncs(), before) << "result " << i;
    }
}

TEST_F(ScoreStoreTest, TheLogIndexIsKeptInMemoryAndTheDatabaseByOneStoreAlone) {
    testsupport::TCountingVfs vfs;
    auto store = Open();
    ASSERT_TRUE(store->StoreResult(Result(store->IssueToken())));
    // In exclusive locking mode SQLite keeps the index of the write-ahead log in its own memory.
    // It then maps no shared memory and makes no "-shm" file.
    EXPECT_EQ(vfs.ShmMaps(), 0);
    EXPECT_FALSE(folder.Exists("scores.db-shm"));
    // The second store must fail while the first is open, and the first must stay usable, as the
    // count below shows.
    EXPECT_TRUE(ThrowsNaming([&] { TScoreStore second(Database()); }, Database()));
    EXPECT_EQ(store->ResultCount(), 1);
}

TEST_F(ScoreStoreTest, AFullDiskRefusesTheResultKeepsTheTokenAndSaysSo) {
    testsupport::TCountingVfs vfs;
    auto store = Open();
    const std::string token = store->IssueToken();
    vfs.FailWrites(true);
    ::testing::internal::CaptureStderr();
    // The failure has a type of its own, so a caller can tell a full disk from a refused token,
    // for which StoreResult returns false.
    EXPECT_THROW(store->StoreResult(Result(token)), scoreserver::TStoreFull);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(Database()), std::string::npos) << said;
    // Writes must work again before the retry, which sends the same token: a failed store may not
    // have marked it as used.
    vfs.FailWrites(false);
    EXPECT_EQ(store->ResultCount(), 0);
    EXPECT_TRUE(store->StoreResult(Result(token)));
    EXPECT_EQ(store->ResultCount(), 1);
}

TEST_F(ScoreStoreTest, StrayFilesAreRefusedByName) {
    using testsupport::TSpecialFile;
    for (TSpecialFile kind :
         {TSpecialFile::Fifo, TSpecialFile::LinkToDevZero, TSpecialFile::Folder}) {
        SCOPED_TRACE(testsupport::SpecialFileName(kind));
        {
            testsupport::TScratchFolder place;
            const std::string file = place.File("scores.db");
            testsupport::MakeSpecialFile(kind, file);
            // Made after the special file exists and destroyed before the folder is removed, so
            // the watcher's path stays valid throughout.
            testsupport::TFifoRelease release(file);
            EXPECT_TRUE(ThrowsNaming([&] { TScoreStore store(file); }, file));
            // False means that the store turned the file down by itself, without being freed from
            // a blocked open by the guard.
            EXPECT_FALSE(release.HadToRelease());
        }
        {
            testsupport::TScratchFolder place;
            const std::string file = place.File("scores.db");
            // Here the database path is free and only the key's place is taken, so the message
            // must name the key file.
            testsupport::MakeSpecialFile(kind, file + ".key");
            testsupport::TFifoRelease release(file + ".key");
            EXPECT_TRUE(ThrowsNaming([&] { TScoreStore store(file); }, file + ".key"));
            EXPECT_FALSE(release.HadToRelease());
        }
    }
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {{"scores.db", "this is not a database, just some text of a stray file\n"},
                 {"scores.db.key", "short"},
                 {"scores.db.key", std::string(33, 'k')},
                 {"scores.db.key", ""}};
    // The key must be exactly 32 bytes: 5, 33 and 0 bytes are all refused. An empty key file is
    // not treated as a missing one, which would be created.
    for (const auto& f : files) {
        testsupport::TScratchFolder place;
        place.Write(f.name, f.bytes);
        EXPECT_TRUE(
            ThrowsNaming([&] { TScoreStore store(place.File("scores.db")); }, place.File(f.name)))
            << f.name << " of " << f.bytes.size() << " bytes";
    }
}

TEST_F(ScoreStoreTest, AnEarlierDatabaseKeepsItsResultsAndLosesItsStoredTokens) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL;"
                           "CREATE TABLE results (id INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                           " score INTEGER NOT NULL, add_text TEXT NOT NULL,"
                           " submitted TEXT NOT NULL);"
                           "CREATE TABLE tokens (token TEXT PRIMARY KEY, issued INTEGER NOT NULL,"
                           " used INTEGER NOT NULL DEFAULT 0);"
                           "INSERT INTO results VALUES (1, 'OLD', 77, 'X', '2020-01-01 00:00:00');"
                           "INSERT INTO tokens (token, issued) VALUES ('abc', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the store opens the file, since the store needs the database for itself.
    sqlite3_close(db);
    {
        auto store = Open();
        const auto best = store->Best(5);
        ASSERT_EQ(best.size(), 1u);
        EXPECT_EQ(best[0].Name, "OLD");
        EXPECT_EQ(best[0].Score, 77);
        // The old table held this token as unused, yet it is refused: only tokens that check out
        // by themselves count now.
        EXPECT_FALSE(store->StoreResult(Result("abc")));
        EXPECT_TRUE(store->StoreResult(Result(store->IssueToken())));
    }
    ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_schema WHERE name = 'tokens'", -1,
                                 &query, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    // The old tokens table must be gone from the schema, not just empty. The file is read
    // directly, after the store's block has released it.
    EXPECT_EQ(sqlite3_column_int(query, 0), 0);
    sqlite3_finalize(query);
    sqlite3_close(db);
}

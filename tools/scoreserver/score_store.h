// The service's store: results and used tokens in SQLite, each result answered once on the disk.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "scoreserver/result_message.h"
#include "scoreserver/version_token.h"

struct sqlite3;

namespace scoreserver {

struct TStoredResult {
    std::string Name;
    int32_t Score = 0;
    std::string AddText;
    std::string Submitted; // UTC, "YYYY-MM-DD HH:MM:SS"
};

// How long a token is taken after it was issued.
constexpr int64_t TokenLifetimeSeconds = 24 * 60 * 60;
// The most expired used tokens forgotten by one commit of that many results: always more
// than it adds, and never a scan of them all.
constexpr int64_t PrunedAtMost(int64_t results) { return 16 + 2 * results; }

// Seconds since 1970.
using TClock = std::function<int64_t()>;

// A result not stored because the disk is full; nothing of it was kept.
class TStoreFull : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The results and the used tokens, in one SQLite file that this store alone holds while it
// lives; the key of its tokens in the file beside it ("<database>.key"). Every value goes in
// through bound parameters. A result is answered only once it is on the disk; results that
// arrive together share one commit.
class TScoreStore {
public:
    // Opens or creates the file and its key; throws std::runtime_error naming the file when
    // it cannot read and write them, or when another store holds the database.
    explicit TScoreStore(const std::string& file, TClock clock = nullptr);
    ~TScoreStore();
    TScoreStore(const TScoreStore&) = delete;
    TScoreStore& operator=(const TScoreStore&) = delete;

    // A fresh token for one submission; costs no look at the database.
    std::string IssueToken();
    // Stores the result when its token was issued here, within its lifetime, and not used
    // yet, and uses it up. Throws TStoreFull on a full disk, std::runtime_error on any other
    // fault of the database; either is told on standard error too.
    bool StoreResult(const TResult& result);
    // The best results, highest score first, earlier before later on equal scores.
    std::vector<TStoredResult> Best(int count);
    int64_t ResultCount();
    // Used tokens still kept, expired or not.
    int64_t UsedTokenCount();

private:
    struct TPending;
    void Open();
    void Execute(const char* sql);
    void Commit(const std::vector<TPending*>& batch);
    int64_t Now() const;

    const std::string file_;
    const TClock clock_;
    sqlite3* db_ = nullptr;
    TServiceKey key_{};
    std::mutex mutex_; // the connection

    // Results waiting for a commit; the first to find no commit under way makes the next.
    std::mutex queueMutex_;
    std::condition_variable committed_;
    std::vector<TPending*> queue_;
    bool committing_ = false;
};

} // namespace scoreserver

#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "scoreserver/result_message.h"

struct sqlite3;

namespace scoreserver {

struct TStoredResult {
    std::string Name;
    int32_t Score = 0;
    std::string AddText;
    std::string Submitted; // UTC, "YYYY-MM-DD HH:MM:SS"
};

// The results and the one-time tokens, in one SQLite file. Every value goes in through bound
// parameters. One connection, used by one request at a time.
class TScoreStore {
public:
    // Opens or creates the file; throws std::runtime_error when it cannot.
    explicit TScoreStore(const std::string& file);
    ~TScoreStore();
    TScoreStore(const TScoreStore&) = delete;
    TScoreStore& operator=(const TScoreStore&) = delete;

    // A fresh token for one submission. Tokens older than a day are forgotten.
    std::string IssueToken();
    // Stores the result when its token was issued here and not used yet, and uses it up.
    bool StoreResult(const TResult& result);
    // The best results, highest score first, earlier before later on equal scores.
    std::vector<TStoredResult> Best(int count);
    int64_t ResultCount();

private:
    void Execute(const char* sql);
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

} // namespace scoreserver

#include "scoreserver/score_store.h"

#include <sqlite3.h>

#include <random>
#include <stdexcept>

namespace scoreserver {

namespace {

constexpr int64_t TokenLifetimeSeconds = 24 * 60 * 60;

// One prepared statement, finalised on every way out.
class TStatement {
public:
    TStatement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
        }
    }
    ~TStatement() { sqlite3_finalize(stmt_); }
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    void Bind(int index, const std::string& text) {
        Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
    }
    void Bind(int index, int64_t value) { Check(sqlite3_bind_int64(stmt_, index, value)); }
    // True while there is a row; throws on an error.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
    }
    std::string Text(int column) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : "";
    }
    int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

std::string RandomToken() {
    static std::random_device device; // the system's entropy source
    static const char hex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 4; ++i) {
        const uint32_t word = device();
        for (int n = 0; n < 8; ++n) token += hex[(word >> (4 * n)) & 0xF];
    }
    return token;
}

} // namespace

TScoreStore::TScoreStore(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("Cannot open the database " + file + ": " + why);
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        // A write-ahead log: a crash of the service loses nothing that was answered "OK".
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=NORMAL");
        Execute("CREATE TABLE IF NOT EXISTS results ("
                " id INTEGER PRIMARY KEY, name TEXT NOT NULL, score INTEGER NOT NULL,"
                " add_text TEXT NOT NULL, submitted TEXT NOT NULL)");
        Execute(
            "CREATE TABLE IF NOT EXISTS tokens ("
            " token TEXT PRIMARY KEY, issued INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0)");
        Execute("CREATE INDEX IF NOT EXISTS results_by_score ON results (score DESC, id)");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

TScoreStore::~TScoreStore() { sqlite3_close(db_); }

void TScoreStore::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("SQLite: " + why);
    }
}

std::string TScoreStore::IssueToken() {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string token = RandomToken();
    TStatement prune(db_, "DELETE FROM tokens WHERE issued < strftime('%s','now') - ?");
    prune.Bind(1, TokenLifetimeSeconds);
    prune.Step();
    TStatement insert(db_, "INSERT INTO tokens (token, issued) VALUES (?, strftime('%s','now'))");
    insert.Bind(1, token);
    insert.Step();
    return token;
}

bool TScoreStore::StoreResult(const TResult& result) {
    std::lock_guard<std::mutex> lock(mutex_);
    Execute("BEGIN IMMEDIATE");
    try {
        TStatement use(db_, "UPDATE tokens SET used = 1 WHERE token = ? AND used = 0");
        use.Bind(1, result.Token);
        use.Step();
        if (sqlite3_changes(db_) != 1) {
            Execute("ROLLBACK");
            return false;
        }
        TStatement insert(db_, "INSERT INTO results (name, score, add_text, submitted)"
                               " VALUES (?, ?, ?, strftime('%Y-%m-%d %H:%M:%S','now'))");
        insert.Bind(1, result.Name);
        insert.Bind(2, static_cast<int64_t>(result.Score));
        insert.Bind(3, result.AddText);
        insert.Step();
        Execute("COMMIT");
        return true;
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<TStoredResult> TScoreStore::Best(int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    TStatement query(db_, "SELECT name, score, add_text, submitted FROM results"
                          " ORDER BY score DESC, id LIMIT ?");
    query.Bind(1, static_cast<int64_t>(count));
    std::vector<TStoredResult> best;
    while (query.Step()) {
        best.push_back(
            {query.Text(0), static_cast<int32_t>(query.Int(1)), query.Text(2), query.Text(3)});
    }
    return best;
}

int64_t TScoreStore::ResultCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    TStatement query(db_, "SELECT COUNT(*) FROM results");
    query.Step();
    return query.Int(0);
}

} // namespace scoreserver

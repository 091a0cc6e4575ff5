// The score store: schema and start-up checks, token checks, results committed in groups.
#include "scoreserver/score_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "scoreserver/service_key.h"

namespace scoreserver {

namespace {

// A failure of SQLite, with its result code.
class TSqliteError : public std::runtime_error {
public:
    TSqliteError(sqlite3* db, int code) : std::runtime_error(Describe(db, code)), Code(code) {}
    int Code;

private:
    // SQLite's words, and the system's where a file could not be opened, read or written.
    static std::string Describe(sqlite3* db, int code) {
        std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        const int primary = code & 0xFF;
        const int system = db ? sqlite3_system_errno(db) : 0;
        if (system != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
                            primary == SQLITE_READONLY || primary == SQLITE_FULL)) {
            why += std::string(" (") + std::strerror(system) + ")";
        }
        return why;
    }
};

// One prepared statement, finalised on every way out.
class TStatement {
public:
    TStatement(sqlite3* db, const char* sql) : db_(db) {
        Check(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr));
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
        throw TSqliteError(db_, rc);
    }
    // Ready to run again with new values.
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    std::string Text(int column) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : "";
    }
    int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw TSqliteError(db_, rc);
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

bool IsFull(int code) { return (code & 0xFF) == SQLITE_FULL; }

} // namespace

struct TScoreStore::TPending {
    const TResult& Result;
    int64_t Expires;
    bool Done = false, Stored = false;
    std::exception_ptr Error;
};

TScoreStore::TScoreStore(const std::string& file, TClock clock)
    : file_(file), clock_(std::move(clock)) {
    try {
        Open();
        key_ = LoadOrMakeKey(file + ".key");
    } catch (const TSqliteError& e) {
        sqlite3_close(db_);
        if ((e.Code & 0xFF) == SQLITE_BUSY) {
            throw std::runtime_error("the database " + file_ + " is held by another service");
        }
        throw std::runtime_error("the database " + file_ + " cannot be used: " + e.what());
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

TScoreStore::~TScoreStore() { sqlite3_close(db_); }

void TScoreStore::Open() {
    struct stat st {};
    if (::stat(file_.c_str(), &st) == 0) {
        // SQLite would take a device or a FIFO for a file and hang or fail oddly later.
        if (!S_ISREG(st.st_mode))
            throw std::runtime_error("the database " + file_ + " is not a regular file");
    } else if (errno != ENOENT) {
        throw std::runtime_error("the database " + file_ +
                                 " cannot be reached: " + std::strerror(errno));
    }
    const int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) throw TSqliteError(db_, rc);
    sqlite3_extended_result_codes(db_, 1);
    // SQLite falls back to reading alone when the file cannot be written; every result
    // would then fail.
    if (sqlite3_db_readonly(db_, "main") != 0) {
        throw std::runtime_error("the database " + file_ +
                                 " cannot be written by this service (read-only)");
    }
    // Set before the log is first used: SQLite then keeps the log's index in its own memory
    // rather than in a mapped file (whose pages a full disk turns into SIGBUS), and holds
    // the file against every other connection, so that two services never share it.
    Execute("PRAGMA locking_mode=EXCLUSIVE");
    {
        TStatement mode(db_, "PRAGMA journal_mode=WAL");
        if (!mode.Step() || mode.Text(0) != "wal") {
            throw std::runtime_error("the database " + file_ +
                                     " cannot keep its log beside it (is its folder writable?)");
        }
    }
    // Every commit reaches the disk before its result is answered.
    Execute("PRAGMA synchronous=FULL");
    Execute("BEGIN IMMEDIATE");
    Execute("CREATE TABLE IF NOT EXISTS results ("
            " id INTEGER PRIMARY KEY, name TEXT NOT NULL, score INTEGER NOT NULL,"
            " add_text TEXT NOT NULL, submitted TEXT NOT NULL)");
    Execute("CREATE INDEX IF NOT EXISTS results_by_score ON results (score DESC, id)");
    Execute("CREATE TABLE IF NOT EXISTS used_tokens ("
            " token TEXT PRIMARY KEY, expires INTEGER NOT NULL) WITHOUT ROWID");
    Execute("CREATE INDEX IF NOT EXISTS used_tokens_by_expiry ON used_tokens (expires)");
    // Issued tokens were once all stored; tokens now check themselves.
    Execute("DROP TABLE IF EXISTS tokens");
    // A write at every start: it takes the file for this store alone, and finds a full disk
    // or a folder that cannot be written now rather than at the first result.
    Execute("PRAGMA user_version=1");
    Execute("COMMIT");
}

void TScoreStore::Execute(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw TSqliteError(db_, rc);
}

int64_t TScoreStore::Now() const {
    return clock_ ? clock_() : static_cast<int64_t>(std::time(nullptr));
}

std::string TScoreStore::IssueToken() {
    try {
        return MakeToken(key_, Now());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scoreserver: no token issued: %s\n", e.what());
        throw;
    }
}

bool TScoreStore::StoreResult(const TResult& result) {
    int64_t issued = 0;
    if (!ReadToken(key_, result.Token, issued)) return false;
    const int64_t expires = issued + TokenLifetimeSeconds;
    if (Now() > expires) return false;

    TPending pending{result, expires, false, false, nullptr};
    std::unique_lock<std::mutex> lock(queueMutex_);
    queue_.push_back(&pending);
    while (!pending.Done) {
        if (committing_) {
            committed_.wait(lock);
            continue;
        }
        // Everything queued while the last commit ran goes into this one.
        committing_ = true;
        std::vector<TPending*> batch;
        batch.swap(queue_);
        lock.unlock();
        Commit(batch);
        lock.lock();
        for (TPending* p : batch) p->Done = true;
        committing_ = false;
        committed_.notify_all();
    }
    if (pending.Error) std::rethrow_exception(pending.Error);
    return pending.Stored;
}

void TScoreStore::Commit(const std::vector<TPending*>& batch) {
    std::lock_guard<std::mutex> lock(mutex_);
    try {
        Execute("BEGIN IMMEDIATE");
        try {
            TStatement use(db_, "INSERT OR IGNORE INTO used_tokens (token, expires) VALUES (?, ?)");
            TStatement insert(db_, "INSERT INTO results (name, score, add_text, submitted)"
                                   " VALUES (?, ?, ?, strftime('%Y-%m-%d %H:%M:%S','now'))");
            for (TPending* p : batch) {
                use.Reset();
                use.Bind(1, p->Result.Token);
                use.Bind(2, p->Expires);
                use.Step();
                if (sqlite3_changes(db_) != 1) continue; // used before
                insert.Reset();
                insert.Bind(1, p->Result.Name);
                insert.Bind(2, static_cast<int64_t>(p->Result.Score));
                insert.Bind(3, p->Result.AddText);
                insert.Step();
                p->Stored = true;
            }
            // A token past its lifetime is refused by its age, so its row is no longer
            // needed; a few of the oldest go with each commit, found by the index.
            TStatement prune(db_, "DELETE FROM used_tokens WHERE token IN (SELECT token"
                                  " FROM used_tokens WHERE expires < ? ORDER BY expires LIMIT ?)");
            prune.Bind(1, Now());
            prune.Bind(2, PrunedAtMost(static_cast<int64_t>(batch.size())));
            prune.Step();
            Execute("COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); // fails if SQLite did it
            throw;
        }
    } catch (const std::exception& e) {
        const auto* sqlite = dynamic_cast<const TSqliteError*>(&e);
        const bool full = sqlite && IsFull(sqlite->Code);
        std::fprintf(stderr, "scoreserver: %zu result(s) not stored in %s: %s\n", batch.size(),
                     file_.c_str(), e.what());
        const std::string why = "results not stored in " + file_ + ": " + e.what();
        const std::exception_ptr error = full ? std::make_exception_ptr(TStoreFull(why))
                                              : std::make_exception_ptr(std::runtime_error(why));
        for (TPending* p : batch) {
            p->Stored = false;
            p->Error = error;
        }
    } catch (...) {
        std::fprintf(stderr, "scoreserver: %zu result(s) not stored in %s: unknown error\n",
                     batch.size(), file_.c_str());
        for (TPending* p : batch) {
            p->Stored = false;
            p->Error = std::current_exception();
        }
    }
}

std::vector<TStoredResult> TScoreStore::Best(int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    try {
        TStatement query(db_, "SELECT name, score, add_text, submitted FROM results"
                              " ORDER BY score DESC, id LIMIT ?");
        query.Bind(1, static_cast<int64_t>(count));
        std::vector<TStoredResult> best;
        while (query.Step()) {
            best.push_back(
                {query.Text(0), static_cast<int32_t>(query.Int(1)), query.Text(2), query.Text(3)});
        }
        return best;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scoreserver: cannot read the best results of %s: %s\n", file_.c_str(),
                     e.what());
        throw;
    }
}

namespace {

int64_t CountOf(sqlite3* db, const char* sql, const std::string& file) {
    try {
        TStatement query(db, sql);
        query.Step();
        return query.Int(0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scoreserver: cannot count in %s: %s\n", file.c_str(), e.what());
        throw;
    }
}

} // namespace

int64_t TScoreStore::ResultCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return CountOf(db_, "SELECT COUNT(*) FROM results", file_);
}

int64_t TScoreStore::UsedTokenCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return CountOf(db_, "SELECT COUNT(*) FROM used_tokens", file_);
}

} // namespace scoreserver

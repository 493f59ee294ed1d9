/*
 * Wraps a SQLite connection and its statements, turning failures to open, prepare or step into
 * exceptions. Prepare compiles each SQL text once and keeps it in prepared_; the Statement it
 * returns borrows that handle, takes its values in order, is stepped, and resets the handle when
 * destroyed. The same SQL must therefore not be in use twice at once on one connection, and no
 * Statement may outlive its database.
 */
#include "server/SqliteDatabase.h"

#include "platform/engine/SqliteRetry.h"

#include <chrono>
#include <stdexcept>

namespace tidewander::server {
namespace {
// sqlite3_errmsg describes the connection's most recent call, so this must run before any other
// call on it.
[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}
}  // namespace

// An unfinished SELECT would otherwise keep its read transaction open. Clearing the values keeps
// them from leaking into the next use of the cached handle.
SqliteDatabase::Statement::~Statement() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

// Each call fills the next parameter, so calls must follow the numbering ?1, ?2 and so on; a
// number repeated in the SQL is bound once. SQLITE_TRANSIENT makes SQLite copy the text, so the
// caller's may be temporary.
SqliteDatabase::Statement& SqliteDatabase::Statement::Bind(std::string_view text) {
    sqlite3_bind_text(statement_, nextIndex_++, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

SqliteDatabase::Statement& SqliteDatabase::Statement::Bind(std::int64_t number) {
    sqlite3_bind_int64(statement_, nextIndex_++, number);
    return *this;
}

SqliteDatabase::Statement& SqliteDatabase::Statement::BindBlob(std::string_view bytes) {
    sqlite3_bind_blob(statement_, nextIndex_++, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

bool SqliteDatabase::Statement::Step() {
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(sqlite3_db_handle(statement_), "step");
}

void SqliteDatabase::Statement::Run() {
    while (Step()) {
    }
}

std::string SqliteDatabase::Statement::Text(int column) const {
    // The text is fetched before its length because fetching may convert the value, which changes
    // the byte count.
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

std::string SqliteDatabase::Statement::Blob(int column) const {
    auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    if (!bytes) return {};
    return std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

std::int64_t SqliteDatabase::Statement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, Sync sync) {
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle. It holds the message and must be closed here, as
        // the destructor does not run when a constructor throws.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
    constexpr std::chrono::milliseconds kBusyTimeout{5000};
    sqlite3_busy_timeout(db_, static_cast<int>(kBusyTimeout.count()));
    // Another server switching the same file to its log at once holds a lock the busy timeout
    // does not wait for.
    const char* setUp = sync == Sync::EveryCommit
                            ? "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=FULL;"
                            : "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;";
    const int rc = engine::RetryWhileLocked(kBusyTimeout, [this, setUp] {
        return sqlite3_exec(db_, setUp, nullptr, nullptr, nullptr);
    });
    if (rc != SQLITE_OK) {
        std::string message = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
}

SqliteDatabase::~SqliteDatabase() {
    // Statements go first: sqlite3_close refuses to close a connection that still has some.
    for (auto& [sql, statement] : prepared_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

SqliteDatabase::Statement SqliteDatabase::Prepare(const std::string& sql) {
    // New SQL gets a null entry, which the compile below fills; later calls find it set and skip
    // compiling.
    sqlite3_stmt*& statement = prepared_[sql];
    if (!statement && sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement,
                                         nullptr) != SQLITE_OK) {
        prepared_.erase(sql);
        Fail(db_, "prepare");
    }
    return Statement(statement);
}

void SqliteDatabase::ExecuteScript(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied before sqlite3_free releases the original.
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("sql: " + message);
    }
}

}  // namespace tidewander::server

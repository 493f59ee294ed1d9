#pragma once
// A thin owner of one SQLite connection. Every statement is prepared and its values bound,
// so no outside text ever becomes part of SQL. Prepared statements are kept for reuse, so
// callers use the connection from one thread at a time and never run one SQL text twice at once.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tidewander::server {

class SqliteDatabase {
public:
    class Statement {
    public:
        explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
        // Resets the statement for its next use.
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        // Values bind to the placeholders ?1, ?2, ... in call order.
        Statement& Bind(std::string_view text);
        Statement& Bind(std::int64_t number);
        Statement& BindBlob(std::string_view bytes);

        // Advances to the next row; false when there is none.
        bool Step();
        // Runs a statement that yields no rows.
        void Run();

        std::string Text(int column) const;
        std::string Blob(int column) const;
        std::int64_t Integer(int column) const;

    private:
        sqlite3_stmt* statement_ = nullptr;
        int nextIndex_ = 1;
    };

    // When a commit reaches the disk: at every commit, or at the log's checkpoints (a commit
    // survives the process, not a power cut, and the file stays consistent either way).
    enum class Sync { EveryCommit, AtCheckpoints };

    explicit SqliteDatabase(const std::filesystem::path& file, Sync sync = Sync::EveryCommit);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    Statement Prepare(const std::string& sql);
    // For fixed schema text only.
    void ExecuteScript(const char* sql);
    std::int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    int ChangedRows() const { return sqlite3_changes(db_); }

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> prepared_;
};

}  // namespace tidewander::server

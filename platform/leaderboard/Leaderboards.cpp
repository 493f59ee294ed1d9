/*
 * Keeps one best score per player and board in a SQLite file and the sign-in state in the settings
 * store. The database is opened on first need by SubmitScore or Top through Open, which keeps the
 * handle in db_ for later calls. Submitting needs a signed-in player, reading does not, and the
 * show requests only raise events without touching the database.
 */
#include "platform/leaderboard.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/engine/SqliteRetry.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

std::string LocalPlayerName() {
    const char* user = std::getenv("USER");
    return user && *user ? user : "Player";
}

// One prepared statement, finalised when it goes out of scope.
struct Statement {
    // If the SQL cannot be prepared, st stays null; finalising null does nothing, and stepping it
    // returns an error.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    sqlite3_stmt* st = nullptr;
};

}  // namespace

Leaderboards::Leaderboards() : player_(LocalPlayerName()) {}

Leaderboards::~Leaderboards() { sqlite3_close(db_); }

Leaderboards& Leaderboards::Current() { return engine::Engine::Current().service<Leaderboards>(); }

// The setting records being signed out, so a player with no stored setting counts as signed in.
bool Leaderboards::IsSignedIn() const { return engine::Settings::GetInt(kSignedOutSetting, 0) == 0; }

void Leaderboards::SignIn() {
    engine::Settings::SetInt(kSignedOutSetting, 0);
    engine::Settings::Flush();
}

void Leaderboards::SignOut() {
    engine::Settings::SetInt(kSignedOutSetting, 1);
    engine::Settings::Flush();
}

bool Leaderboards::Open() const {
    if (db_) return true;
    if (openFailed_) return false;
    const auto path = std::filesystem::path(engine::Application::persistentDataPath()) / kFileName;
    // Another program may be writing the file: wait for it rather than fail, at open and at
    // every later write.
    const int rc = engine::RetryWhileLocked(kBusyTimeout, [&] {
        // Each attempt begins anew: SQLite can leave a handle behind even when opening fails, so
        // the previous one is closed, and closing null does nothing.
        sqlite3_close(db_);
        int result = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (result == SQLITE_OK) result = sqlite3_busy_timeout(db_, static_cast<int>(kBusyTimeout.count()));
        if (result == SQLITE_OK)
            result = sqlite3_exec(db_,
                                  "CREATE TABLE IF NOT EXISTS scores (board INTEGER NOT NULL, player TEXT NOT NULL, "
                                  "score INTEGER NOT NULL, PRIMARY KEY (board, player));",
                                  nullptr, nullptr, nullptr);
        return result;
    });
    if (rc != SQLITE_OK) {
        // The message belongs to the handle, so it is read before the close.
        engine::Log::Error("Leaderboards: cannot open {}: {}", path.string(), db_ ? sqlite3_errmsg(db_) : "no memory");
        sqlite3_close(db_);
        db_ = nullptr;
        // A file still locked is tried again next time; any other failure holds for the run.
        const int primary = rc & 0xff;
        // The low byte is the primary code: 261, a form of busy, & 0xff gives 5, SQLITE_BUSY, so
        // the next call tries again.
        openFailed_ = primary != SQLITE_BUSY && primary != SQLITE_LOCKED;
        return false;
    }
    return true;
}

void Leaderboards::SubmitScore(int board, std::int64_t score) {
    if (!IsSignedIn()) {
        engine::Log::Warning("Leaderboards: score {} for board {} dropped: not signed in", score, board);
        return;
    }
    if (!Open()) return;
    // A board keeps each player's best.
    Statement s(db_,
                "INSERT INTO scores (board, player, score) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (board, player) DO UPDATE SET score = MAX(score, excluded.score);");
    // With 120 stored, 90 leaves 120 and 150 replaces it. The upsert relies on the (board, player)
    // primary key made in Open.
    sqlite3_bind_int(s.st, 1, board);
    sqlite3_bind_text(s.st, 2, player_.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s.st, 3, score);
    if (sqlite3_step(s.st) != SQLITE_DONE)
        engine::Log::Error("Leaderboards: score for board {} not stored: {}", board, sqlite3_errmsg(db_));
}

std::vector<LeaderboardEntry> Leaderboards::Top(int board, int count) const {
    std::vector<LeaderboardEntry> entries;
    // A negative LIMIT means no limit to SQLite, so such counts are turned away here.
    if (count <= 0 || !Open()) return entries;
    // Ties are listed by player name, which keeps their order the same between reads.
    Statement s(db_, "SELECT player, score FROM scores WHERE board = ?1 ORDER BY score DESC, player LIMIT ?2;");
    sqlite3_bind_int(s.st, 1, board);
    sqlite3_bind_int(s.st, 2, count);
    while (sqlite3_step(s.st) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0));
        entries.push_back({name ? name : "", sqlite3_column_int64(s.st, 1)});
    }
    return entries;
}

void Leaderboards::ShowLeaderboard(int board) { onShowLeaderboard.Invoke(board); }

void Leaderboards::ShowAllLeaderboards() { onShowAllLeaderboards.Invoke(); }

}  // namespace platform

/*
 * Keeps typed key-value settings in a memory map and carries them to and from one SQLite table.
 * Opening loads the whole table, falling back to reading without writing, or to a fresh database,
 * when the file cannot be used normally. Getters read the map alone; setters and deletes change it
 * at once and record the same change in a second, pending map. Flush replays the pending changes
 * in one transaction and forgets them only once it has committed. The free functions at the end
 * forward to the running engine's store.
 */
#include "platform/engine/Settings.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SqliteRetry.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>

namespace engine {
namespace {
// These numbers are stored in the kind column, so renumbering them would make LoadAll reject the
// rows of existing databases.
enum Kind { kText = 0, kInt = 1, kFloat = 2 };

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// SQLite keeps the primary result code in the low byte and detail above it: SQLITE_BUSY_SNAPSHOT
// is 517, and 517 & 0xff gives 5, SQLITE_BUSY. Masking lets these helpers match plain and extended
// codes alike.
bool IsCorruption(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }
bool IsUnwritable(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_AUTH;
}
// A full disk (or quota): SQLite cannot even size the log's shared index file.
bool IsOutOfSpace(int rc) { return (rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_FULL; }
bool IsLocked(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// `path` as an SQLite file URI with `parameters`.
std::string FileUri(const std::string& path, const char* parameters) {
    // In a URI, '?' starts the parameters, '#' a fragment and '%' an escape, so these are escaped
    // when they occur in the path. With "mode=ro", "a#1.db" becomes "file:a%231.db?mode=ro".
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02x}", static_cast<unsigned char>(c));
        else uri += c;
    }
    return uri + "?" + parameters;
}
}  // namespace

// A failed open is logged, not reported to the caller: db_ stays null, the setters and getters go
// on working in memory, and Flush returns false.
SettingsStore::SettingsStore(std::string path, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)), busyTimeout_(busyTimeout) {
    Open();
}

SettingsStore::~SettingsStore() {
    // Last chance to write, so it must come before Close. A store without a database or a
    // read-only one also fails to flush, but Open has already logged that.
    if (!Flush() && db_ && !readOnly_)
        Log::Error("Settings store {}: closing with {} changed values unsaved; they are lost", path_,
                   unsavedCount());
    Close();
}

void SettingsStore::Close() {
    // sqlite3_close refuses while a prepared statement is open, so LoadAll and Flush finalize
    // theirs on every path.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SettingsStore::Open() {
    // The error is ignored here because a folder that is still missing shows up as a failed
    // Connect.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    int rc = Connect(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Each fallback overwrites rc, so the later checks judge the newest failure. A file that
    // cannot be written and turns out to be corrupt when read still reaches MoveAside below.
    if (IsUnwritable(rc) && (rc = OpenReadOnly()) == SQLITE_OK) {
        readOnly_ = true;
        Log::Warning("Settings store {} cannot be written; its values are read, but changes will not be kept", path_);
        return;
    }
    if (IsOutOfSpace(rc) && (rc = ReadWithoutIndex()) == SQLITE_OK) {
        readOnly_ = true;
        Log::Warning("Settings store {} cannot be written (is the disk full?); its values are read, but changes "
                     "will not be kept",
                     path_);
        return;
    }
    if (IsCorruption(rc)) {
        // When the damaged file cannot be moved, nothing is opened in its place; db_ is null and
        // the store lives in memory.
        if (!MoveAside()) return;
        rc = Connect(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    }
    if (rc != SQLITE_OK)
        Log::Error("Settings store {} cannot be opened ({}); settings are kept in memory only", path_,
                   sqlite3_errstr(rc));
}

int SettingsStore::Connect(const std::string& name, int flags, const char* firstStatement) {
    // A database another program is opening or writing is locked, not damaged: wait for it.
    return RetryWhileLocked(busyTimeout_, [&] { return TryConnect(name, flags, firstStatement); });
}

// Opens and loads in one chain in which the first failure skips the remaining steps. The busy
// timeout comes first so that the statements after it wait for a lock.
int SettingsStore::TryConnect(const std::string& name, int flags, const char* firstStatement) {
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    const bool writable = flags & SQLITE_OPEN_READWRITE;
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
    if (rc == SQLITE_OK && firstStatement) rc = Exec(db_, firstStatement);
    // A file the user may not write opens read-only even when asked for writing.
    if (rc == SQLITE_OK && writable && sqlite3_db_readonly(db_, "main") == 1) rc = SQLITE_READONLY;
    // A write-ahead log lets other programs go on reading while one of them writes.
    if (rc == SQLITE_OK && writable) rc = Exec(db_, "PRAGMA journal_mode=WAL;");
    if (rc == SQLITE_OK && writable)
        rc = Exec(db_, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);");
    if (rc == SQLITE_OK) rc = LoadAll();
    // SQLite usually hands back a handle even when opening fails, so it is closed here; a retry
    // then starts with db_ null.
    if (rc != SQLITE_OK) Close();
    return rc;
}

int SettingsStore::OpenReadOnly() {
    std::error_code ec;
    // A missing file has nothing to read; this code leads Open to its final error message.
    if (!std::filesystem::exists(path_, ec)) return SQLITE_CANTOPEN;
    // Reading a write-ahead-logged database needs its index file beside it; in a folder that
    // cannot be written there is none, and the file is read as it stands.
    int rc = Connect(FileUri(path_, "mode=ro"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    // The immutable mode takes no locks and ignores the log, so values that are still only in the
    // log are not seen. That is why it is tried second.
    if (IsUnwritable(rc)) rc = Connect(FileUri(path_, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    return rc;
}

int SettingsStore::ReadWithoutIndex() {
    // Holding the only lock, SQLite reads the log through memory of its own instead of the
    // shared index file it cannot grow (a read-only connection would still need that file).
    // Nothing is written; the lock is let go as soon as the values are loaded.
    int rc = Connect(path_, SQLITE_OPEN_READWRITE, "PRAGMA locking_mode=EXCLUSIVE;");
    // Closed on success too: the values are already in values_, and with db_ null Flush can no
    // longer write.
    Close();
    return rc;
}

bool SettingsStore::MoveAside() {
    // The clock count gives each moved file a name of its own, so an earlier one is kept.
    auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    std::string aside = path_ + ".corrupt-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        Log::Error("Settings store {} is unreadable and could not be moved aside ({}); settings are kept in memory only",
                   path_, ec.message());
        return false;
    }
    // The old log must not be replayed into the fresh database.
    for (const char* suffix : {"-wal", "-shm"}) {
        // The log files follow the database under its new name, and one that cannot be renamed is
        // deleted. A file that does not exist fails both calls harmlessly.
        std::filesystem::rename(path_ + suffix, aside + suffix, ec);
        if (ec) std::filesystem::remove(path_ + suffix, ec);
    }
    Log::Warning("Settings store {} is unreadable; moved aside to {} and started afresh", path_, aside);
    return true;
}

// Checks the file, then reads all rows into a local map that replaces values_ only at the end, so
// a failure halfway leaves no partial settings.
int SettingsStore::LoadAll() {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(st, 0) : nullptr;
    // The text belongs to the statement, so it is compared before sqlite3_finalize frees it.
    const bool intact = verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
    sqlite3_finalize(st);
    // The check always reports at least one row, so finishing without one counts as corruption;
    // other codes, such as a lock, are passed on for the caller to handle.
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    if (!intact) return SQLITE_CORRUPT;

    // A database that could only be opened for reading may be one the store never wrote.
    rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings';", -1, &st,
                            nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    // No settings table means an empty store, not an error. A writable connection has just created
    // the table, so this concerns read-only ones.
    if (rc == SQLITE_DONE) return SQLITE_OK;
    if (rc != SQLITE_ROW) return rc;

    rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings;", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    std::map<std::string, Value, std::less<>> loaded;
    // Only rows as Flush writes them are read; anything else means the file is not ours to trust.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER) break;
        // The type is read before the numeric reads below, because SQLite leaves it undefined
        // after a conversion. The range checks then guard the narrowing casts: kind 1 with
        // 3000000000 is above INT_MAX and rejected, as is kind 2 with 1e39, while an infinity is
        // accepted.
        const int type = sqlite3_column_type(st, 2);
        const sqlite3_int64 kind = sqlite3_column_int64(st, 1);
        const sqlite3_int64 integer = sqlite3_column_int64(st, 2);
        const double real = sqlite3_column_double(st, 2);
        Value value;
        if (kind == kText && type == SQLITE_TEXT)
            value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
        else if (kind == kInt && type == SQLITE_INTEGER && integer >= INT_MIN && integer <= INT_MAX)
            value = static_cast<int>(integer);
        else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER) &&
                 (std::isinf(real) || std::abs(real) <= FLT_MAX))
            value = static_cast<float>(real);
        else
            break;
        loaded.insert_or_assign(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                            static_cast<std::size_t>(sqlite3_column_bytes(st, 0))),
                                std::move(value));
    }
    sqlite3_finalize(st);
    // Leaving the loop by break keeps rc at SQLITE_ROW, while a full read ends with SQLITE_DONE.
    // One unreadable row therefore condemns the whole file.
    if (rc == SQLITE_ROW) return SQLITE_CORRUPT;
    if (rc != SQLITE_DONE) return rc;
    values_ = std::move(loaded);
    return SQLITE_OK;
}

void SettingsStore::SetString(std::string_view key, std::string value) {
    // The value is copied here and moved on the next line; swapping the two would store a
    // moved-from string.
    values_[std::string(key)] = value;
    changes_[std::string(key)] = Value(std::move(value));
}
void SettingsStore::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    changes_[std::string(key)] = Value(value);
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    // The database cannot hold a NaN (it would read back as no value at all).
    if (std::isnan(value)) {
        Log::Warning("Settings: '{}' not set: the value is not a number", key);
        return;
    }
    values_[std::string(key)] = value;
    changes_[std::string(key)] = Value(value);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}
// Kinds are not converted: after SetFloat("volume", 1.f), GetInt("volume", 5) returns 5.
int SettingsStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}
float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}
bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // Replaces any unsaved value for the key, so a set followed by a delete reaches the database
    // as a delete, which is harmless if the row was never written.
    changes_[std::string(key)] = std::nullopt;
}

void SettingsStore::DeleteAll() {
    values_.clear();
    // Earlier changes are pointless once all rows go. Later ones collect again and are written
    // after the clearing, so DeleteAll followed by SetInt("a", 1) leaves just "a".
    changes_.clear();
    clearAll_ = true;
}

bool SettingsStore::Flush() {
    if (!db_ || readOnly_) return false;
    if (changes_.empty() && !clearAll_) return true;
    // Takes the write lock at the start, so waiting for another program happens here and not
    // midway through the changes.
    int rc = Exec(db_, "BEGIN IMMEDIATE;");
    if (rc == SQLITE_OK && clearAll_) rc = Exec(db_, "DELETE FROM settings;");
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3);", -1,
                                &put, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1;", -1, &del, nullptr);
    for (auto it = changes_.begin(); rc == SQLITE_OK && it != changes_.end(); ++it) {
        const auto& [key, change] = *it;
        sqlite3_stmt* st = change ? put : del;
        // A statement that has been stepped must be reset before it accepts new bindings.
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (change) {
            if (auto* s = std::get_if<std::string>(&*change)) {
                sqlite3_bind_int(st, 2, kText);
                sqlite3_bind_text(st, 3, s->c_str(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            } else if (auto* i = std::get_if<int>(&*change)) {
                sqlite3_bind_int(st, 2, kInt);
                sqlite3_bind_int(st, 3, *i);
            } else {
                sqlite3_bind_int(st, 2, kFloat);
                // A float widens to double exactly, so LoadAll gets the same float back.
                sqlite3_bind_double(st, 3, std::get<float>(*change));
            }
        }
        rc = sqlite3_step(st);
        // A finished write reports SQLITE_DONE; turning it into SQLITE_OK keeps the loop and the
        // commit going.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT;");
    if (rc != SQLITE_OK) {
        // Copied before the rollback, which would replace the connection's message.
        std::string why = sqlite3_errmsg(db_);
        Exec(db_, "ROLLBACK;");
        if (IsLocked(rc))
            Log::Warning("Settings store {} is locked by another program; {} changed values are kept for the next flush",
                         path_, unsavedCount());
        else
            Log::Error("Settings store {}: write failed: {}", path_, why);
        return false;
    }
    // Reached only after a successful commit; until then the changes and the clear flag stay, so
    // the next flush repeats the whole batch.
    changes_.clear();
    clearAll_ = false;
    return true;
}

namespace Settings {
namespace {
// Looked up on each call, so these functions follow whichever engine is current and need one to
// exist.
SettingsStore& Store() { return Engine::Current().settings(); }
}  // namespace
void SetString(std::string_view key, std::string value) { Store().SetString(key, std::move(value)); }
void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::string GetString(std::string_view key, std::string_view fallback) { return Store().GetString(key, fallback); }
int GetInt(std::string_view key, int fallback) { return Store().GetInt(key, fallback); }
float GetFloat(std::string_view key, float fallback) { return Store().GetFloat(key, fallback); }
bool HasKey(std::string_view key) { return Store().HasKey(key); }
void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void DeleteAll() { Store().DeleteAll(); }
bool Flush() { return Store().Flush(); }
}  // namespace Settings

}  // namespace engine

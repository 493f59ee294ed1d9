#include "platform/engine/Settings.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

namespace engine {
namespace {
enum Kind { kText = 0, kInt = 1, kFloat = 2 };

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) { Open(); }

SettingsStore::~SettingsStore() {
    Flush();
    if (db_) sqlite3_close(db_);
}

void SettingsStore::Open() {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
            Exec(db_, "PRAGMA journal_mode=WAL;") &&
            Exec(db_, "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);") &&
            LoadAll())
            return;
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        values_.clear();
        if (attempt == 1) break;
        auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
        std::string aside = path_ + ".corrupt-" + std::to_string(stamp);
        Log::Warning("Settings store {} is unreadable; moved aside to {} and started afresh", path_, aside);
        std::filesystem::rename(path_, aside, ec);
        if (ec) std::filesystem::remove(path_, ec);
        std::filesystem::remove(path_ + "-wal", ec);
        std::filesystem::remove(path_ + "-shm", ec);
    }
    Log::Error("Settings store {} cannot be opened; settings are kept in memory only", path_);
}

bool SettingsStore::LoadAll() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    if (!ok) return false;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings;", -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        switch (sqlite3_column_int(st, 1)) {
            case kInt: values_[key] = sqlite3_column_int(st, 2); break;
            case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(st, 2)); break;
            default: {
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                values_[key] = std::string(t ? t : "");
            }
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

void SettingsStore::SetString(std::string_view key, std::string value) {
    values_[std::string(key)] = value;
    changes_[std::string(key)] = Value(std::move(value));
}
void SettingsStore::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    changes_[std::string(key)] = Value(value);
}
void SettingsStore::SetFloat(std::string_view key, float value) {
    values_[std::string(key)] = value;
    changes_[std::string(key)] = Value(value);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}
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
    changes_[std::string(key)] = std::nullopt;
}

void SettingsStore::DeleteAll() {
    values_.clear();
    changes_.clear();
    clearAll_ = true;
}

bool SettingsStore::Flush() {
    if (!db_) return false;
    if (changes_.empty() && !clearAll_) return true;
    bool ok = Exec(db_, "BEGIN IMMEDIATE;");
    if (ok && clearAll_) ok = Exec(db_, "DELETE FROM settings;");
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    ok = ok && sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3);", -1,
                                  &put, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1;", -1, &del, nullptr) == SQLITE_OK;
    for (auto it = changes_.begin(); ok && it != changes_.end(); ++it) {
        const auto& [key, change] = *it;
        sqlite3_stmt* st = change ? put : del;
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
                sqlite3_bind_double(st, 3, std::get<float>(*change));
            }
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    ok = ok && Exec(db_, "COMMIT;");
    if (!ok) {
        Log::Error("Settings store {}: write failed: {}", path_, sqlite3_errmsg(db_));
        Exec(db_, "ROLLBACK;");
        return false;
    }
    changes_.clear();
    clearAll_ = false;
    return true;
}

namespace Settings {
namespace {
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

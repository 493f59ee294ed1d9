#pragma once
// The persistent key-value settings store (text, integer, float) in SQLite. Values are kept
// in memory and written by Flush (and when the store closes). A corrupt or unreadable
// database is moved aside with a warning and a fresh one is started.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

class SettingsStore {
public:
    explicit SettingsStore(std::string path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    void SetString(std::string_view key, std::string value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    // A missing key, or one holding another kind, gives the default.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.f) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes every change since the last flush in one transaction; false on failure.
    bool Flush();

    const std::string& path() const { return path_; }

private:
    using Value = std::variant<std::string, int, float>;
    void Open();
    bool LoadAll();

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::optional<Value>, std::less<>> changes_;  // nullopt: deleted
    bool clearAll_ = false;
};

// The running engine's store, in the persistent-data folder.
namespace Settings {
void SetString(std::string_view key, std::string value);
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
std::string GetString(std::string_view key, std::string_view fallback = "");
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0.f);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
bool Flush();
}  // namespace Settings

}  // namespace engine

#pragma once
// The persistent key-value settings store (text, integer, float) in SQLite. Values are kept
// in memory and written by Flush (and when the store closes). Several programs may share one
// database (the app and the content tool, two app windows): a write waits for the other's to
// finish, and a write that still finds the database locked is kept for the next flush. A
// corrupt database, or one holding a row the store cannot read, is moved aside with a warning
// and a fresh one is started; one that cannot be written (also on a full disk) is read and left
// as it is.
#include <chrono>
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
    // How long a write waits for another program's write to finish.
    static constexpr std::chrono::milliseconds kBusyTimeout{2000};

    explicit SettingsStore(std::string path, std::chrono::milliseconds busyTimeout = kBusyTimeout);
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
    // Writes every change since the last flush in one transaction; false on failure, when the
    // changes stay for the next flush (or the close) to write.
    bool Flush();

    const std::string& path() const { return path_; }
    // The database could be read but not written: changes last until the store closes.
    bool readOnly() const { return readOnly_; }

private:
    using Value = std::variant<std::string, int, float>;
    void Open();
    // An SQLite result code; SQLITE_OK with the database open and its values loaded.
    // Retried while another connection holds the database locked, within the busy timeout.
    int Connect(const std::string& name, int flags, const char* firstStatement = nullptr);
    int TryConnect(const std::string& name, int flags, const char* firstStatement);
    int LoadAll();
    int OpenReadOnly();
    // Loads the values of a database whose log index cannot be made (a full disk) and closes it.
    int ReadWithoutIndex();
    bool MoveAside();
    void Close();
    // Changed values not yet written (a delete-all counts as one).
    std::size_t unsavedCount() const { return changes_.size() + (clearAll_ ? 1 : 0); }

    std::string path_;
    std::chrono::milliseconds busyTimeout_;
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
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

#pragma once
// The secure credential store: texts kept by key, encrypted at rest and private to the app.
// Both files live in the folder given at construction (the app's persistent-data folder):
// a random key and the sealed store, each readable by this user only. Every write replaces
// the store file whole and atomically, through a temporary file of its own. Programs sharing
// the folder take turns to write, each changing the latest file, so none loses another's
// values; temporaries a killed writer left behind are removed when a store opens. A store that cannot be opened — wrong key, damaged
// file — reads as empty, with a warning, and is replaced by the next write.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SecureStore {
public:
    explicit SecureStore(std::filesystem::path folder);
    ~SecureStore();
    SecureStore(const SecureStore&) = delete;
    SecureStore& operator=(const SecureStore&) = delete;

    // The text stored under key, or nothing when there is none.
    std::optional<std::string> Get(std::string_view key) const;
    // False when the store could not be written; the value stored before is kept then.
    bool Set(std::string_view key, std::string_view value);
    // True when the key is gone from the store (also when it was never there).
    bool Delete(std::string_view key);

    static constexpr const char* kKeyFileName = "secure_store.key";
    static constexpr const char* kStoreFileName = "secure_store.dat";
    static constexpr const char* kLockFileName = "secure_store.lock";

private:
    using Values = std::map<std::string, std::string, std::less<>>;

    bool LoadKey();
    void LoadValues();
    // The values in the store file: none when there is no file, nothing when it cannot be opened.
    std::optional<Values> ReadValues() const;
    bool Save(const Values& values);
    // Sets (or with no value deletes) `key` in the latest store file; the store's values stay
    // as they were when saving fails.
    bool Update(std::string_view key, std::optional<std::string_view> value);
    // Makes `values` the store's, wiping the ones it had.
    void Keep(Values values);

    std::filesystem::path folder_;
    std::array<unsigned char, 32> key_{};
    bool usable_ = false;
    Values values_;
};

}  // namespace platform

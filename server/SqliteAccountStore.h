#pragma once
// The account store in one SQLite file (the embedded default): one connection behind a lock.
#include "server/AccountStore.h"
#include "server/SqliteDatabase.h"

#include <filesystem>
#include <mutex>

namespace tidewander::server {

class SqliteAccountStore : public AccountStore {
public:
    explicit SqliteAccountStore(const std::filesystem::path& databaseFile);

    std::optional<std::int64_t> CreateAccount(const Account& account, std::int64_t now) override;
    std::optional<Account> FindByEmail(const std::string& email) override;
    std::optional<Account> FindById(std::int64_t id) override;
    void SetActivated(std::int64_t id) override;
    void SetName(std::int64_t id, const std::string& name) override;
    bool SetEmail(std::int64_t id, const std::string& email) override;
    void SetPasswordHash(std::int64_t id, const std::string& hash) override;

    void StoreToken(const std::string& tokenHash, std::int64_t accountId, std::int64_t expiresAt) override;
    std::optional<Account> FindByToken(const std::string& tokenHash, std::int64_t now) override;
    void RevokeTokens(std::int64_t accountId, const std::string& keptHash = {}) override;

    void StoreCode(std::int64_t accountId, CodePurpose purpose, const std::string& codeHash,
                   const std::string& newEmail, std::int64_t expiresAt, int attempts) override;
    CodeCheck CheckCode(std::int64_t accountId, CodePurpose purpose, const std::string& codeHash,
                        std::int64_t now) override;
    std::optional<std::pair<std::int64_t, std::string>> FindPendingEmailChange(
        const std::string& newEmail, const std::string& codeHash = {}) override;

    int CountAttempt(const std::string& key, std::int64_t windowSeconds, std::int64_t now) override;
    int AttemptCount(const std::string& key, std::int64_t now) override;
    void ResetAttempts(const std::string& key) override;

private:
    void Migrate();
    void SweepAttempts(std::int64_t now);  // with the lock held

    std::mutex mutex_;
    SqliteDatabase db_;
    std::int64_t lastSweep_ = 0;
};

}  // namespace tidewander::server

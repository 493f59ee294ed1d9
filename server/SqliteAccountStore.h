#pragma once
// The account store in one SQLite file (the embedded default). Writes take turns on two
// connections behind one lock: accounts, tokens and codes reach the disk at every commit; the
// rate-limit counters, written by every attempt, at the log's checkpoints only (a count lost to
// a power cut is harmless, a disk sync per attempt would let a flood of attempts stall every
// other write). Reads run on connections of their own, which the log lets go on beside a
// write, so a request that only reads never waits for a sync.
#include "server/AccountStore.h"
#include "server/SqliteDatabase.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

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
    class ReaderLease;

    void Migrate();
    void SweepAttempts(std::int64_t now);  // with the write lock held
    // An idle reading connection, or a new one when every one is in use.
    ReaderLease Reader();

    std::filesystem::path file_;
    std::mutex writeMutex_;  // guards the two writing connections and lastSweep_
    SqliteDatabase db_;
    SqliteDatabase counters_;
    std::int64_t lastSweep_ = 0;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteDatabase>> idleReaders_;
};

}  // namespace tidewander::server

#pragma once
// The account store in a PostgreSQL database, for several nodes behind one balancer: a pool of
// connections (one per worker thread), every statement prepared once per connection, updates
// that must not interleave done in one statement or one transaction. A connection that breaks
// is reset and the statement tried once more; when that fails too the call throws
// StoreUnavailable.
#include "server/AccountStore.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tidewander::server {

class PostgresAccountStore : public AccountStore {
public:
    // Connects `connections` times to the database address (a libpq connection URI) and runs
    // the migrations; throws std::runtime_error naming the address (without its password)
    // and the reason when the database cannot be reached.
    PostgresAccountStore(const std::string& address, int connections);
    ~PostgresAccountStore() override;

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

    // The address with any password left out, for messages.
    static std::string Redacted(const std::string& address);

private:
    class Connection;
    class Lease;

    Lease Acquire();
    void Release(Connection* connection);

    std::string address_;
    std::vector<std::unique_ptr<Connection>> pool_;
    std::vector<Connection*> idle_;
    std::mutex mutex_;
    std::condition_variable available_;
};

}  // namespace tidewander::server

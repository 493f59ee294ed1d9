#pragma once
// Durable server state behind one interface: accounts, access tokens (hashes only), pending
// e-mailed codes and the rate-limit counters. Everything a node needs to answer any request
// lives here, so several nodes sharing one store agree on all of it. Safe to call from every
// request thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace tidewander::server {

struct ServerConfig;

struct Account {
    std::int64_t id = 0;
    std::string name;
    std::string email;
    std::string passwordHash;
    std::string birthDate;
    bool activated = false;
};

// What an e-mailed code is for; one pending code per account and purpose.
enum class CodePurpose { Activation, PasswordReset, EmailChange };

enum class CodeCheck { Accepted, Wrong, Expired, Missing };

// The store could not be reached (a lost database connection that did not come back); the
// request is answered 503 and may be tried again.
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AccountStore {
public:
    virtual ~AccountStore() = default;

    // The store the configuration names: PostgreSQL for a "postgresql://" database address,
    // else SQLite in the data folder. Runs the schema migrations; throws with a clear message
    // when the database cannot be opened or reached.
    static std::unique_ptr<AccountStore> Open(const ServerConfig& config);

    // Accounts. E-mail addresses compare without regard to letter case.
    virtual std::optional<std::int64_t> CreateAccount(const Account& account, std::int64_t now) = 0;
    virtual std::optional<Account> FindByEmail(const std::string& email) = 0;
    virtual std::optional<Account> FindById(std::int64_t id) = 0;
    virtual void SetActivated(std::int64_t id) = 0;
    virtual void SetName(std::int64_t id, const std::string& name) = 0;
    // False when another account already uses the address.
    virtual bool SetEmail(std::int64_t id, const std::string& email) = 0;
    virtual void SetPasswordHash(std::int64_t id, const std::string& hash) = 0;

    // Access tokens, by the hash of the token.
    virtual void StoreToken(const std::string& tokenHash, std::int64_t accountId, std::int64_t expiresAt) = 0;
    // The account of an unexpired token; an expired one is removed.
    virtual std::optional<Account> FindByToken(const std::string& tokenHash, std::int64_t now) = 0;
    // Removes every token of the account except `keptHash` (empty: all of them).
    virtual void RevokeTokens(std::int64_t accountId, const std::string& keptHash = {}) = 0;

    // Codes, by the keyed hash of the code. Storing replaces any pending code of that purpose.
    virtual void StoreCode(std::int64_t accountId, CodePurpose purpose, const std::string& codeHash,
                           const std::string& newEmail, std::int64_t expiresAt, int attempts) = 0;
    // A wrong code uses up one attempt; the last one, or the right code, removes the code.
    virtual CodeCheck CheckCode(std::int64_t accountId, CodePurpose purpose, const std::string& codeHash,
                                std::int64_t now) = 0;
    // The account waiting to change its address to `newEmail`, with that pending address.
    // When several are, the one whose code has `codeHash` comes first.
    virtual std::optional<std::pair<std::int64_t, std::string>> FindPendingEmailChange(
        const std::string& newEmail, const std::string& codeHash = {}) = 0;

    // Rate-limit counters in fixed windows per key, each update atomic. Counts one attempt and
    // answers how many the key's current window holds (this one included); a window starts
    // with the first attempt after the previous one ended.
    virtual int CountAttempt(const std::string& key, std::int64_t windowSeconds, std::int64_t now) = 0;
    // The attempts of the key's current window (0 when it has ended).
    virtual int AttemptCount(const std::string& key, std::int64_t now) = 0;
    virtual void ResetAttempts(const std::string& key) = 0;
};

}  // namespace tidewander::server

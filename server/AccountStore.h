#pragma once
// Durable account state: accounts, access tokens (hashes only) and pending e-mailed codes.
// Safe to call from every request thread.
#include "server/SqliteDatabase.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace tidewander::server {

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

class AccountStore {
public:
    explicit AccountStore(const std::filesystem::path& databaseFile);

    // Accounts. E-mail addresses compare without regard to letter case.
    std::optional<std::int64_t> CreateAccount(const Account& account, std::int64_t now);
    std::optional<Account> FindByEmail(const std::string& email);
    std::optional<Account> FindById(std::int64_t id);
    void SetActivated(std::int64_t id);
    void SetName(std::int64_t id, const std::string& name);
    // False when another account already uses the address.
    bool SetEmail(std::int64_t id, const std::string& email);
    void SetPasswordHash(std::int64_t id, const std::string& hash);

    // Access tokens, by the hash of the token.
    void StoreToken(const std::string& tokenHash, std::int64_t accountId, std::int64_t expiresAt);
    // The account of an unexpired token; an expired one is removed.
    std::optional<Account> FindByToken(const std::string& tokenHash, std::int64_t now);
    // Removes every token of the account except `keptHash` (empty: all of them).
    void RevokeTokens(std::int64_t accountId, const std::string& keptHash = {});

    // Codes, by the keyed hash of the code. Storing replaces any pending code of that purpose.
    void StoreCode(std::int64_t accountId, CodePurpose purpose, const std::string& codeHash,
                   const std::string& newEmail, std::int64_t expiresAt, int attempts);
    // A wrong code uses up one attempt; the last one, or the right code, removes the code.
    CodeCheck CheckCode(std::int64_t accountId, CodePurpose purpose, const std::string& codeHash,
                        std::int64_t now);
    // The account waiting to change its address to `newEmail`, with that pending address.
    // When several are, the one whose code has `codeHash` comes first.
    std::optional<std::pair<std::int64_t, std::string>> FindPendingEmailChange(
        const std::string& newEmail, const std::string& codeHash = {});

private:
    std::mutex mutex_;
    SqliteDatabase db_;
};

}  // namespace tidewander::server

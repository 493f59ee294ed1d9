#pragma once
// Access tokens handed out at login, activation and e-mail confirmation, and their check on
// requests that carry the "X-Vantorel-Key" header.
#include "server/AccountStore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tidewander::server {

inline constexpr const char* kKeyHeader = "X-Vantorel-Key";
// The error of the 403 answer to a request without a usable key.
inline constexpr const char* kKeyRefused = "The access key is missing or has expired.";

class AccessKeys {
public:
    AccessKeys(AccountStore& store, std::int64_t lifetimeSeconds);

    // A new token for the account; only its hash is kept.
    std::string Issue(std::int64_t accountId, std::int64_t now);
    // The account of an unexpired token; nothing for a missing, unknown or expired one.
    std::optional<Account> Resolve(const std::string& key, std::int64_t now);
    // Ends every other session of the account (after a password change).
    void RevokeAllExcept(std::int64_t accountId, const std::string& keptKey);
    void RevokeAll(std::int64_t accountId);

private:
    AccountStore& store_;
    std::int64_t lifetimeSeconds_;
};

}  // namespace tidewander::server

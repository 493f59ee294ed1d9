/*
 * Stores each token under its hash and hands out the raw text once, from Issue; Resolve and
 * RevokeAllExcept hash the key they are given to match it.
 */
#include "server/AccessKeys.h"

#include "server/Credentials.h"

namespace tidewander::server {

AccessKeys::AccessKeys(AccountStore& store, std::int64_t lifetimeSeconds)
    : store_(store), lifetimeSeconds_(lifetimeSeconds) {}

std::string AccessKeys::Issue(std::int64_t accountId, std::int64_t now) {
    std::string token = Credentials::NewToken();
    // The expiry is an absolute time: issued at 1000 with a lifetime of 3600, the token ends at
    // 4600.
    store_.StoreToken(Credentials::HashToken(token), accountId, now + lifetimeSeconds_);
    return token;
}

std::optional<Account> AccessKeys::Resolve(const std::string& key, std::int64_t now) {
    if (key.empty()) return std::nullopt;
    return store_.FindByToken(Credentials::HashToken(key), now);
}

void AccessKeys::RevokeAllExcept(std::int64_t accountId, const std::string& keptKey) {
    store_.RevokeTokens(accountId, Credentials::HashToken(keptKey));
}

void AccessKeys::RevokeAll(std::int64_t accountId) {
    store_.RevokeTokens(accountId);
}

}  // namespace tidewander::server

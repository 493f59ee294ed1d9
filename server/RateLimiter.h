#pragma once
// Counts attempts per key in fixed windows and refuses those past the limit. The counters
// live in the account store, so a limit holds across every node that shares it.
#include "server/AccountStore.h"

#include <cstdint>
#include <string>

namespace tidewander::server {

class RateLimiter {
public:
    // `name` keeps this limiter's counters apart from the others' in the store.
    RateLimiter(AccountStore& store, std::string name, int limit, std::int64_t windowSeconds);

    // Records one attempt for `key` at `now`; false when the key has used up its window.
    bool Allow(const std::string& key, std::int64_t now);

    // For counting only some attempts (failures): whether `key` has used up its window, one
    // more counted, and the count dropped (after a success).
    bool IsExhausted(const std::string& key, std::int64_t now);
    void Record(const std::string& key, std::int64_t now);
    void Reset(const std::string& key);

private:
    std::string Key(const std::string& key) const { return name_ + '\x1f' + key; }

    AccountStore& store_;
    std::string name_;
    int limit_;
    std::int64_t windowSeconds_;
};

}  // namespace tidewander::server

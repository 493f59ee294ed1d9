/*
 * Turns the store's per-key counters into yes or no answers against a fixed limit.
 */
#include "server/RateLimiter.h"

namespace tidewander::server {

RateLimiter::RateLimiter(AccountStore& store, std::string name, int limit, std::int64_t windowSeconds)
    : store_(store), name_(std::move(name)), limit_(limit), windowSeconds_(windowSeconds) {}

// Counts first, then compares: with limit 3 the third attempt passes and the fourth is refused.
bool RateLimiter::Allow(const std::string& key, std::int64_t now) {
    return store_.CountAttempt(Key(key), windowSeconds_, now) <= limit_;
}

// Reads without counting, so reaching the limit is enough.
bool RateLimiter::IsExhausted(const std::string& key, std::int64_t now) {
    return store_.AttemptCount(Key(key), now) >= limit_;
}

void RateLimiter::Record(const std::string& key, std::int64_t now) { store_.CountAttempt(Key(key), windowSeconds_, now); }

void RateLimiter::Reset(const std::string& key) { store_.ResetAttempts(Key(key)); }

}  // namespace tidewander::server

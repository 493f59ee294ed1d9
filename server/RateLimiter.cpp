#include "server/RateLimiter.h"

namespace tidewander::server {

RateLimiter::RateLimiter(int limit, std::int64_t windowSeconds)
    : limit_(limit), windowSeconds_(windowSeconds) {}

bool RateLimiter::Allow(const std::string& key, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Drop finished windows now and then so that the table stays small.
    if (now - lastSweep_ >= windowSeconds_) {
        std::erase_if(windows_, [&](const auto& entry) {
            return now - entry.second.start >= windowSeconds_;
        });
        lastSweep_ = now;
    }
    Window& window = windows_[key];
    if (window.count == 0 || now - window.start >= windowSeconds_) window = {now, 0};
    if (window.count >= limit_) return false;
    ++window.count;
    return true;
}

}  // namespace tidewander::server

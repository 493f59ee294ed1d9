#include "server/RateLimiter.h"

namespace tidewander::server {

RateLimiter::RateLimiter(int limit, std::int64_t windowSeconds)
    : limit_(limit), windowSeconds_(windowSeconds) {}

RateLimiter::Window& RateLimiter::Current(const std::string& key, std::int64_t now) {
    // Drop finished windows now and then so that the table stays small.
    if (now - lastSweep_ >= windowSeconds_) {
        std::erase_if(windows_, [&](const auto& entry) {
            return now - entry.second.start >= windowSeconds_;
        });
        lastSweep_ = now;
    }
    Window& window = windows_[key];
    if (window.count == 0 || now - window.start >= windowSeconds_) window = {now, 0};
    return window;
}

bool RateLimiter::Allow(const std::string& key, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Window& window = Current(key, now);
    if (window.count >= limit_) return false;
    ++window.count;
    return true;
}

bool RateLimiter::IsExhausted(const std::string& key, std::int64_t now) {
    std::lock_guard lock(mutex_);
    return Current(key, now).count >= limit_;
}

void RateLimiter::Record(const std::string& key, std::int64_t now) {
    std::lock_guard lock(mutex_);
    ++Current(key, now).count;
}

void RateLimiter::Reset(const std::string& key) {
    std::lock_guard lock(mutex_);
    windows_.erase(key);
}

}  // namespace tidewander::server

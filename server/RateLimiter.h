#pragma once
// Counts attempts per key in fixed windows and refuses those past the limit.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tidewander::server {

class RateLimiter {
public:
    RateLimiter(int limit, std::int64_t windowSeconds);

    // Records one attempt for `key` at `now`; false when the key has used up its window.
    bool Allow(const std::string& key, std::int64_t now);

    // For counting only some attempts (failures): whether `key` has used up its window, one
    // more counted, and the count dropped (after a success).
    bool IsExhausted(const std::string& key, std::int64_t now);
    void Record(const std::string& key, std::int64_t now);
    void Reset(const std::string& key);

private:
    struct Window {
        std::int64_t start = 0;
        int count = 0;
    };

    // The key's window, restarted when it has ended. Called with the lock held.
    Window& Current(const std::string& key, std::int64_t now);

    int limit_;
    std::int64_t windowSeconds_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
    std::int64_t lastSweep_ = 0;
};

}  // namespace tidewander::server

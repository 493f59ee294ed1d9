#include "platform/engine/SqliteRetry.h"

#include <sqlite3.h>

#include <algorithm>

namespace engine {

int RetryWhileLocked(std::chrono::milliseconds bound, const std::function<int()>& attempt) {
    using std::chrono::milliseconds;
    // Short first pauses, as SQLite's own busy handler, so a brief lock costs little.
    constexpr milliseconds kPauses[] = {milliseconds(1),  milliseconds(2),  milliseconds(5),
                                        milliseconds(10), milliseconds(20), milliseconds(50)};
    // Attempts that wait inside SQLite count against the bound too.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    int rc = attempt();
    milliseconds paused{0};
    for (std::size_t tries = 0; (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; ++tries) {
        if (paused >= bound || std::chrono::steady_clock::now() >= deadline) break;
        const milliseconds pause = std::min(kPauses[std::min(tries, std::size(kPauses) - 1)], bound - paused);
        sqlite3_sleep(static_cast<int>(pause.count()));
        paused += pause;
        rc = attempt();
    }
    return rc;
}

}  // namespace engine

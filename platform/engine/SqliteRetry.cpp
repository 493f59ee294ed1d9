#include "platform/engine/SqliteRetry.h"

#include <sqlite3.h>

#include <algorithm>

namespace engine {

int RetryWhileLocked(std::chrono::milliseconds bound, const std::function<int()>& attempt) {
    using std::chrono::milliseconds;
    // Short first pauses, as SQLite's own busy handler, so a brief lock costs little.
    constexpr milliseconds kPauses[] = {milliseconds(1), milliseconds(2),  milliseconds(5),
                                        milliseconds(10), milliseconds(20), milliseconds(50)};
    int rc = attempt();
    milliseconds waited{0};
    for (int tries = 0; ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) && waited < bound; ++tries) {
        const milliseconds pause = std::min(kPauses[std::min<std::size_t>(tries, std::size(kPauses) - 1)], bound - waited);
        sqlite3_sleep(static_cast<int>(pause.count()));
        waited += pause;
        rc = attempt();
    }
    return rc;
}

}  // namespace engine

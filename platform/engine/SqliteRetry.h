#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Runs `attempt` (SQLite work returning a result code) again while it reports the database
// busy or locked, pausing between tries, until `bound` has passed (an attempt already under
// way may still wait out its own busy timeout). Opening a database takes locks SQLite's busy
// timeout does not wait for: turning a read into a write (as switching the journal to a
// write-ahead log does) is refused at once, since waiting could deadlock two connections
// that both read first.
int RetryWhileLocked(std::chrono::milliseconds bound, const std::function<int()>& attempt);

}  // namespace engine

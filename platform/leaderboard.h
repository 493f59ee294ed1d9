#pragma once
// The game service's leaderboards, kept on this device: the player's sign-in state, integer
// scores submitted to a board by its number, and requests to show one board or all of them,
// which an in-app panel answers. Scores live in "leaderboards.db" (SQLite) in the persistent-
// data folder; a board lists each player's best score. One service per running engine; call it
// from the main thread.
#include "platform/engine/Event.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace platform {

struct LeaderboardEntry {
    std::string player;
    std::int64_t score = 0;
};

class Leaderboards {
public:
    static constexpr const char* kFileName = "leaderboards.db";
    // The desktop has one local player, the signed-in user of the machine.
    static constexpr const char* kSignedOutSetting = "LeaderboardSignedOut";
    // How long a read or write waits for another program holding the database.
    static constexpr std::chrono::milliseconds kBusyTimeout{2000};

    Leaderboards();
    ~Leaderboards();
    Leaderboards(const Leaderboards&) = delete;
    Leaderboards& operator=(const Leaderboards&) = delete;

    // The running engine's service.
    static Leaderboards& Current();

    bool IsSignedIn() const;
    // Signs the local player in (no completion: the desktop answers at once).
    void SignIn();
    void SignOut();
    const std::string& PlayerName() const { return player_; }

    // Records `score` for the signed-in player; refused with a warning when signed out, as the
    // phone service drops it.
    void SubmitScore(int board, std::int64_t score);
    // The best score of each player on `board`, highest first, at most `count`.
    std::vector<LeaderboardEntry> Top(int board, int count) const;

    // Requests for the board screens, answered by whatever panel listens.
    void ShowLeaderboard(int board);
    void ShowAllLeaderboards();
    engine::Event<int> onShowLeaderboard;
    engine::Event<> onShowAllLeaderboards;

private:
    bool Open() const;

    mutable sqlite3* db_ = nullptr;
    mutable bool openFailed_ = false;
    std::string player_;
};

}  // namespace platform

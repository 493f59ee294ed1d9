#pragma once
// The game service's leaderboards a quiz can name, by their configured numbers.
#include "VantorelQuiz/QuizData.h"

#include <optional>
#include <string_view>

namespace Vantorel::Quiz::Leaderboards {

enum class LeaderboardNames : int {
    OceanGeographyLeaderboard = 0,
    ArcticOceanLeaderboard = 1,
    AtlanticOceanLeaderboard = 2,
    PacificOceanLeaderboard = 3,
    IndianOceanLeaderboard = 4,
    SouthernOceanLeaderboard = 5,
    SharksLeaderboard = 6,
    WhalesLeaderboard = 7,
    InterestingFishLeaderboard = 8,
    MarineMammalsLeaderboard = 9,
    MarineConservationLeaderboard = 10,
    ClimateChangeLeaderboard = 11,
    EndangeredMarineLifeLeaderboard = 12,
    CoralsLeaderboard = 13,
    MantaRaysLeaderboard = 14,
    SeafarersLeaderboard = 15,
};
inline constexpr int kLeaderboardCount = 16;

std::string_view LeaderboardName(LeaderboardNames board);
std::optional<LeaderboardNames> LeaderboardFromName(std::string_view name);

// Carried as a quiz's extra data, it names the quiz's leaderboard.
class LeaderboardData : public ExtraData {
public:
    LeaderboardNames leaderboardName = LeaderboardNames::OceanGeographyLeaderboard;

    LeaderboardNames Leaderboard() const { return leaderboardName; }
};

}  // namespace Vantorel::Quiz::Leaderboards

/*
 * Shows leaderboard data as text on one shared panel. Requests arrive as events from the
 * leaderboard service, which the component listens to while enabled; ShowBoard and ShowAll then
 * query the service, fill the same title and rows and reveal the panel. The close button is wired
 * for the component's whole life, from OnCreate to OnDestroy.
 */
#include "app/experiences/LeaderboardPanel.h"

#include "VantorelQuiz/LeaderboardData.h"
#include "platform/leaderboard.h"

#include <fmt/format.h>

#include <cctype>

namespace app {

namespace boards = Vantorel::Quiz::Leaderboards;

std::string LeaderboardPanel::FormatBoardScore(std::int64_t score) {
    const char* sign = score < 0 ? "-" : "";
    // Negating the lowest 64-bit value as a signed number would overflow, so the subtraction is
    // unsigned. A score of -5 has magnitude 5 and reads "-0.5"; the separate sign matters there,
    // since 5 / 10 is 0 and carries none.
    const std::uint64_t magnitude = score < 0 ? 0 - static_cast<std::uint64_t>(score) : static_cast<std::uint64_t>(score);
    return fmt::format("{}{}.{}", sign, magnitude / 10, magnitude % 10);
}

std::string LeaderboardPanel::BoardTitle(int board) {
    std::string_view name = boards::LeaderboardName(static_cast<boards::LeaderboardNames>(board));
    constexpr std::string_view kSuffix = "Leaderboard";
    if (name.ends_with(kSuffix)) name.remove_suffix(kSuffix.size());
    std::string title;
    for (char c : name) {
        // The first letter gets no space because the title is still empty. Neighbouring capitals
        // are split too: "AB" would read "A B".
        if (std::isupper(static_cast<unsigned char>(c)) && !title.empty()) title += ' ';
        title += c;
    }
    return title;
}

void LeaderboardPanel::OnCreate() {
    if (closeButton) closeButton->onClick.Register(true, this, &LeaderboardPanel::Close);
    Close();
}

void LeaderboardPanel::OnDestroy() {
    if (closeButton) closeButton->onClick.Remove(this, &LeaderboardPanel::Close);
}

// Only a panel that is showing answers the service: each scene that offers boards has one, and
// the quiz's request must not open the board of the menu hidden behind it.
void LeaderboardPanel::OnEnable() {
    platform::Leaderboards& service = platform::Leaderboards::Current();
    service.onShowLeaderboard.Register(true, this, &LeaderboardPanel::ShowBoard);
    service.onShowAllLeaderboards.Register(true, this, &LeaderboardPanel::ShowAll);
}

void LeaderboardPanel::OnDisable() {
    platform::Leaderboards& service = platform::Leaderboards::Current();
    service.onShowLeaderboard.Remove(this, &LeaderboardPanel::ShowBoard);
    service.onShowAllLeaderboards.Remove(this, &LeaderboardPanel::ShowAll);
    // A panel that is enabled again therefore stays hidden until the next request.
    Close();
}

void LeaderboardPanel::ShowBoard(int board) {
    // An unknown board leaves the panel as it was and never reaches the enum cast in BoardTitle.
    if (board < 0 || board >= boards::kLeaderboardCount) return;
    std::string lines;
    int rank = 0;
    // Ranks count from 1 in the order the service returns the entries, so equal scores get
    // successive numbers.
    for (const platform::LeaderboardEntry& e : platform::Leaderboards::Current().Top(board, kRows))
        lines += fmt::format("{}. {}  {}\n", ++rank, e.player, FormatBoardScore(e.score));
    if (lines.empty()) lines = "No scores yet";
    if (title) title->text = BoardTitle(board);
    if (rows) rows->text = lines;
    if (panel) panel->SetActive(true);
}

void LeaderboardPanel::ShowAll() {
    std::string lines;
    for (int board = 0; board < boards::kLeaderboardCount; ++board) {
        const auto top = platform::Leaderboards::Current().Top(board, 1);
        // A board without entries keeps its line, with a dash in place of the leader.
        lines += top.empty() ? fmt::format("{}  -\n", BoardTitle(board))
                             : fmt::format("{}  {} {}\n", BoardTitle(board), top[0].player,
                                           FormatBoardScore(top[0].score));
    }
    if (title) title->text = "Leaderboards";
    if (rows) rows->text = lines;
    if (panel) panel->SetActive(true);
}

void LeaderboardPanel::Close() {
    if (panel) panel->SetActive(false);
}

}  // namespace app

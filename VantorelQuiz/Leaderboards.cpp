/*
 * Connects quiz events and button clicks to the platform's leaderboard service. Two components
 * look up the quiz's board once, when created, and keep it: one submits the final score on
 * completion, the other shows the board on a click. A quiz without leaderboard data leaves both
 * idle. The third needs no quiz and listens to its button only between OnEnable and OnDisable.
 */
#include "VantorelQuiz/Leaderboards.h"

#include "platform/leaderboard.h"

#include <cmath>
#include <limits>

namespace Vantorel::Quiz::Leaderboards {
namespace {

// The quiz's extra data as a leaderboard, sharing the quiz's ownership.
std::shared_ptr<const LeaderboardData> LeaderboardOf(const QuizManager* quizManager) {
    if (!quizManager || !quizManager->QuizData) return nullptr;
    // The cast gives null for a plain ExtraData, which is what ReadExtra builds when no
    // leaderboardName is present, so callers must expect no board.
    return std::dynamic_pointer_cast<const LeaderboardData>(quizManager->QuizData->extra);
}

}  // namespace

std::int64_t SubmittedScore(float score) {
    const double scaled = std::trunc(static_cast<double>(score) * 10.0);
    // NaN fails both range comparisons below and would reach the integer cast, which is undefined
    // for it; infinities are caught by those comparisons. In range, 12.75 becomes 127.5 and then
    // 127, and -12.75 gives -127.
    if (std::isnan(scaled)) return 0;
    constexpr double kMax = 9.2e18;  // inside int64 and exact as a double
    if (scaled >= kMax) return static_cast<std::int64_t>(kMax);
    if (scaled <= -kMax) return -static_cast<std::int64_t>(kMax);
    return static_cast<std::int64_t>(scaled);
}

void SubmitLeaderboardScore::OnCreate() {
    if (!quizManager) quizManager = engine::SceneObject::FindObjectOfType<QuizManager>();
    if (!scoreManager) scoreManager = engine::SceneObject::FindObjectOfType<ScoreManager>();
    // Read once: the manager needs its QuizData by now, and a quiz set later is not picked up.
    currentLeaderboard = LeaderboardOf(quizManager.get());
    if (quizManager) quizManager->onQuizComplete.Register(true, this, &SubmitLeaderboardScore::SubmitScore);
}

void SubmitLeaderboardScore::OnDestroy() {
    if (quizManager) quizManager->onQuizComplete.Remove(this, &SubmitLeaderboardScore::SubmitScore);
}

void SubmitLeaderboardScore::SubmitScore() {
    if (!currentLeaderboard || !scoreManager) return;
    // The enum value itself is the number handed to the service, so renumbering LeaderboardNames
    // would send scores to other boards.
    platform::Leaderboards::Current().SubmitScore(static_cast<int>(currentLeaderboard->Leaderboard()),
                                                  SubmittedScore(scoreManager->CurrentScore()));
}

void DisplayCurrentLeaderboard::OnCreate() {
    if (!buttonEventController) buttonEventController = GetComponent<UI::ButtonEventController>();
    if (!quizManager) quizManager = engine::SceneObject::FindObjectOfType<QuizManager>();
    currentLeaderboard = LeaderboardOf(quizManager.get());
    if (buttonEventController)
        buttonEventController->onClick.Register(true, this, &DisplayCurrentLeaderboard::OpenLeaderboard);
}

void DisplayCurrentLeaderboard::OnDestroy() {
    if (buttonEventController) buttonEventController->onClick.Remove(this, &DisplayCurrentLeaderboard::OpenLeaderboard);
}

void DisplayCurrentLeaderboard::OpenLeaderboard() {
    if (currentLeaderboard)
        platform::Leaderboards::Current().ShowLeaderboard(static_cast<int>(currentLeaderboard->Leaderboard()));
}

void ShowAllLeaderboards::OnEnable() {
    if (!leaderboardButton) leaderboardButton = GetComponent<engine::Button>();
    if (leaderboardButton) leaderboardButton->onClick.Register(true, this, &ShowAllLeaderboards::OpenLeaderboards);
}

void ShowAllLeaderboards::OnDisable() {
    if (leaderboardButton) leaderboardButton->onClick.Remove(this, &ShowAllLeaderboards::OpenLeaderboards);
}

void ShowAllLeaderboards::OpenLeaderboards() {
    platform::Leaderboards& service = platform::Leaderboards::Current();
    if (!service.IsSignedIn()) service.SignIn();
    service.ShowAllLeaderboards();
}

}  // namespace Vantorel::Quiz::Leaderboards

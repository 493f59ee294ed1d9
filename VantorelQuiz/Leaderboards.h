#pragma once
// The quiz's leaderboard: the final score goes to the board the quiz names, the end screen
// opens that board, and a profile or menu button opens the list of all boards.
#include "VantorelQuiz/LeaderboardData.h"
#include "VantorelQuiz/Scoring.h"
#include "VantorelUI/ButtonEventController.h"
#include "platform/engine/ui/Button.h"

#include <cstdint>

namespace Vantorel::Quiz::Leaderboards {

// The integer a score is submitted as: ten times the score, truncated towards zero (out-of-
// range and non-finite scores are clamped, NaN is 0).
std::int64_t SubmittedScore(float score);

class SubmitLeaderboardScore : public engine::Component {
public:
    engine::Ref<QuizManager> quizManager;
    engine::Ref<ScoreManager> scoreManager;
    std::shared_ptr<const LeaderboardData> currentLeaderboard;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void SubmitScore();
};

class DisplayCurrentLeaderboard : public engine::Component {
public:
    engine::Ref<UI::ButtonEventController> buttonEventController;  // on this object when not set
    engine::Ref<QuizManager> quizManager;
    std::shared_ptr<const LeaderboardData> currentLeaderboard;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OpenLeaderboard();
};

class ShowAllLeaderboards : public engine::Component {
public:
    engine::Ref<engine::Button> leaderboardButton;  // on this object when not set

    // Starts the sign-in when signed out, then shows every board without waiting for it.
    void OpenLeaderboards();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Vantorel::Quiz::Leaderboards

#pragma once
// The "Quiz" scene, loaded on top of the menu when a quiz is chosen, and the leaderboard
// service's board screens, which the quiz and the profile panel show.
#include "platform/engine.h"

namespace app {
class LeaderboardPanel;
}

namespace content {

inline constexpr const char* kQuizScene = "Quiz";
// The quiz controller's persistent identifier, which the app manager finds it by.
inline constexpr const char* kQuizControllerId = "QuizExperience";

void RegisterQuizScene();
// A canvas with the board panel, hidden until the service asks for a board.
app::LeaderboardPanel* BuildLeaderboardCanvas(engine::Transform* parent);

}  // namespace content

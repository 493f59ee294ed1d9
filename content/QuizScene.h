#pragma once
// The "Quiz" scene, loaded on top of the menu when a quiz is chosen.
namespace content {

inline constexpr const char* kQuizScene = "Quiz";
// The quiz controller's persistent identifier, which the app manager finds it by.
inline constexpr const char* kQuizControllerId = "QuizExperience";

void RegisterQuizScene();

}  // namespace content

#pragma once
// The quiz experience: its scene draws with its own camera, so while the scene is loaded the
// camera rig (and stereo with it) and the mini menu are off; they come back when it unloads.
// Leaving goes through an exit dialogue, or the end screen's quit button.
#include "VantorelQuiz/RectAnimator.h"
#include "VantorelUI/SelectableEventController.h"
#include "app/core/ExperienceManager.h"
#include "platform/engine.h"

namespace app {

class QuizExperienceManager : public ExperienceManager {
public:
    static constexpr float kCameraDelay = 1.f;

    engine::Ref<engine::SceneObject> quizCamera;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class ExitQuiz : public engine::Component {
public:
    static constexpr float kDialogueSeconds = 1.f;

    engine::Ref<ExperienceManager> experienceManager;
    engine::Ref<Vantorel::UI::SelectableEventController> exitQuizButton;
    engine::Ref<Vantorel::UI::SelectableEventController> confirmExitButton;
    engine::Ref<Vantorel::UI::SelectableEventController> continueQuizButton;
    engine::Ref<Vantorel::UI::SelectableEventController> endScreenQuitButton;
    engine::Ref<engine::SceneObject> exitDialogue;
    engine::Ref<Vantorel::Quiz::RectAnimator> animator;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowDialogue();
    void HideDialogue();
    void Exit();
};

}  // namespace app

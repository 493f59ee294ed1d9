/*
 * Hands the display to the quiz camera while the quiz is enabled, and runs the dialogue that
 * leaves it. Enabling turns the rig and mini menu off first and the quiz camera on a second later;
 * disabling undoes this. ExitQuiz ties its buttons to showing, hiding and exiting, and its delayed
 * steps finish each change of the dialogue. Both classes use their own address as tween id, so one
 * Kill cancels whatever the object still has pending.
 */
#include "app/experiences/QuizExperienceManager.h"

#include "VantorelUI/TweenTargets.h"
#include "app/camera/CameraRig.h"
#include "app/core/AppManager.h"
#include "app/menu/MiniMenuController.h"
#include "platform/vr.h"

namespace app {

using Vantorel::UI::TweenTargetOf;

void QuizExperienceManager::OnEnable() {
    vr::SetStereoEnabled(false);
    if (CameraRig::IsAvailable()) CameraRig::Instance()->sceneObject()->SetActive(false);
    if (MiniMenuController::IsAvailable()) MiniMenuController::Instance()->DisableUI();
    engine::Ref<engine::SceneObject> camera = quizCamera;
    tween::Tweens::Shared()
        .DelayedCall(kCameraDelay,
                     [camera] {
                         if (camera) camera->SetActive(true);
                     })
        .SetId(this)
        .SetTarget(TweenTargetOf(this));
}

void QuizExperienceManager::OnDisable() {
    // Must come before the camera is turned off: if the quiz closes within the first second, the
    // delayed call would turn the quiz camera on again beside the restored rig.
    tween::Tweens::Shared().Kill(this);
    if (quizCamera) quizCamera->SetActive(false);
    if (CameraRig::IsAvailable()) CameraRig::Instance()->sceneObject()->SetActive(true);
    if (MiniMenuController::IsAvailable()) MiniMenuController::Instance()->EnableUI();  // Phone mode only
}

void QuizExperienceManager::OnDestroy() { tween::Tweens::Shared().Kill(this); }

void ExitQuiz::OnCreate() {
    if (exitQuizButton) exitQuizButton->onClick.Register(true, this, &ExitQuiz::ShowDialogue);
    if (continueQuizButton) continueQuizButton->onClick.Register(true, this, &ExitQuiz::HideDialogue);
    if (confirmExitButton) confirmExitButton->onClick.Register(true, this, &ExitQuiz::Exit);
    if (endScreenQuitButton) endScreenQuitButton->onClick.Register(true, this, &ExitQuiz::Exit);
}

void ExitQuiz::OnDestroy() {
    tween::Tweens::Shared().Kill(this);
    if (exitQuizButton) exitQuizButton->onClick.Remove(this, &ExitQuiz::ShowDialogue);
    if (continueQuizButton) continueQuizButton->onClick.Remove(this, &ExitQuiz::HideDialogue);
    if (confirmExitButton) confirmExitButton->onClick.Remove(this, &ExitQuiz::Exit);
    if (endScreenQuitButton) endScreenQuitButton->onClick.Remove(this, &ExitQuiz::Exit);
}

void ExitQuiz::ShowDialogue() {
    // Cancels a hide still in progress. If the dialogue is reopened 0.4 s after it was dismissed,
    // the old call would otherwise deactivate it 0.6 s later.
    tween::Tweens::Shared().Kill(this);
    if (exitDialogue) exitDialogue->SetActive(true);
    if (animator) animator->Animate(false);
    engine::Ref<Vantorel::Quiz::RectAnimator> panel = animator;
    tween::Tweens::Shared()
        .DelayedCall(kDialogueSeconds,
                     [panel] {
                         if (panel) panel->ToggleCanvasGroup(true);
                     })
        .SetId(this)
        .SetTarget(TweenTargetOf(this));
}

// The dialogue object stays active for kDialogueSeconds after Hide is called and is deactivated
// only then, so the animator has that long to work on a live object.
void ExitQuiz::HideDialogue() {
    tween::Tweens::Shared().Kill(this);
    if (animator) animator->Hide();
    engine::Ref<ExitQuiz> self(this);
    tween::Tweens::Shared()
        .DelayedCall(kDialogueSeconds,
                     [self] {
                         if (self->animator) self->animator->ToggleCanvasGroup(false);
                         if (self->exitDialogue) self->exitDialogue->SetActive(false);
                     })
        .SetId(this)
        .SetTarget(TweenTargetOf(this));
}

void ExitQuiz::Exit() {
    // The app manager takes precedence; the experience manager is the fallback when there is none.
    // The quiz scene is unloaded in either case.
    if (AppManager::IsAvailable()) AppManager::Instance()->OpenExperience(Experience::Menu);
    else if (experienceManager) experienceManager->CloseExperience();
    engine::SceneManager::UnloadSceneAsync(AppManager::kQuizScene);
}

}  // namespace app

/*
 * Shows the quiz introduction in the user interface that fits the current control type and puts
 * the camera rig back when it is dismissed. Two kinds of listeners drive it: the mode change and
 * the buttons stay registered from creation to destruction, while the menu switch and the end of
 * VR are added and removed through Subscribe. DisplayMessage opens the message and Dismiss closes
 * it and stops listening.
 */
#include "app/menu/QuizWelcome.h"

#include "app/core/BuildSetup.h"
#include "app/gaze/VRReticle.h"
#include "app/menu/GlobalARTarget.h"

namespace app {

namespace {
bool Goggles() {
    return BuildSetup::IsAvailable() && BuildSetup::Instance()->controlType() == ExperienceControlType::Goggles;
}
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void QuizWelcome::OnCreate() {
    if (!menuSwitcher) menuSwitcher = GetComponent<ExperienceLoadQuizMenu>();
    if (!cameraRigCanvasController) cameraRigCanvasController = CameraRigCanvasController::Find();
    if (!vrReturnListener) vrReturnListener = engine::SceneObject::FindObjectOfType<ViewerReturnListener>();
    // Loaded before OnEnable tests it to decide whether to listen at all.
    alreadySeen = engine::Settings::GetInt(SEEN_SETTING) != 0;
    if (BuildSetup::IsAvailable()) BuildSetup::Instance()->OnViewModeChanged.Register(true, this, &QuizWelcome::ControlTypeChanged);
    for (auto& button : buttons)
        if (button) button->onClick.Register(true, this, &QuizWelcome::Dismiss);
}

void QuizWelcome::OnDestroy() {
    if (BuildSetup::IsAvailable()) BuildSetup::Instance()->OnViewModeChanged.Remove(this, &QuizWelcome::ControlTypeChanged);
    for (auto& button : buttons)
        if (button) button->onClick.Remove(this, &QuizWelcome::Dismiss);
    Subscribe(false);
}

void QuizWelcome::OnEnable() {
    // Phone mode with the message already seen adds no listeners; Goggles mode adds them on each
    // enable.
    if (!Goggles() && alreadySeen) return;
    Subscribe(true);
}

void QuizWelcome::OnDisable() { Subscribe(false); }

void QuizWelcome::Subscribe(bool add) {
    if (menuSwitcher) menuSwitcher->onMenuSetToQuiz.Register(add, this, &QuizWelcome::DisplayMessage);
    if (vrReturnListener) vrReturnListener->onVRDisabled.Register(add, this, &QuizWelcome::Dismiss);
}

void QuizWelcome::ControlTypeChanged(ExperienceControlType type) {
    if (type == ExperienceControlType::Phone) {
        Subscribe(false);
        return;
    }
    Subscribe(true);
    // With the quiz selection already open, no menu switch is due to raise the message, so it is
    // shown directly.
    if (quizButtons && quizButtons->activeInHierarchy()) DisplayMessage();
}

// The AR tracker stays on while the message shows: here a stopped tracker loses the cube, which
// would shrink away the very selection the message introduces.
void QuizWelcome::DisplayMessage() {
    if (cameraRigCanvasController) cameraRigCanvasController->DeactivateUI();
    if (VRReticle::IsAvailable()) VRReticle::Instance()->ActivateReticle();
    if (Goggles()) {
        // The Goggles branch saves nothing, so the first message in Phone mode is still to come.
        SetActive(vrUI, true);
    } else {
        SetActive(phoneUI, true);
        engine::Settings::SetInt(SEEN_SETTING, 1);
        engine::Settings::Flush();
    }
}

void QuizWelcome::Dismiss() {
    // With the tracker left on no new "found" brings the reticle back: it stays while the cube is seen.
    const bool tracked = GlobalARTarget::IsAvailable() && GlobalARTarget::Instance()->IsTracking();
    if (VRReticle::IsAvailable() && !tracked) VRReticle::Instance()->DeactivateReticle(false);
    if (cameraRigCanvasController) cameraRigCanvasController->ActivateUI(CanvasType::scan);
    // Both are hidden because the control type may have changed since the message was opened.
    SetActive(phoneUI, false);
    SetActive(vrUI, false);
    // Later menu switches stay silent until the component is enabled again or the mode changes to
    // something other than Phone.
    Subscribe(false);
}

}  // namespace app

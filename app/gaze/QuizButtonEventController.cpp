/*
 * Runs the dwell, sounds and growth of a quiz button. Focus start sets isWithin_ and isLoading;
 * after that either enough held frames or a press seen in OnFrame calls OnFocusComplete.
 * Completion sets stillWithin_, which makes held frames return at once until focus end clears it
 * through SetIsWithin(false).
 */
#include "app/gaze/QuizButtonEventController.h"

#include "VantorelUI/TweenTargets.h"
#include "app/gaze/GazeDwell.h"
#include "platform/tween.h"

namespace app {

void QuizButtonEventController::SetIsWithin(bool within) {
    isWithin_ = within;
    if (!within) stillWithin_ = false;
}

void QuizButtonEventController::OnFocusStart(engine::RaycastHit) {
    SetIsWithin(true);
    if (loadingImage) loadingImage->sceneObject()->SetActive(true);
    if (updateGazeReticle) ScaleButton(kGrowScale);
    isLoading = true;
    if (updateGazeReticle && buttonLoadSound && selectionLoading) {
        buttonLoadSound->SetClip(selectionLoading);
        buttonLoadSound->SetLoop(true);
        buttonLoadSound->Play();
    }
}

void QuizButtonEventController::OnFocusHeld(engine::RaycastHit) {
    if (stillWithin_) return;
    // With the flag off, a held frame also clears isLoading, which shuts out the press in OnFrame.
    if (!updateGazeReticle) {
        ResetButton();
        return;
    }
    if (!AdvanceDwell(loadTime, currentLoadTime, engine::Time::deltaTime(), [this](float p) { SetProgress(p); }))
        return;
    engine::Ref<QuizButtonEventController> self(this);
    OnFocusComplete();
    // ResetButton inside the completion has emptied the image, so it is filled again here and
    // stays full until focus ends.
    if (self) SetProgress(1);
}

void QuizButtonEventController::OnFocusEnd(engine::RaycastHit) {
    if (updateGazeReticle) {
        currentLoadTime = 0;
        SetProgress(0);
    }
    isLoading = false;
    if (buttonLoadSound) {
        buttonLoadSound->Stop();
        buttonLoadSound->SetClip(selectionLoading);
    }
    ResetButton();
    SetIsWithin(false);
    if (updateGazeReticle) ScaleButton(1.f);
}

void QuizButtonEventController::OnFocusComplete() {
    // A click handler may destroy this object, so the handle is tested before any member is used
    // again.
    engine::Ref<QuizButtonEventController> self(this);
    if (button) button->onClick.Invoke();
    if (!self) return;
    if (buttonLoadSound) {
        buttonLoadSound->Stop();
        // On the first completion of a visit stillWithin_ is still false, so the confirmation
        // plays; setting it earlier would silence it.
        if (!stillWithin_ && selectionConfirmed) buttonLoadSound->PlayOneShot(selectionConfirmed);
    }
    ResetButton();
    stillWithin_ = true;
    // Raised last because a handler may destroy this object; no member is touched afterwards.
    onButtonPressed.Invoke();
}

void QuizButtonEventController::ResetButton() {
    currentLoadTime = 0;
    SetProgress(0);
    isLoading = false;
}

void QuizButtonEventController::OnFrame() {
    // ResetButton clears isLoading, so after a completion further presses do nothing until the
    // next focus start.
    if (!isWithin_ || !isLoading || !PrimaryPointerPressedThisFrame()) return;
    engine::Ref<QuizButtonEventController> self(this);
    OnFocusComplete();
    if (self) SetProgress(1);
}

// The growth tween uses this object's address as its id, so it is ended while that address is
// still valid.
void QuizButtonEventController::OnDestroy() { tween::Tweens::Shared().Kill(this); }

void QuizButtonEventController::SetProgress(float fill) {
    if (loadingImage) loadingImage->SetFillAmount(fill);
}

void QuizButtonEventController::ScaleButton(float scale) {
    if (!button) return;
    tween::Tweens& tweens = tween::Tweens::Shared();
    tweens.Kill(this);  // its own grow or shrink gives way to the new one
    if (tweens.IsTweening(&transform())) return;  // another animation moves this button
    engine::Transform& t = button->transform();
    engine::Transform* target = &t;
    tweens.To<engine::Vector3>([target] { return target->localScale(); },
                               [target](const engine::Vector3& s) { target->SetLocalScale(s); }, engine::Vector3(scale),
                               kGrowSeconds)
        .SetEase(tween::Ease::InOutQuad)
        .SetId(this)
        .SetTarget(Vantorel::UI::TweenTargetOf(t));
}

}  // namespace app

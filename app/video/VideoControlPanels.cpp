/*
 * Moves two control panels in and out with tweens tagged by their component, so a new show or hide
 * first kills the running tweens and starts from wherever the panel stands. The phone panel
 * listens to its manager while enabled: a start shows it, a tap toggles it, and a play, a skip or
 * a tap restarts the timer that hides it. The goggles panel answers to its open and close buttons
 * and switches its object off once the slide out has ended.
 */
#include "app/video/VideoControlPanels.h"

#include "VantorelUI/TweenTargets.h"
#include "app/gaze/VRReticle.h"
#include "platform/tween.h"

namespace app {
namespace {

// The panel's world height and its group's alpha, both tagged with `owner`.
void Slide(engine::Component* owner, const engine::Ref<engine::InterfaceRect>& rect, float y, float duration,
           std::function<void()> done = {}) {
    // With nothing to slide, the completion still runs at once, so a caller that relies on it, as
    // the goggles panel's Hide does, still finishes its work.
    if (!rect) {
        if (done) done();
        return;
    }
    engine::Ref<engine::InterfaceRect> r = rect;
    auto tween = tween::Tweens::Shared()
                     .To<float>([r] { return r->transform().position().y; },
                                [r](const float& value) {
                                    // Position is read again at each step and only y is replaced,
                                    // so a parent or script that moves the panel sideways
                                    // meanwhile isn't overridden.
                                    engine::Vector3 p = r->transform().position();
                                    r->transform().SetPosition({p.x, value, p.z});
                                },
                                y, duration)
                     .SetEase(tween::Ease::InOutSine)
                     .SetId(owner)
                     .SetTarget(Vantorel::UI::TweenTargetOf(rect.get()));
    if (done) tween.OnComplete(std::move(done));
}

void Fade(engine::Component* owner, const engine::Ref<engine::InterfaceGroup>& group, float alpha, float duration) {
    if (!group) return;
    engine::Ref<engine::InterfaceGroup> g = group;
    tween::Tweens::Shared()
        .To<float>([g] { return g->alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, duration)
        .SetId(owner)
        .SetTarget(Vantorel::UI::TweenTargetOf(group.get()));
}

void SetButtonShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->sceneObject()->SetActive(shown);
}

}  // namespace

// ---- Phone ----

void DisplayPhoneVideoControlsUI::OnCreate() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::InterfaceGroup>();
}

void DisplayPhoneVideoControlsUI::OnEnable() { RegisterDelegates(true); }
void DisplayPhoneVideoControlsUI::OnDisable() { RegisterDelegates(false); }

// Enable and disable pass through the same list with opposite flags, so a handler added here is
// also removed here.
void DisplayPhoneVideoControlsUI::RegisterDelegates(bool add) {
    if (button) button->onClick.Register(add, this, &DisplayPhoneVideoControlsUI::ToggleVisibility);
    if (!experienceManager) return;
    experienceManager->onVideoStartedPlaying.Register(add, this, &DisplayPhoneVideoControlsUI::ShowVideoPlayerControlsUI);
    experienceManager->onVideoPlay.Register(add, this, &DisplayPhoneVideoControlsUI::ScheduleHide);
    experienceManager->onVideoSkipped.Register(add, this, &DisplayPhoneVideoControlsUI::ScheduleHide);
}

void DisplayPhoneVideoControlsUI::ShowVideoPlayerControlsUI() { SetVisibility(true); }
void DisplayPhoneVideoControlsUI::HideVidepPlayerControlsUI() { SetVisibility(false); }

void DisplayPhoneVideoControlsUI::SetVisibility(bool active) {
    // This stops the slide and fade but not the pending hide, which carries its own tag.
    tween::Tweens::Shared().Kill(this);
    Fade(this, canvasGroup, active ? 1.f : 0.f, tweenDuration);
    Slide(this, rectToMove, active ? 0.f : hiddenYPos, tweenDuration);
    isVisible = active;
}

void DisplayPhoneVideoControlsUI::ToggleVisibility() {
    SetVisibility(!isVisible);
    // Does nothing when the toggle has just hidden the panel, because ScheduleHide returns early
    // for a hidden one.
    ScheduleHide();
}

void DisplayPhoneVideoControlsUI::ScheduleHide() {
    if (!isVisible) return;
    tween::Tweens& tweens = tween::Tweens::Shared();
    // Dropping the earlier timer restarts the full wait: with displayTime 5, a skip 4 seconds
    // after play moves the hide from second 5 to second 9.
    tweens.Kill(HIDE_DELAY_ID);
    engine::Ref<DisplayPhoneVideoControlsUI> self(this);
    tweens.DelayedCall(displayTime, [self] {
              if (self) self->SetVisibility(false);
          })
        .SetId(HIDE_DELAY_ID);
}

// ---- Goggles ----

void DisplayVRVideoControlsUI::OnEnable() { RegisterDelegates(true); }

void DisplayVRVideoControlsUI::OnDisable() {
    RegisterDelegates(false);
    Hide();
}

void DisplayVRVideoControlsUI::RegisterDelegates(bool add) {
    if (openVideoControls) openVideoControls->onClick.Register(add, this, &DisplayVRVideoControlsUI::Show);
    if (closeVideoControls) closeVideoControls->onClick.Register(add, this, &DisplayVRVideoControlsUI::Hide);
}

void DisplayVRVideoControlsUI::Show() {
    // A slide out still under way has to stop here, or its completion would deactivate the panel
    // that is being opened.
    tween::Tweens::Shared().Kill(this);
    if (canvasGroup) {
        canvasGroup->sceneObject()->SetActive(true);
        canvasGroup->SetInteractable(true);
    }
    Fade(this, canvasGroup, 1.f, tweenDuration);
    Slide(this, rectToMove, 0.f, tweenDuration);
    SetButtonShown(closeVideoControls, true);
    SetButtonShown(openVideoControls, false);
}

void DisplayVRVideoControlsUI::Hide() {
    tween::Tweens::Shared().Kill(this);
    Fade(this, canvasGroup, 0.f, tweenDuration);
    // Input is cut off at once, while the object stays active until the slide ends so that the
    // movement can be seen.
    if (canvasGroup) canvasGroup->SetInteractable(false);
    engine::Ref<engine::InterfaceGroup> panel = canvasGroup;
    Slide(this, rectToMove, hiddenYPos, tweenDuration, [panel] {
        if (panel) panel->sceneObject()->SetActive(false);
    });
    SetButtonShown(openVideoControls, true);
    SetButtonShown(closeVideoControls, false);
    if (VRReticle::IsAvailable()) VRReticle::Instance()->DeactivateReticle(true);
}

}  // namespace app

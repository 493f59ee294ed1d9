/*
 * Slides and fades single panels, and starts groups of them on a timetable. InitAnimation, Show
 * and Hide go through MoveAndFade, which first kills what runs under the panel's id, so the latest
 * request wins. Follow-up steps hang on the fade's completion. A player's sequence runs under the
 * player's own id: disabling the player drops callbacks still to come, but panels already moving
 * carry on.
 */
#include "VantorelQuiz/RectAnimator.h"

#include "VantorelUI/TweenTargets.h"

namespace Vantorel::Quiz {

void RectAnimator::OnCreate() {
    if (!rect) rect = engine::InterfaceRect::Of(sceneObject());
    if (!canvasGroup) canvasGroup = GetComponent<engine::InterfaceGroup>();
    // The reset comes before the animation because it kills the panel's tweens.
    if (setInitialValues) SetInitialValues(true);
    if (playOnAwake) InitAnimation();
}

void RectAnimator::OnDestroy() { tween::Tweens::Shared().Kill(this); }

void RectAnimator::SetInitialValues(bool reset) {
    if (!reset) return;
    tween::Tweens::Shared().Kill(this);
    if (rect) rect->SetAnchoredPosition(startPosition);
    if (canvasGroup) canvasGroup->SetAlpha(0);
    ToggleCanvasGroup(false);
}

void RectAnimator::ToggleCanvasGroup(bool enable) {
    if (!canvasGroup) return;
    canvasGroup->SetInteractable(enable);
    canvasGroup->SetBlocksRaycasts(enable);
}

tween::Tween RectAnimator::MoveAndFade(const engine::Vector2& to, float alpha) {
    tween::Tweens::Shared().Kill(this);
    if (rect) UI::MoveAnchored(rect, to, tweenDuration, this).SetEase(easing);
    // Without a group there is no fade, and the empty tween tells callers that they have nothing
    // to attach a completion step to.
    if (!canvasGroup) return {};
    return UI::FadeGroup(canvasGroup, alpha, tweenDuration, this);
}

void RectAnimator::InitAnimation() {
    engine::Ref<RectAnimator> self(this);
    tween::Tween fade = MoveAndFade(displayedPosition, 1.f);
    // Input is enabled when the fade ends, so a half-visible panel does not take clicks.
    if (fade.IsActive()) fade.OnComplete([self] { self->ToggleCanvasGroup(true); });
}

void RectAnimator::Show() { MoveAndFade(displayedPosition, 1.f); }

void RectAnimator::Hide() {
    engine::Ref<RectAnimator> self(this);
    tween::Tween fade = MoveAndFade(offPosition, 0.f);
    if (fade.IsActive()) fade.OnComplete([self] { self->SetInitialValues(true); });
}

void RectAnimator::Animate(bool hideAfter) {
    SetInitialValues(true);
    Show();
    if (!hideAfter) return;
    engine::Ref<RectAnimator> self(this);
    // Scheduled after Show, whose kill would otherwise remove this call too. With a tweenDuration
    // of 1 and a displayDuration of 0.5, Hide starts 1.5 s in.
    tween::Tweens::Shared()
        .DelayedCall(tweenDuration + displayDuration, [self] { self->Hide(); })
        .SetId(this)
        .SetTarget(UI::TweenTargetOf(this));
}

void RectAnimatorPlayer::OnEnable() {
    if (autoPlay) PlaySequence();
}

void RectAnimatorPlayer::OnDisable() { tween::Tweens::Shared().Kill(this); }

void RectAnimatorPlayer::PlaySequence() { Run(&RectAnimator::InitAnimation); }

void RectAnimatorPlayer::HideSequence() { Run(&RectAnimator::Hide); }

void RectAnimatorPlayer::Run(void (RectAnimator::*step)()) {
    tween::Sequence sequence = tween::Tweens::Shared().NewSequence();
    for (const RectAnimsInfo& info : rectAnimators) {
        engine::Ref<RectAnimator> animator = info.rectAnimator;
        sequence.InsertCallback(info.startTime, [animator, step] {
            // The panel is checked when its time comes, as it may have been destroyed since the
            // sequence was built.
            if (animator) (animator.get()->*step)();
        });
    }
    sequence.SetId(this).SetTarget(UI::TweenTargetOf(this)).Play();
}

}  // namespace Vantorel::Quiz

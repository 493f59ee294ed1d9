/*
 * Builds the tweens that turn, grow and cross-fade a thumbnail. OnCreate prepares the four
 * identifiers, and a new motion first kills the running tweens whose identifiers it reuses.
 * TweenToShowFace plays on every enable, while TweenFaces serves the focus changes of derived
 * classes. The two read forward in opposite ways: the turn ends at 0 degrees in the first and at
 * 180 in the second.
 */
#include "app/experiences/TurningThumbnail.h"

namespace app {

namespace {
void FadeGroup(const engine::Ref<engine::InterfaceGroup>& group, float alpha, float duration, tween::Ease ease,
               const std::string& id) {
    if (!group) return;
    engine::Ref<engine::InterfaceGroup> g = group;
    tween::Tweens::Shared()
        .To<float>([g] { return g->alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, duration)
        .SetEase(ease)
        .SetId(id)
        .SetTarget({g.get(), g});
}
}  // namespace

void TurningThumbnail::OnCreate() {
    // The identifiers are fixed here, so thumbnailName must be set before creation and differ
    // between thumbnails: Map gives MapscaleTween.
    scaleID = thumbnailName + TWEEN_ID_SCALE;
    rotateID = thumbnailName + TWEEN_ID_ROTATE;
    canvasFlipID = thumbnailName + TWEEN_ID_CANVAS_FLIP;
    alphaFadeID = thumbnailName + TWEEN_ID_CANVAS_ALPHA;
}

void TurningThumbnail::OnEnable() { TweenToShowFace(true); }

// The getters and setters dereference the base unchecked, so the target carries a test of whether
// it still exists.
tween::TweenTarget TurningThumbnail::BaseTarget() const {
    engine::Ref<engine::SceneObject> base = thumbnailBase;
    return {base.get(), [base] { return static_cast<bool>(base); }};
}

tween::Tween TurningThumbnail::TurnBase(const engine::Vector3& euler) {
    engine::Ref<engine::SceneObject> base = thumbnailBase;
    return tween::Tweens::Shared()
        .To<engine::Quaternion>([base] { return base->transform().localRotation(); },
                                [base](const engine::Quaternion& q) { base->transform().SetLocalRotation(q); },
                                engine::Math::Euler(euler), tweenDuration)
        .SetEase(tweenEaseType)
        .SetId(rotateID)
        .SetTarget(BaseTarget());
}

void TurningThumbnail::TweenToShowFace(bool forward) {
    tween::Tweens& tweens = tween::Tweens::Shared();
    tweens.Kill(rotateID);
    tweens.Kill(canvasFlipID);
    tweens.Kill(alphaFadeID);
    SetCollidersEnabled(false);
    if (!thumbnailBase) return;
    // The turn starts from the current rotation, so the base is first set to 180 to give a full
    // half turn.
    if (forward) thumbnailBase->transform().SetLocalRotation(engine::Math::Euler(0, 0, 180));
    engine::Ref<TurningThumbnail> self = this;
    TurnBase(forward ? engine::Vector3(0, 0, 0) : engine::Vector3(0, 0, 180)).OnComplete([self] {
        if (self) self->SetCollidersEnabled(true);
    });
}

void TurningThumbnail::KillTweens() {
    tween::Tweens& tweens = tween::Tweens::Shared();
    for (const std::string* id : {&scaleID, &rotateID, &canvasFlipID, &alphaFadeID}) tweens.Kill(*id);
}

void TurningThumbnail::TweenFaces(bool forward, float grownScale, tween::Callback turnedBack) {
    // Killing comes first, as the new tweens reuse the same identifiers. A reversal then goes on
    // from the current scale: stopped at 1.1, the base shrinks from 1.1 to 1 over the whole
    // tweenDuration.
    KillTweens();
    if (thumbnailBase) {
        engine::Ref<engine::SceneObject> base = thumbnailBase;
        tween::Tweens::Shared()
            .To<engine::Vector3>([base] { return base->transform().localScale(); },
                                 [base](const engine::Vector3& s) { base->transform().SetLocalScale(s); },
                                 engine::Vector3(forward ? grownScale : 1.f), tweenDuration)
            .SetEase(tweenEaseType)
            .SetId(scaleID)
            .SetTarget(BaseTarget());
        tween::Tween turn = TurnBase(forward ? engine::Vector3(0, 0, 180) : engine::Vector3(0, 0, 0));
        // A forward turn drops the callback, and without a thumbnailBase it never runs.
        if (!forward && turnedBack) turn.OnComplete(std::move(turnedBack));
    }
    FadeGroup(thumbnailCanvasGroup, forward ? 0.f : 1.f, tweenDuration, tweenEaseType, alphaFadeID);
    // Both fades share alphaFadeID, so one kill ends the pair.
    FadeGroup(videoCanvasGroup, forward ? 1.f : 0.f, tweenDuration, tweenEaseType, alphaFadeID);
}

void TurningThumbnail::SetCollidersEnabled(bool enabled) {
    if (interactionButtonCollider) interactionButtonCollider->SetEnabled(enabled);
    if (interactionThumbnailCollider) interactionThumbnailCollider->SetEnabled(enabled);
}

}  // namespace app

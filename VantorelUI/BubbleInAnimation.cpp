/*
 * Scales an object between a tenth of its size and full size, with one tween at a time per id.
 * OnCreate sets the small scale and completes the id before the first growth starts.
 */
#include "VantorelUI/BubbleInAnimation.h"

#include "VantorelUI/TweenTargets.h"
#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {

void BubbleInAnimation::OnCreate() {
    if (!buttonEventController) buttonEventController = GetComponent<IGazeReticleUpdater>();
    transform().SetLocalScale(engine::Vector3(kHiddenScale));
    // The name keeps the Kill in ScaleTo from ending the tweens of differently named objects.
    tweenID += objectName();
}

void BubbleInAnimation::OnEnable() {
    if (buttonEventController) buttonEventController->SetUpdateGazeReticle(true);
    ScaleTo(1.f, easeType);
}

void BubbleInAnimation::OnDisable() {
    if (tween::Tweens::Shared().IsTweening(&transform())) return;
    if (buttonEventController) buttonEventController->SetUpdateGazeReticle(false);
    ScaleTo(kHiddenScale, tween::Ease::InOutQuad);
}

void BubbleInAnimation::DisableAfterAnimation() {
    engine::Ref<engine::SceneObject> object(sceneObject());
    ScaleTo(kHiddenScale, tween::Ease::InOutQuad).OnComplete([object] {
        if (object) object->SetActive(false);
    });
}

tween::Tween BubbleInAnimation::ScaleTo(float scale, tween::Ease ease) {
    auto& tweens = tween::Tweens::Shared();
    // Two live tweens would both write the scale, so the old one ends first. The new one starts at
    // the scale reached: growth stopped at 0.6 shrinks from 0.6 to 0.1 over the full
    // animationTime.
    tweens.Kill(tweenID);
    engine::Ref<engine::SceneObject> object(sceneObject());
    return tweens
        .To<engine::Vector3>([object] { return object->transform().localScale(); },
                             [object](const engine::Vector3& s) { object->transform().SetLocalScale(s); },
                             engine::Vector3(scale), animationTime)
        .SetEase(ease)
        .SetId(tweenID)
        .SetTarget(TweenTargetOf(transform()));
}

}  // namespace Vantorel::UI

/*
 * Runs two steps in sequence: a delayed call, then a float tween that writes one value to all
 * three axes of the pivot's scale.
 */
#include "app/menu/PivotScaleTween.h"

namespace app {

void TweenPivotScale(engine::Ref<engine::SceneObject> pivot, float targetScale, float delay, float duration,
                     const tween::TweenId& delayId, const tween::TweenId& scaleId, std::function<void()> onComplete) {
    tween::Tweens::Shared()
        .DelayedCall(delay,
                     [pivot, targetScale, duration, scaleId, onComplete = std::move(onComplete)] {
                         // A pivot that is null once the delay ends starts no scale tween, and
                         // onComplete is not called.
                         if (!pivot) return;
                         // Only x is read as the current scale.
                         tween::Tweens::Shared()
                             .To<float>([pivot] { return pivot->transform().localScale().x; },
                                        [pivot](const float& s) { pivot->transform().SetLocalScale(engine::Vector3(s)); },
                                        targetScale, duration)
                             .SetId(scaleId)
                             .SetTarget({pivot.get(), pivot})
                             .OnComplete(onComplete);
                     })
        .SetId(delayId);
}

}  // namespace app

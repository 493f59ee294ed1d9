#pragma once
// The grow and shrink of a world on the cube marker: after a delay on unscaled time, the pivot's
// uniform scale goes to a target with the default ease. The delay and the scale carry their own
// identifiers so that the next request can end both.
#include "platform/engine.h"
#include "platform/tween.h"

#include <functional>

namespace app {

void TweenPivotScale(engine::Ref<engine::SceneObject> pivot, float targetScale, float delay, float duration,
                     const tween::TweenId& delayId, const tween::TweenId& scaleId, std::function<void()> onComplete);

}  // namespace app

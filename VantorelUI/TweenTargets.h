#pragma once
// Tween targets for engine objects: the identity that kills and queries find, and a liveness
// check so that a tween whose object was destroyed ends quietly.
#include "platform/engine/SceneObject.h"
#include "platform/tween.h"

namespace Vantorel::UI {

// The object itself (a component, a graphic, a group).
inline tween::TweenTarget TweenTargetOf(engine::Object* object) {
    return object ? tween::TweenTarget(*object) : tween::TweenTarget();
}

// An object's transform, so that "is this transform animating" finds the tween.
inline tween::TweenTarget TweenTargetOf(engine::Transform& transform) {
    return {&transform, *transform.sceneObject()};
}

}  // namespace Vantorel::UI

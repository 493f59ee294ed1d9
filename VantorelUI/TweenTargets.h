#pragma once
// Tween targets for engine objects: the identity that kills and queries find, and a liveness
// check so that a tween whose object was destroyed ends quietly.
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"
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

// A fade of `group`'s alpha tagged with its owner, so the owner's next fade can end it.
inline tween::Tween FadeGroup(const engine::Ref<engine::InterfaceGroup>& group, float alpha, float duration,
                              const void* owner) {
    engine::Ref<engine::InterfaceGroup> g = group;
    return tween::Tweens::Shared()
        .To<float>([g] { return g->alpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha, duration)
        .SetId(owner)
        .SetTarget(TweenTargetOf(group.get()));
}

// A move of `rect`'s anchored position tagged with its owner.
inline tween::Tween MoveAnchored(const engine::Ref<engine::InterfaceRect>& rect, const engine::Vector2& to,
                                 float duration, const void* owner) {
    engine::Ref<engine::InterfaceRect> r = rect;
    return tween::Tweens::Shared()
        .To<engine::Vector2>([r] { return r->anchoredPosition(); },
                             [r](const engine::Vector2& p) { r->SetAnchoredPosition(p); }, to, duration)
        .SetId(owner)
        .SetTarget(TweenTargetOf(rect.get()));
}

// A tween of `transform`'s horizontal scale alone.
inline tween::Tween ScaleX(engine::Transform& transform, float to, float duration) {
    engine::Transform* t = &transform;
    return tween::Tweens::Shared()
        .To<float>([t] { return t->localScale().x; },
                   [t](const float& x) {
                       engine::Vector3 s = t->localScale();
                       s.x = x;
                       t->SetLocalScale(s);
                   },
                   to, duration)
        .SetTarget(TweenTargetOf(transform));
}

}  // namespace Vantorel::UI

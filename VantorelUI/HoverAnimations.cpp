/*
 * Two hover components drive a target's local position, rotation and scale between a rest pose,
 * captured in OnCreate, and configured hover values. Pointer enter and exit both lead to one
 * method per component that starts a tween for each enabled channel through TweenChannel. All
 * tweens of a component carry its own pointer as id, so one Kill stops every channel before new
 * motion begins. On disabling, TransformGaze tweens home while GazeButtonAnimation snaps there.
 */
#include "VantorelUI/HoverAnimations.h"

#include "VantorelUI/TweenTargets.h"

namespace {

enum class Channel { Position, Rotation, Scale };

engine::Vector3 Read(engine::Transform& t, Channel channel) {
    switch (channel) {
        case Channel::Position: return t.localPosition();
        case Channel::Rotation: return t.localEulerAngles();
        case Channel::Scale: return t.localScale();
    }
    return {};
}

// Rotation travels as three separate Euler angles, so a tween on one axis from 10 to 350 passes
// through the 340 degrees between them.
void Write(engine::Transform& t, Channel channel, const engine::Vector3& v) {
    switch (channel) {
        case Channel::Position: t.SetLocalPosition(v); break;
        case Channel::Rotation: t.SetLocalEulerAngles(v); break;
        case Channel::Scale: t.SetLocalScale(v); break;
    }
}

// One channel of `object`'s transform towards `end`, tagged with `id`.
tween::Tween TweenChannel(engine::SceneObject* object, Channel channel, const engine::Vector3& end, float duration,
                          const void* id) {
    // Both lambdas hold their own copy of this reference, because the tween goes on calling them
    // after this function has returned.
    engine::Ref<engine::SceneObject> alive(object);
    return tween::Tweens::Shared()
        .To<engine::Vector3>([alive, channel] { return Read(alive->transform(), channel); },
                             [alive, channel](const engine::Vector3& v) { Write(alive->transform(), channel, v); }, end,
                             duration)
        .SetId(id)
        .SetTarget(Vantorel::UI::TweenTargetOf(object));
}

}  // namespace

namespace Vantorel::Utils {

// Must run before any hover motion, or a half-moved pose would be stored as the rest pose.
void TransformGaze::OnCreate() {
    if (!target) return;
    defaultLocalPosition = target->transform().localPosition();
    defaultLocationRotation = target->transform().localEulerAngles();
    defaultScale = target->transform().localScale();
}

// Fills each axis left at exactly 0, so 0 itself cannot be asked for as a goal. With
// moveToPosition (0, 5, 0) and the target at (1, 2, 3) the goal becomes (1, 5, 3); with
// offsetPositionFromParent set and this object at (4, 0, -2) it becomes (-4, 5, 2).
void TransformGaze::OnFirstFrame() {
    if (!target) return;
    const engine::Vector3 own = transform().localPosition();
    const engine::Vector3 current = target->transform().localPosition();
    for (int axis = 0; axis < 3; ++axis)
        if (moveToPosition[axis] == 0.f) moveToPosition[axis] = offsetPositionFromParent ? -own[axis] : current[axis];
}

void TransformGaze::OnPointerEnter(engine::PointerEventData&) { TweenTo(moveToPosition, moveToRotation, scaleTo); }

void TransformGaze::OnPointerExit(engine::PointerEventData&) {
    TweenTo(defaultLocalPosition, defaultLocationRotation, defaultScale);
}

void TransformGaze::OnDisable() { TweenTo(defaultLocalPosition, defaultLocationRotation, defaultScale); }

void TransformGaze::TweenTo(const engine::Vector3& position, const engine::Vector3& rotation,
                            const engine::Vector3& scale) {
    engine::SceneObject* object = target.get();
    if (!object) return;
    // Stops the previous motion before any channel starts, so two tweens never write the same
    // value. It has to stay ahead of all three starts, since they share this id and a later Kill
    // would end them too.
    tween::Tweens::Shared().Kill(this);
    if (doPosition) TweenChannel(object, Channel::Position, position, tweenDuration, this);
    if (doRotation) TweenChannel(object, Channel::Rotation, rotation, tweenDuration, this);
    if (doScale) TweenChannel(object, Channel::Scale, scale, tweenDuration, this);
}

}  // namespace Vantorel::Utils

namespace Vantorel::UI {

void GazeButtonAnimation::OnCreate() {
    if (!targetTransform) return;
    defaultPosition = targetTransform->transform().localPosition();
    defaultRotation = targetTransform->transform().localEulerAngles();
    defaultScale = targetTransform->transform().localScale();
}

void GazeButtonAnimation::OnPointerEnter(engine::PointerEventData&) { Animate(true); }
void GazeButtonAnimation::OnPointerExit(engine::PointerEventData&) { Animate(false); }

void GazeButtonAnimation::OnDisable() {
    // The kill comes first so that a running tween cannot overwrite the restored pose. All three
    // channels are then written, including those whose settings are not enabled.
    tween::Tweens::Shared().Kill(this);
    if (!targetTransform) return;
    engine::Transform& t = targetTransform->transform();
    t.SetLocalPosition(defaultPosition);
    t.SetLocalEulerAngles(defaultRotation);
    t.SetLocalScale(defaultScale);
}

void GazeButtonAnimation::Animate(bool toSettings) {
    tween::Tweens::Shared().Kill(this);
    engine::SceneObject* object = targetTransform.get();
    if (!object) return;
    // The rows refer to the component's members instead of copying them, which is fine because the
    // table is gone when this call ends.
    const struct {
        const TweenSettings& settings;
        Channel channel;
        const engine::Vector3& rest;
    } channels[] = {{position, Channel::Position, defaultPosition},
                    {rotation, Channel::Rotation, defaultRotation},
                    {scale, Channel::Scale, defaultScale}};
    for (const auto& c : channels) {
        if (!c.settings.enabled) continue;
        TweenChannel(object, c.channel, toSettings ? c.settings.tweenValue : c.rest, c.settings.duration, this)
            .SetEase(c.settings.easing);
    }
}

}  // namespace Vantorel::UI

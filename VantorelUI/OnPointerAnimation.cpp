/*
 * Three lists of entries, one per kind of motion, are tweened between their end values and the
 * rest values stored in OnCreate. Enter and exit go through AnimateAll, which handles each list
 * under its own string id. Disabling kills those same ids and writes the rest values directly.
 */
#include "VantorelUI/OnPointerAnimation.h"

#include "VantorelUI/TweenTargets.h"
#include "platform/engine/SceneObject.h"

namespace Vantorel::UI {
namespace {

engine::Vector3 AnchoredPosition(const engine::InterfaceRect& rect) {
    const engine::Vector2 p = rect.anchoredPosition();
    return {p.x, p.y, 0};
}

}  // namespace

// Rest values are read for every entry with a rectangle, even one not set to animate, because
// OnDisable restores them all.
void OnPointerAnimation::OnCreate() {
    for (auto& e : positions)
        if (e.rect) e.resetVector = AnchoredPosition(*e.rect);
    for (auto& e : rotations)
        if (e.rect) e.resetVector = e.rect->transform().localEulerAngles();
    for (auto& e : scales)
        if (e.rect) e.resetVector = e.rect->transform().localScale();
}

void OnPointerAnimation::OnPointerEnter(engine::PointerEventData&) { AnimateAll(true); }

void OnPointerAnimation::OnPointerExit(engine::PointerEventData&) { AnimateAll(false); }

void OnPointerAnimation::OnDisable() {
    auto& tweens = tween::Tweens::Shared();
    for (Kind kind : {Kind::Position, Kind::Rotation, Kind::Scale}) tweens.Kill(TweenIdOf(kind));
    for (auto& e : positions)
        if (e.rect) e.rect->SetAnchoredPosition({e.resetVector.x, e.resetVector.y});
    for (auto& e : rotations)
        if (e.rect) e.rect->transform().SetLocalEulerAngles(e.resetVector);
    for (auto& e : scales)
        if (e.rect) e.rect->transform().SetLocalScale(e.resetVector);
}

void OnPointerAnimation::AnimateAll(bool toEnd) {
    Animate(Kind::Position, positions, toEnd);
    Animate(Kind::Rotation, rotations, toEnd);
    Animate(Kind::Scale, scales, toEnd);
}

void OnPointerAnimation::Animate(Kind kind, std::vector<AnimateValues>& entries, bool toEnd) {
    auto& tweens = tween::Tweens::Shared();
    // One id covers the whole list, so the kill must come before the loop; inside it, each entry
    // would stop the one started just before.
    const std::string id = TweenIdOf(kind);
    tweens.Kill(id);
    for (const AnimateValues& e : entries) {
        if (!e.animate || !e.rect) continue;
        const engine::Vector3 goal = toEnd ? e.endVector : e.resetVector;
        engine::Ref<engine::InterfaceRect> rect = e.rect;
        tween::Tween t;
        // Each kind tweens a different type: a Vector2 for position, which drops the goal's z, a
        // quaternion for rotation and a Vector3 for scale. The common settings are applied after
        // the switch.
        switch (kind) {
            case Kind::Position:
                t = tweens.To<engine::Vector2>([rect] { return rect->anchoredPosition(); },
                                               [rect](const engine::Vector2& p) { rect->SetAnchoredPosition(p); },
                                               engine::Vector2(goal.x, goal.y), e.tweenDuration);
                break;
            case Kind::Rotation:
                // The goal's Euler angles are converted once, and the tween then works on whole
                // rotations, not on three separate angles.
                t = tweens.To<engine::Quaternion>(
                    [rect] { return rect->transform().localRotation(); },
                    [rect](const engine::Quaternion& r) { rect->transform().SetLocalRotation(r); },
                    engine::Math::Euler(goal), e.tweenDuration);
                break;
            case Kind::Scale:
                t = tweens.To<engine::Vector3>([rect] { return rect->transform().localScale(); },
                                               [rect](const engine::Vector3& s) { rect->transform().SetLocalScale(s); },
                                               goal, e.tweenDuration);
                break;
        }
        t.SetEase(e.easing).SetId(id).SetTarget(TweenTargetOf(e.rect.get()));
    }
}

std::string OnPointerAnimation::TweenIdOf(Kind kind) const {
    // The words must stay in the order of Kind, whose value is the index. Instance 42 gets
    // "42position" for Position, so neither another kind nor another instance shares the id.
    static constexpr const char* kWords[] = {"position", "rotation", "scale"};
    return std::to_string(instanceId()) + kWords[static_cast<int>(kind)];
}

}  // namespace Vantorel::UI

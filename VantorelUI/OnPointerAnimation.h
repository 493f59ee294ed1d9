#pragma once
// Hover motion: on pointer enter the listed rectangles move, turn and scale to their end
// values; on pointer exit they go back to the values they had when this was created.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/tween.h"

#include <string>
#include <vector>

namespace Vantorel::UI {

struct AnimateValues {
    bool animate = false;
    engine::Ref<engine::InterfaceRect> rect;
    engine::Vector3 endVector{0, 0, 0};
    float tweenDuration = 0.25f;
    tween::Ease easing = tween::Ease::Linear;
    engine::Vector3 resetVector{0, 0, 0};  // the rest value, read when created
};

class OnPointerAnimation : public engine::Component,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler {
public:
    std::vector<AnimateValues> positions;  // anchored position (x, y)
    std::vector<AnimateValues> rotations;  // local Euler angles
    std::vector<AnimateValues> scales;     // local scale

    void OnCreate() override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    // Everything back to rest at once; the running motion ends so it cannot undo that.
    void OnDisable() override;

private:
    enum class Kind { Position, Rotation, Scale };
    void AnimateAll(bool toEnd);
    void Animate(Kind kind, std::vector<AnimateValues>& entries, bool toEnd);
    std::string TweenIdOf(Kind kind) const;
};

}  // namespace Vantorel::UI

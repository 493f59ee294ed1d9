#pragma once
// Hover motion driven by pointer enter and exit: the target moves, turns and scales to set
// values while a pointer is over this object and back to its rest pose when it leaves.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/tween.h"

namespace Vantorel::Utils {

class TransformGaze : public engine::Component,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler {
public:
    engine::Ref<engine::SceneObject> target;
    float tweenDuration = 0.25f;
    engine::Vector3 moveToPosition{0, 0, 0};  // an axis left at 0 keeps the rest value (see OnFirstFrame)
    engine::Vector3 moveToRotation{0, 0, 0};
    engine::Vector3 scaleTo{1, 1, 1};
    bool doPosition = false;
    bool doRotation = false;
    bool doScale = false;
    bool offsetPositionFromParent = false;  // a 0 axis becomes minus this object's own local position

    engine::Vector3 defaultLocalPosition{0, 0, 0};
    engine::Vector3 defaultLocationRotation{0, 0, 0};
    engine::Vector3 defaultScale{1, 1, 1};

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDisable() override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

private:
    void TweenTo(const engine::Vector3& position, const engine::Vector3& rotation, const engine::Vector3& scale);
};

}  // namespace Vantorel::Utils

namespace Vantorel::UI {

struct TweenSettings {
    bool enabled = false;
    engine::Vector3 tweenValue{0, 0, 0};
    tween::Ease easing = tween::Ease::Linear;
    float duration = 0.25f;
};

class GazeButtonAnimation : public engine::Component,
                            public engine::IPointerEnterHandler,
                            public engine::IPointerExitHandler {
public:
    engine::Ref<engine::SceneObject> targetTransform;
    TweenSettings position;  // local position
    TweenSettings rotation;  // local Euler angles
    TweenSettings scale;     // local scale

    engine::Vector3 defaultPosition{0, 0, 0};
    engine::Vector3 defaultRotation{0, 0, 0};
    engine::Vector3 defaultScale{1, 1, 1};

    void OnCreate() override;
    // Back to the rest pose at once.
    void OnDisable() override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

private:
    void Animate(bool toSettings);
};

}  // namespace Vantorel::UI

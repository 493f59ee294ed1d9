#pragma once
// Turns an object about its up axis while the pointer holds this button down.
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/EventHandlers.h"

namespace Vantorel::UI {

class RotateButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Ref<engine::SceneObject> rotationObject;
    float rotationSpeed = 2.f;
    float rotateDirection = 5.f;  // degrees per second per unit of speed, signed
    bool rotate = false;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnFrame() override;
};

}  // namespace Vantorel::UI

#pragma once
// A see-through portal into another world. The scenes' materials compare the stencil buffer
// through the global shader integer "_StencilTest": 3 (equal: the other world only through the
// portal) outside, 6 (not equal: everything) once the camera has crossed into the other world.
#include "platform/engine.h"

namespace app {

class Portal : public engine::Component {
public:
    static constexpr const char* kStencilProperty = "_StencilTest";
    static constexpr int kStencilEqual = 3;
    static constexpr int kStencilNotEqual = 6;

    engine::Ref<engine::SceneObject> device;  // the camera that can pass through
    bool wasInFront = false;
    bool inOtherWorld = false;
    bool isColliding = false;

    // The point just ahead of the device (by the main camera's near clip distance) lies on
    // the portal's front side.
    bool IsInFront() const;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    bool IsDevice(const engine::Collider* other) const;
};

}  // namespace app

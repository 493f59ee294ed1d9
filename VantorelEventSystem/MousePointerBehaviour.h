#pragma once
// The mouse, or the first touch on a phone, as a pointer seen through a camera: presses and
// releases of the primary button drive it.
#include "VantorelEventSystem/MousePointer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

#include <memory>

namespace Vantorel::Events {

class TouchableEventSystem;

class MousePointerBehaviour : public engine::Component {
public:
    engine::Ref<engine::Camera> m_Camera;  // the camera the screen is seen through
    unsigned mousePointerLayers = engine::Layers::kEverything;

    engine::Camera* camera() const { return m_Camera.get(); }
    void SetCamera(engine::Camera* camera);
    // Empty when there was no event system when it was created.
    MousePointer* pointer() const { return pointer_.get(); }
    TouchableEventSystem* touchableEventSystem() const { return touchableEventSystem_.get(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Ref<TouchableEventSystem> touchableEventSystem_;
    std::shared_ptr<MousePointer> pointer_;
};

}  // namespace Vantorel::Events

/*
 * Ties a MousePointer to this component's life: OnCreate builds and lists it, enabling and
 * disabling switch its flag while it stays listed, and OnDestroy takes it off the list.
 */
#include "VantorelEventSystem/MousePointerBehaviour.h"

#include "VantorelEventSystem/TouchableEventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"

namespace Vantorel::Events {

void MousePointerBehaviour::SetCamera(engine::Camera* camera) {
    m_Camera = camera;
    if (pointer_) pointer_->SetCamera(camera);
}

void MousePointerBehaviour::OnCreate() {
    TouchableEventSystem* system = TouchableEventSystem::Instance();
    // pointer_ stays empty here, which is why the other methods test it first.
    if (!system) return;
    touchableEventSystem_ = system;
    pointer_ = std::make_shared<MousePointer>(system, m_Camera.get());
    OwnedPointerEventData::SetOwner(*pointer_->data, sceneObject());
    system->pointers.push_back(pointer_);
    // Copied once at creation; nothing in this class passes on later changes to
    // mousePointerLayers.
    pointer_->layermask = mousePointerLayers;
}

void MousePointerBehaviour::OnEnable() {
    if (pointer_) pointer_->enabled = true;
}

void MousePointerBehaviour::OnDisable() {
    if (pointer_) pointer_->enabled = false;
}

void MousePointerBehaviour::OnDestroy() {
    if (pointer_ && touchableEventSystem_) touchableEventSystem_->RemovePointer(pointer_.get());
    pointer_.reset();
}

}  // namespace Vantorel::Events

/*
 * Puts a ranged pointer on this object's transform and lists it with the event system. The first
 * successful OnEnable builds and registers it; later enables and disables just switch its flag, so
 * it stays listed until OnDestroy removes it. The component and the system's list share ownership.
 */
#include "VantorelEventSystem/CameraPointer.h"

#include "VantorelEventSystem/PointerRenderer.h"
#include "VantorelEventSystem/TouchableEventSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace Vantorel::Events {

void CameraPointer::OnEnable() {
    // Without an event system the pointer stays empty, so the next enable tries again.
    if (!rangedPointer_) {
        TouchableEventSystem* system = TouchableEventSystem::Instance();
        if (!system) {
            engine::Log::Error("There is no TouchableEventSystem in the scene, Pointer will not work");
            SetEnabled(false);
            return;
        }
        system_ = system;
        rangedPointer_ = std::make_shared<RangePointer>(system, transform());
        OwnedPointerEventData::SetOwner(*rangedPointer_->data, sceneObject());
        rangedPointer_->needsValidation = true;
        rangedPointer_->validTypes = {
            HandlerKindOf<engine::IPointerClickHandler>(), HandlerKindOf<engine::IPointerDownHandler>(),
            HandlerKindOf<engine::IPointerEnterHandler>(), HandlerKindOf<engine::IPointerExitHandler>(),
            HandlerKindOf<engine::IPointerUpHandler>(),    HandlerKindOf<engine::IBeginDragHandler>(),
            HandlerKindOf<engine::IDragHandler>(),         HandlerKindOf<engine::IEndDragHandler>(),
        };
        rangedPointer_->layermask = rangedPointerLayers;
        // The renderer keeps a weak reference, so it does not prolong the pointer's life.
        if (pointerRenderer) pointerRenderer->pointer = rangedPointer_;
        system->pointers.push_back(rangedPointer_);
    }
    rangedPointer_->enabled = true;
}

void CameraPointer::OnFrame() {
    // Copying the mask every frame lets changes to rangedPointerLayers take effect after creation.
    if (rangedPointer_) rangedPointer_->layermask = rangedPointerLayers;
}

void CameraPointer::OnDisable() {
    if (rangedPointer_) rangedPointer_->enabled = false;
}

void CameraPointer::OnDestroy() {
    // RemovePointer takes the raw address, so it has to run before reset() gives up this
    // component's share.
    if (rangedPointer_ && system_) system_->RemovePointer(rangedPointer_.get());
    rangedPointer_.reset();
}

}  // namespace Vantorel::Events

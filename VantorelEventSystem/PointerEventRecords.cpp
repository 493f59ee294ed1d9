/*
 * Attaches an owner to records that can hold one and reads the pose of a mouse record's camera
 * afresh on each call.
 */
#include "VantorelEventSystem/PointerEventRecords.h"

#include "platform/engine/SceneObject.h"

namespace Vantorel::Events {

void OwnedPointerEventData::SetOwner(engine::PointerEventData& data, engine::SceneObject* owner) {
    if (auto* owned = dynamic_cast<OwnedPointerEventData*>(&data)) owned->owner = owner;
}

Pose MousePointerEventData::GetMouseCameraPose() const {
    engine::Camera* camera = mouseCamera.get();
    if (!camera) return {};
    return {camera->transform().position(), camera->transform().rotation()};
}

}  // namespace Vantorel::Events

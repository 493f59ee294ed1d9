#pragma once
// The pointer event records of this system's pointers: records that know the scene object of
// their pointer source, and the gaze, mouse and push variants.
#include "VantorelEventSystem/Pose.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ui/EventData.h"

namespace Vantorel::Events {

class OwnedPointerEventData : public engine::PointerEventData {
public:
    using PointerEventData::PointerEventData;

    engine::Ref<engine::SceneObject> owner;

    // Sets the owner when `data` is an owned record; other records are left alone.
    static void SetOwner(engine::PointerEventData& data, engine::SceneObject* owner);
};

class GazePointerEventData : public OwnedPointerEventData {
public:
    using OwnedPointerEventData::OwnedPointerEventData;

    float gazeTime = 0;  // seconds the pointer has rested on what it hovers
};

class MousePointerEventData : public OwnedPointerEventData {
public:
    using OwnedPointerEventData::OwnedPointerEventData;

    engine::Ref<engine::Camera> mouseCamera;

    // The camera's world pose; the identity at the origin without a camera.
    Pose GetMouseCameraPose() const;
};

class PushPointerEventData : public OwnedPointerEventData {
public:
    using OwnedPointerEventData::OwnedPointerEventData;

    engine::Ref<engine::SceneObject> pushObject;       // the handler pushed this frame
    engine::Ref<engine::SceneObject> pushClickObject;  // the object the push pressed
    float pushDistance = 0;                            // how far past the surface (>= 0: through)
};

}  // namespace Vantorel::Events

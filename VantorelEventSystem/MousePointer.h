#pragma once
// The pointer of a mouse or touch seen through a camera: the hit test goes through the screen
// position, cast from the camera's pose.
#include "VantorelEventSystem/Pointer.h"
#include "VantorelEventSystem/PointerEventRecords.h"

namespace Vantorel::Events {

class TouchableEventSystem;

class MousePointer : public Pointer {
public:
    MousePointer(TouchableEventSystem* system, engine::Camera* camera);

    engine::Camera* camera() const;
    void SetCamera(engine::Camera* camera);

    // This frame's presses and releases of the primary button.
    void ReadInput() override;
    // Takes the current mouse or touch position into the record; the ray is the camera's
    // forward from its position.
    Ray GetRay(int index) override;

private:
    MousePointerEventData& record() const { return static_cast<MousePointerEventData&>(*data); }
    bool positioned_ = false;  // the record holds a position to measure movement from
};

}  // namespace Vantorel::Events

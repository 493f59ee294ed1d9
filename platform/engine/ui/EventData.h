#pragma once
// The records handed to interface event handlers: a base record for selection events and the
// pointer record for everything a pointer does. Derived pointer systems extend the pointer
// record, so both are polymorphic.
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RaycastResult.h"

#include <vector>

namespace engine {

class Camera;
class EventSystem;

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
    virtual ~BaseEventData() = default;

    // A handler that uses the event marks it so the sender can stop passing it on.
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

    EventSystem* eventSystem;

private:
    bool used_ = false;
};

enum class PointerButton { Left, Right, Middle };

class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    int pointerId = -1;
    PointerButton button = PointerButton::Left;

    Vector2 position{0, 0};       // screen pixels, bottom-left origin
    Vector2 delta{0, 0};          // since the last processing
    Vector2 pressPosition{0, 0};  // where the press began
    Vector2 scrollDelta{0, 0};

    RaycastResult pointerCurrentRaycast;  // what the pointer is over now
    RaycastResult pointerPressRaycast;    // what it was over when the press began

    Ref<SceneObject> pointerEnter;         // the object the pointer entered last
    std::vector<Ref<SceneObject>> hovered; // every object the pointer is inside, deepest first
    Ref<SceneObject> rawPointerPress;      // the hit object of the press, handler or not
    Ref<SceneObject> pointerDrag;          // the drag handler of the press

    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;  // unscaled time of the last press
    bool useDragThreshold = true;
    bool dragging = false;

    // The object that received the press. Changing it moves the previous one to lastPress,
    // which is how double clicks are recognised.
    SceneObject* pointerPress() const { return pointerPress_.get(); }
    void SetPointerPress(SceneObject* press);
    SceneObject* lastPress() const { return lastPress_.get(); }

    // A press starting at the current position over the current hit: eligible for a click,
    // not dragging, the drag threshold in force.
    void BeginPress();
    // Forgets the pressed object; the press can no longer click.
    void ClearPress();

    // The cameras of the raycasters behind the current and the press hit (none for overlays).
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }

private:
    Ref<SceneObject> pointerPress_;
    Ref<SceneObject> lastPress_;
};

}  // namespace engine

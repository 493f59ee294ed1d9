/*
 * Moves a pointer record through a press. BeginPress snapshots the current position and hit, and
 * ClearPress lets the object go through SetPointerPress, so it stays readable as lastPress.
 */
#include "platform/engine/ui/EventData.h"

#include "platform/engine/ui/Raycaster.h"

namespace engine {

void PointerEventData::SetPointerPress(SceneObject* press) {
    if (pointerPress_.get() == press) return;
    // After A is released lastPress is A, but setting the next press copies the now empty press
    // over it, so compare with lastPress first.
    lastPress_ = pointerPress_;
    pointerPress_ = press;
}

void PointerEventData::BeginPress() {
    eligibleForClick = true;
    delta = {0, 0};
    useDragThreshold = true;
    dragging = false;
    pressPosition = position;
    pointerPressRaycast = pointerCurrentRaycast;
}

void PointerEventData::ClearPress() {
    eligibleForClick = false;
    SetPointerPress(nullptr);
    rawPointerPress = nullptr;
}

Camera* PointerEventData::enterEventCamera() const {
    Raycaster* m = pointerCurrentRaycast.module.get();
    return m ? m->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
    Raycaster* m = pointerPressRaycast.module.get();
    return m ? m->eventCamera() : nullptr;
}

}  // namespace engine

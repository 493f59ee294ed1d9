#include "platform/engine/ui/EventData.h"

#include "platform/engine/ui/Raycaster.h"

namespace engine {

void PointerEventData::SetPointerPress(SceneObject* press) {
    if (pointerPress_.get() == press) return;
    lastPress_ = pointerPress_;
    pointerPress_ = press;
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

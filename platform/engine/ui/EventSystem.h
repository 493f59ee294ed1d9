#pragma once
// The interface event system: the current selection, the ray cast through every enabled
// raycaster in the standard order, and the per-frame processing of its input module. One is
// current per engine (the first enabled, unless another is made current); pointer systems
// that drive their own pointers derive from it and replace Process().
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/RaycastResult.h"

#include <vector>

namespace engine {

class BaseEventData;
class PointerEventData;
class SceneObject;

class EventSystem : public Component {
public:
    Ref<SceneObject> firstSelected;  // selected on the first frame
    int pixelDragThreshold = 10;     // screen pixels a press moves before it drags

    static EventSystem* current();
    static void SetCurrent(EventSystem* system);

    SceneObject* currentSelectedObject() const { return selected_.get(); }
    // Sends deselect to the old selection and select to the new one; nothing when it is
    // already selected. Selecting from inside a select or deselect handler is refused.
    void SetSelectedObject(SceneObject* selected, BaseEventData* eventData = nullptr);
    bool alreadySelecting() const { return selecting_; }

    // Every hit under the record's screen position, best first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    // One frame of event processing (the current system's input module, by default).
    virtual void Process();

    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<SceneObject> selected_;
    bool selecting_ = false;
};

}  // namespace engine

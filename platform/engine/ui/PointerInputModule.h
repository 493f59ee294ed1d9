#pragma once
// The plain input module: the primary pointer (the mouse, or the first touch on a phone) seen
// through the raycasters, sending enter, exit, down, up, click, the drag family, drop and
// update-selected, and moving the selection on presses.
#include "platform/engine/ui/EventData.h"
#include "platform/engine/ui/InputModule.h"

#include <vector>

namespace engine {

class PointerInputModule : public InputModule {
public:
    // Presses of the same object closer together than this count as one multi-click.
    static constexpr double kMultiClickSeconds = 0.3;

    void Process() override;

    const PointerEventData& pointerData() const { return data_; }

    // Exit from the objects the record hovers that the new target is not inside, then enter
    // into the new target and its ancestors up to the common one.
    static void HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newTarget);
    // Ends the record's press over `hit`: pointer-up to the pressed object, then a click when it
    // is still the click handler under the pointer, or a drop when a drag was on; ends the drag
    // and clears the press. Enter and exit are the caller's, which may send its own kinds.
    static void SendRelease(PointerEventData& data, SceneObject* hit);

private:
    void ProcessPress(bool pressed, bool released);
    void ProcessDrag();
    void DeselectIfSelectionChanged(SceneObject* hit);

    PointerEventData data_;
    std::vector<RaycastResult> results_;
    bool started_ = false;
};

}  // namespace engine

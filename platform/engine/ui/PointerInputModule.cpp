/*
 * Turns the mouse state of each frame into events on the objects under the pointer. One record,
 * data_, lives across frames and carries the hovered objects, the pressed object and the drag from
 * one step to the next. A frame updates the selected object, moves the pointer, casts rays, then
 * handles press and release before hover and drag. The order matters because the later steps read
 * the raycast and press fields the earlier ones fill in.
 */
#include "platform/engine/ui/PointerInputModule.h"

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/EventDispatch.h"

namespace engine {

void PointerInputModule::Process() {
    EventSystem* system = eventSystem();
    if (!system) return;
    data_.eventSystem = system;

    BaseEventData selectedData(system);
    EventDispatch::Execute(system->currentSelectedObject(), selectedData, &IUpdateSelectedHandler::OnUpdateSelected);

    Vector2 position = Input::mousePosition();
    // The first frame has no earlier position to compare with, so it reports no movement.
    data_.delta = started_ ? position - data_.position : Vector2(0, 0);
    data_.position = position;
    data_.scrollDelta = Input::mouseScrollDelta();
    started_ = true;

    system->RaycastAll(data_, results_);
    if (results_.empty()) data_.pointerCurrentRaycast.Clear();
    else data_.pointerCurrentRaycast = results_.front();

    bool pressed = Input::GetMouseButtonDown(0);
    bool released = Input::GetMouseButtonUp(0);
    ProcessPress(pressed, released);
    // On a release frame ProcessPress has already settled enter and exit and ended the drag.
    if (!released) {
        HandlePointerExitAndEnter(data_, data_.pointerCurrentRaycast.sceneObject.get());
        ProcessDrag();
    }
}

void PointerInputModule::ProcessPress(bool pressed, bool released) {
    // Read again after every dispatch: a handler may destroy what the pointer is over.
    const Ref<SceneObject> hit = data_.pointerCurrentRaycast.sceneObject;
    // Press and release are tested separately, since both can fall in the same frame; the press
    // then runs first.
    if (pressed) {
        data_.Reset();
        data_.BeginPress();
        DeselectIfSelectionChanged(hit.get());
        if (data_.pointerEnter.get() != hit.get()) HandlePointerExitAndEnter(data_, hit.get());

        Ref<SceneObject> press = EventDispatch::ExecuteHierarchy(hit.get(), data_, &IPointerDownHandler::OnPointerDown);
        // An object that handles clicks but not pointer-down still becomes the pressed object,
        // which the click test on release needs.
        if (!press) press = EventDispatch::GetEventHandler<IPointerClickHandler>(hit.get());
        double now = Time::unscaledTime();
        // The gap is measured from the previous press, not the first. Presses on one object at
        // 1.0, 1.2 and 1.4 seconds count 1, 2, 3; the next at 1.8 starts again at 1.
        if (press && press.get() == data_.lastPress() && now - data_.clickTime < kMultiClickSeconds) ++data_.clickCount;
        else data_.clickCount = 1;
        data_.SetPointerPress(press.get());
        data_.rawPointerPress = hit;
        data_.clickTime = now;

        // This only names the candidate; the drag itself begins in ProcessDrag once the pointer
        // has moved far enough.
        data_.pointerDrag = EventDispatch::GetEventHandler<IDragHandler>(hit.get());
        EventDispatch::Execute(data_.pointerDrag.get(), data_, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        SendRelease(data_, hit.get());
        if (hit.get() != data_.pointerEnter.get()) {
            // Going through null first exits the whole old chain, so the new target's chain is
            // entered afresh, shared ancestors included.
            HandlePointerExitAndEnter(data_, nullptr);
            HandlePointerExitAndEnter(data_, hit.get());
        }
    }
}

void PointerInputModule::ProcessDrag() {
    SceneObject* drag = data_.pointerDrag.get();
    if (!drag) return;
    if (!data_.dragging) {
        Vector2 moved = data_.position - data_.pressPosition;
        float threshold = static_cast<float>(eventSystem()->pixelDragThreshold);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100
        // against 100 and starts the drag.
        if (data_.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
        EventDispatch::Execute(drag, data_, &IBeginDragHandler::OnBeginDrag);
        data_.dragging = true;
    }
    // When the drag belongs to another object than the press, such as a scrolling parent around a
    // button, the pressed object gets its pointer-up now and the later release does not click it.
    if (data_.pointerPress() != drag) {
        EventDispatch::Execute(data_.pointerPress(), data_, &IPointerUpHandler::OnPointerUp);
        data_.ClearPress();
    }
    if (data_.IsPointerMoving()) EventDispatch::Execute(drag, data_, &IDragHandler::OnDrag);
}

void PointerInputModule::SendRelease(PointerEventData& data, SceneObject* hit) {
    EventDispatch::Execute(data.pointerPress(), data, &IPointerUpHandler::OnPointerUp);
    SceneObject* clickHandler = EventDispatch::GetEventHandler<IPointerClickHandler>(hit);
    // Read before ClearPress and the resets below, because the end-drag step still depends on it.
    const bool dragged = data.pointerDrag && data.dragging;
    // A click wins over a drop: releasing a drag over the object that was pressed can still click
    // it while the record is eligible.
    if (data.pointerPress() && data.pointerPress() == clickHandler && data.eligibleForClick)
        EventDispatch::Execute(clickHandler, data, &IPointerClickHandler::OnPointerClick);
    else if (dragged)
        EventDispatch::ExecuteHierarchy(hit, data, &IDropHandler::OnDrop);
    data.ClearPress();
    if (dragged) EventDispatch::Execute(data.pointerDrag.get(), data, &IEndDragHandler::OnEndDrag);
    data.dragging = false;
    data.pointerDrag = nullptr;
}

void PointerInputModule::DeselectIfSelectionChanged(SceneObject* hit) {
    EventSystem* system = eventSystem();
    // Looks for the nearest select handler from the hit upwards, so pressing a label inside the
    // selected control keeps the selection.
    SceneObject* selectable = EventDispatch::GetEventHandler<ISelectHandler>(hit);
    if (selectable != system->currentSelectedObject()) system->SetSelectedObject(nullptr, &data_);
}

void PointerInputModule::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newTarget) {
    if (!newTarget || !data.pointerEnter) {
        // Iterates over a copy, since handlers receive the record and its list could change during
        // the loop.
        auto hovered = data.hovered;
        for (const Ref<SceneObject>& h : hovered) EventDispatch::Execute(h.get(), data, &IPointerExitHandler::OnPointerExit);
        data.hovered.clear();
        if (!newTarget) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.get() == newTarget) return;

    const Ref<SceneObject> target = newTarget;
    // Moving from an icon in panel A to panel B under one window exits the icon and A and enters
    // B; the window is the common root and gets neither event.
    const Ref<SceneObject> common = EventDispatch::FindCommonRoot(data.pointerEnter.get(), newTarget);
    // The next object up is taken before each handler runs, which may destroy the one it is on.
    for (Ref<SceneObject> o = data.pointerEnter; o && o != common;) {
        Ref<SceneObject> up = o->parentObject();
        EventDispatch::Execute(o.get(), data, &IPointerExitHandler::OnPointerExit);
        // Also drops entries whose objects have been destroyed in the meantime.
        std::erase_if(data.hovered, [&o](const Ref<SceneObject>& h) { return h == o || !h; });
        o = up;
    }
    // Set before the enter handlers run, so they see the new target in the record.
    data.pointerEnter = target;
    for (Ref<SceneObject> o = target; o && o != common;) {
        Ref<SceneObject> up = o->parentObject();
        data.hovered.push_back(o);
        EventDispatch::Execute(o.get(), data, &IPointerEnterHandler::OnPointerEnter);
        if (!o) break;  // destroyed by its handler: the pointer is over nothing of that branch now
        o = up;
    }
}

}  // namespace engine

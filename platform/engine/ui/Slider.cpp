/*
 * Maps a value within a range to anchor positions, and pointer positions back to a value. Each
 * change of value goes through Set, which limits it, stores it, redraws and then notifies. Presses
 * and drags make the same checks and end in UpdateDrag, which passes a fraction of the sliding
 * area down that path.
 */
#include "platform/engine/ui/Slider.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/InterfaceRect.h"

#include <cmath>

namespace engine {
namespace {
int Axis(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
}  // namespace

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range has no meaningful fraction, so it reads as 0.
    if (maxValue_ == minValue_) return 0.f;
    return Math::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::Set(float v, bool notify) {
    // The bounds are sorted here, so a minimum above the maximum still clamps: 10 and 0 allow 0 to
    // 10.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Math::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    if (v == value_) return;
    // Stored before the event, so a listener that reads value() gets the new one.
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    int axis = Axis(direction);
    float t = normalizedValue();
    if (InterfaceRect* fill = fillRect.get()) {
        Vector2 lo(0, 0), hi(1, 1);
        // At t = 0.25 a left-to-right fill spans 0 to 0.25 and a right-to-left one 0.75 to 1.
        if (Reversed(direction)) lo[axis] = 1.f - t;
        else hi[axis] = t;
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (InterfaceRect* handle = handleRect.get()) {
        Vector2 lo(0, 0), hi(1, 1);
        lo[axis] = hi[axis] = Reversed(direction) ? 1.f - t : t;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // Measured along the handle's parent (the sliding area) when there is one.
    InterfaceRect* area = handleRect ? handleRect->parentRect() : nullptr;
    if (!area) area = GetComponent<InterfaceRect>();
    if (!area) return;
    Vector2 local;
    if (!area->ScreenPointToLocalPoint(eventData.position, eventData.pressEventCamera(), local)) return;
    int axis = Axis(direction);
    Rect r = area->rect();
    float length = axis == 0 ? r.width : r.height;
    if (length <= 0) return;
    // With r.x = -100, a width of 200 and a local x of 50, t is 0.75; right to left passes on
    // 0.25.
    float t = Math::Clamp01((local[axis] - (axis == 0 ? r.x : r.y)) / length);
    SetNormalizedValue(Reversed(direction) ? 1.f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Assigning fillRect, handleRect or direction redraws nothing by itself, so the anchors are
    // brought in line here.
    UpdateVisuals();
}

}  // namespace engine

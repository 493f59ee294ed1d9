#pragma once
// A value between a minimum and a maximum, set by code or by pressing and dragging along the
// slider's rectangle. The fill rectangle's anchors stretch to the value and the handle's
// anchors follow it.
#include "platform/engine/Event.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

class InterfaceRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Event<float> onValueChanged;
    Ref<InterfaceRect> fillRect;
    Ref<InterfaceRect> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;

    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as a fraction of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * t); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);

    float minValue_ = 0.f;
    float maxValue_ = 1.f;
    bool wholeNumbers_ = false;
    float value_ = 0.f;
};

}  // namespace engine

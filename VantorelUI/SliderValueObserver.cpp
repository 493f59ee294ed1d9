/*
 * Writes a slider's value into a label as text, listening to the slider only while enabled.
 */
#include "VantorelUI/SliderValueObserver.h"

#include "platform/engine/SceneObject.h"

#include <fmt/format.h>

namespace Vantorel::UI {

void SliderValueObserver::OnCreate() {
    if (!textDisplay) textDisplay = GetComponent<engine::Text>();
}

void SliderValueObserver::OnEnable() {
    if (!slider) return;
    slider->onValueChanged.Register(true, this, &SliderValueObserver::ShowValue);
    // Brings the label up to date with changes made while nothing was listening, without waiting
    // for the next one.
    ShowValue(slider->value());
}

void SliderValueObserver::OnDisable() {
    if (slider) slider->onValueChanged.Remove(this, &SliderValueObserver::ShowValue);
}

void SliderValueObserver::ShowValue(float value) {
    if (textDisplay) textDisplay->text = fmt::format("{}", value);
}

}  // namespace Vantorel::UI

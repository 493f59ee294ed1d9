#pragma once
// Shows a slider's value in a label.
#include "platform/engine/Component.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace Vantorel::UI {

class SliderValueObserver : public engine::Component {
public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> textDisplay;  // its own when not set

    void OnCreate() override;
    void OnEnable() override;
    // Removes only its own listener: others listening to the same slider keep theirs.
    void OnDisable() override;

private:
    void ShowValue(float value);
};

}  // namespace Vantorel::UI

#pragma once
// The event controller of an interface toggle: its value changes enter the click pipeline.
#include "VantorelUI/SelectableEventController.h"
#include "platform/engine/ui/Toggle.h"

namespace Vantorel::UI {

class ToggleEventController : public SelectableEventController {
public:
    engine::Ref<engine::Toggle> toggle;

    // Finds the toggle on this object when not yet found.
    engine::Toggle* Toggle();
    bool IsOn();
    // A change raises the toggle's value change, and so a click.
    void SetIsOn(bool on);
    void SwitchToggle() { SetIsOn(!IsOn()); }

    void GetRequiredComponents() override;
    void RegisterDelegates(bool add) override;
};

}  // namespace Vantorel::UI

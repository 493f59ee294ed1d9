#pragma once
// The event controller of an interface button: its clicks enter the click pipeline.
#include "VantorelUI/SelectableEventController.h"
#include "platform/engine/ui/Button.h"

namespace Vantorel::UI {

class ButtonEventController : public SelectableEventController {
public:
    engine::Ref<engine::Button> button;

    // Finds the button on this object when not yet found.
    engine::Button* Button();

    void GetRequiredComponents() override;
    void RegisterDelegates(bool add) override;
};

}  // namespace Vantorel::UI

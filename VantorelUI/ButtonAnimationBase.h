#pragma once
// The base of click animations: its presence switches its controller to animated clicks; the
// animation runs when the controller asks and completes the click when it has finished.
#include "VantorelUI/SelectableEventController.h"

namespace Vantorel::UI {

class ButtonAnimationBase : public engine::Component {
public:
    bool performClickAfter = true;
    engine::Ref<SelectableEventController> selectableEventController;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void GetRequiredComponents();
    virtual void AnimateButton() = 0;
    // Called by the animation when it has finished.
    virtual void InvokeButtonClick();
};

}  // namespace Vantorel::UI

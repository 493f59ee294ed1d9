#pragma once
// Turns an interface control's click into the app's click pipeline: an optional pre-click, an
// optional click animation that completes the click later, then the click and the value
// change. Code changes the control's interactability through it, with a notification.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/ui/Selectable.h"

namespace Vantorel::UI {

class SelectableEventController : public engine::Component {
public:
    engine::Event<> onInteractableChanged;
    engine::Event<> onAnimate;  // a click animation takes over and completes the click
    engine::Event<> onPreClick;
    engine::Event<> onClick;
    engine::Event<bool> onValueChanged;

    bool useButtonClick = true;
    bool animateButton = false;
    bool usePreButtonClick = false;

    engine::Ref<engine::Selectable> selectable;  // the control on this object

    bool AnimateButton() const { return animateButton; }
    void SetAnimateButton(bool animate) { animateButton = animate; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void GetRequiredComponents();
    virtual void RegisterDelegates(bool add);
    virtual void ClickButton();
    virtual void ClickToggle(bool value);
    // Raises onClick and then onValueChanged, unless useButtonClick is off.
    virtual void InvokeClick(bool value);
    // onClick only: for screens that validate their input before acting on it.
    virtual void InvokeButtonClickAfterValidation();
    virtual void SetInteractable(bool interactive);

private:
    void PerformClick(bool value);
};

}  // namespace Vantorel::UI

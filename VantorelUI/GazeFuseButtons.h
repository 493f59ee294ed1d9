#pragma once
// Fuse buttons: a fill that runs towards full while a gaze pointer rests on the control and
// back towards empty when it leaves, clicking the control when it is full. A screen tap while
// gazed at completes the fuse at once (at most once per gaze).
#include "VantorelEventSystem/EventClickHandler.h"
#include "VantorelEventSystem/PointerEventHandlers.h"
#include "VantorelUI/ButtonEventController.h"
#include "VantorelUI/ToggleEventController.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween.h"

namespace Vantorel::UI {

class GazeBase : public engine::Component,
                 public Events::IGazeHandler,
                 public Events::IGlobalClickHandler {
public:
    float duration = 1;
    engine::Ref<engine::Image> fuseImage;
    tween::Ease tweenEasing = tween::Ease::Linear;
    bool resetOnDisable = true;
    float defaultValue = 0;  // the fill while idle
    bool allowInstantClick = true;
    engine::Ref<Events::EventClickHandler> eventClickHandler;  // the scene's, found when created
    bool gazing = false;
    bool clicked = false;

    // Each gaze event flips between gazing and not, and runs the fuse that way.
    void OnGaze(Events::GazePointerEventData& eventData) override;
    void InvokeClick() override;
    void SetFillAmount(float fill);
    // The time left to run the fuse to `targetFill` (1 or 0) from the current fill.
    float GetDuration(float targetFill) const;
    // Stops the fuse and puts the fill back to `defaultValue`.
    void Reset();

    void OnCreate() override;
    void OnDisable() override;

protected:
    virtual void GetRequiredComponents();
    virtual void ClickSelectable() {}

private:
    void RunFuse(bool towardsFull);
    void SetClickRegistration(bool registered);
    float CurrentFill() const;
};

// Clicks its button's event controller when the fuse is full.
class GazeButton : public GazeBase {
public:
    engine::Ref<ButtonEventController> buttonEventController;

protected:
    void GetRequiredComponents() override;
    void ClickSelectable() override;
};

// Flips its toggle when the fuse is full.
class GazeToggle : public GazeBase {
public:
    engine::Ref<ToggleEventController> toggleEventController;

protected:
    void GetRequiredComponents() override;
    void ClickSelectable() override;
};

}  // namespace Vantorel::UI

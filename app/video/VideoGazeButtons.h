#pragma once
// The gaze buttons of the video controls. They carry the gaze-button operations (focus start,
// held, end, complete, reset) that the gaze input manager calls on the object its ray hits.
//
// VRPlayerButton: a dwell button with its own charge image that blocks itself for 1.5 seconds
// after it is enabled or used. VRPlayerOpenButton: fires its interface button as the gaze
// arrives (or, with onFocusStart off, as it leaves).
#include "platform/engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

#include <string>

namespace app {

class VRPlayerButton : public engine::Component {
public:
    // How long a button stays blocked after it is enabled or used, in seconds of unscaled time.
    static constexpr float INTERACTABLE_DELAY = 1.5f;
    // The tag of the block's timer, after the object's name.
    static constexpr const char* INTERACTABLE_DELAY_ID = "interactabledelay";

    bool updateGazeReticle = true;
    float loadTime = 1;
    engine::Vector3 scaleTo{1.02f, 1.02f, 1.02f};
    engine::Ref<engine::Image> loadingImage;  // the charge
    engine::Ref<engine::Button> button;       // on this object, found when created
    float currentLoadTime = 0;
    float tweenDuration = 0.25f;

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

    virtual void OnFocusStart(engine::RaycastHit hit);
    virtual void OnFocusHeld(engine::RaycastHit hit);
    virtual void OnFocusEnd(engine::RaycastHit hit);
    virtual void OnFocusComplete();
    virtual void ResetButton();

private:
    void BlockForAMoment();
    void SetFill(float amount);
    void ScaleTo(const engine::Vector3& scale, const std::string& tag);
};

class VRPlayerOpenButton : public engine::Component {
public:
    bool onFocusStart = true;  // fire when the gaze arrives; false: when it leaves
    engine::Ref<engine::Button> button;  // on this object, found on the first frame

    void OnFirstFrame() override;

    virtual void OnFocusStart(engine::RaycastHit hit);
    virtual void OnFocusHeld(engine::RaycastHit) {}
    virtual void OnFocusEnd(engine::RaycastHit hit);
    virtual void OnFocusComplete() {}
    virtual void ResetButton() {}
};

}  // namespace app

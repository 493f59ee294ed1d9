#pragma once
// The gaze buttons of the video controls.
//
// VRPlayerButton: a dwell button with its own charge image that blocks itself for 1.5 seconds
// after it is enabled or used. VRPlayerOpenButton: fires its interface button as the gaze
// arrives (or, with onFocusStart off, as it leaves).
#include "app/gaze/GazeButton.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

#include <string>

namespace app {

class VRPlayerButton : public GazeButton {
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

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusHeld(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
    void OnFocusComplete() override;
    void ResetButton() override;

private:
    void BlockForAMoment();
    void SetFill(float amount);
    void ScaleTo(const engine::Vector3& scale, const std::string& tag);
};

class VRPlayerOpenButton : public GazeButton {
public:
    bool onFocusStart = true;  // fire when the gaze arrives; false: when it leaves
    engine::Ref<engine::Button> button;  // on this object, found on the first frame

    void OnFirstFrame() override;

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
};

}  // namespace app

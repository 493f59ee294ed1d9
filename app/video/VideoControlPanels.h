#pragma once
// The two control panels of the video experience: the Phone panel, which slides in when the
// video starts or the screen is tapped and out again after a while, and the Goggles panel,
// opened and closed by gaze buttons. Both slide their world height and fade their group.
#include "app/video/VRVideoPlayerManager.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"

namespace app {

class DisplayPhoneVideoControlsUI : public engine::Component {
public:
    // The tag of the pending hide.
    static constexpr const char* HIDE_DELAY_ID = "hideDelay";

    engine::Ref<engine::InterfaceGroup> canvasGroup;  // this object's when not set
    engine::Ref<engine::Button> button;               // covers the video; toggles the panel
    engine::Ref<VRVideoPlayerManager> experienceManager;
    engine::Ref<engine::InterfaceRect> rectToMove;
    float hiddenYPos = 0;
    float tweenDuration = 0.25f;
    float displayTime = 5;
    bool isVisible = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowVideoPlayerControlsUI();
    void HideVidepPlayerControlsUI();

private:
    void RegisterDelegates(bool add);
    void SetVisibility(bool active);
    void ToggleVisibility();
    void ScheduleHide();
};

class DisplayVRVideoControlsUI : public engine::Component {
public:
    engine::Ref<engine::Button> openVideoControls;
    engine::Ref<engine::Button> closeVideoControls;
    engine::Ref<engine::InterfaceGroup> canvasGroup;
    engine::Ref<engine::InterfaceRect> rectToMove;
    float hiddenYPos = 0;
    float tweenDuration = 0.25f;

    void OnEnable() override;
    void OnDisable() override;

    void Show();
    void Hide();

private:
    void RegisterDelegates(bool add);
};

}  // namespace app

#pragma once
// The camera torch, in every experience: one app-wide on/off state handed to the AR camera,
// the torch buttons that switch it and show it, hidden in the photo opportunity, and the torch
// turned off when a video starts.
#include "platform/engine.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Image.h"

#include <memory>
#include <vector>

namespace app {

class TorchButton;

class TorchController : public engine::Component {
public:
    // Raised with the new state before it is stored and handed to the camera.
    static engine::Event<bool>& onTorchLightModeChanged();
    static bool TorchLightOn() { return torchLightOn_; }
    // Setting the current value does nothing.
    static void SetTorchLightOn(bool on);

    std::vector<engine::Ref<TorchButton>> torchButtons;

    void ToggleTorchlightOn();
    void ToggleTorchButtons(bool toggle);
    // Shows the buttons in every experience but the photo opportunity.
    void EnableTorchButton();

    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void RegisterDelegates(bool add);
    // Turns the torch off when the video player opens.
    void DisableTorch();

    static inline bool torchLightOn_ = false;
};

class TorchButton : public engine::Component {
public:
    engine::Ref<engine::Image> torchImage;
    std::shared_ptr<engine::Sprite> torchIcon_Off;
    std::shared_ptr<engine::Sprite> torchIcon_On;

    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowState(bool on);
};

}  // namespace app

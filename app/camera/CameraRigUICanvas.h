#pragma once
// One interface group that rides on the rig's camera: a root, and the variant of each
// control mode (element 0 Phone, element 1 Goggles).
#include "app/core/Experience.h"
#include "platform/engine.h"

#include <vector>

namespace app {

enum class CanvasType : int {
    scan = 0,     // asks the user to point the camera at the marker
    photoOp = 1,  // the photo-opportunity camera interface
};

struct CameraRigUICanvas {
    CanvasType uiCanvasType = CanvasType::scan;  // descriptive only
    engine::Ref<engine::SceneObject> uiParent;
    std::vector<engine::Ref<engine::SceneObject>> canvases;  // by ExperienceControlType

    void ActivateUI();
    void DeactivateUI();
    // Hides every variant, then shows (or hides) the current control mode's.
    void ActivateOverlayUI() { ToggleOverlayUI(true); }
    void DeactivateOverlayUI() { ToggleOverlayUI(false); }
    void DisableAllOverlayUI();
    // The root under `newParent`, with an identity local pose.
    void SetParent(engine::Transform* newParent);
    bool AnyCanvasesTurnedOn() const;
    // Flips every variant: a shown one hides and a hidden one shows.
    void ToggleBetweenCanvases();

private:
    void ToggleOverlayUI(bool enable);
};

}  // namespace app

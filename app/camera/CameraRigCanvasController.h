#pragma once
// The interface groups that ride on the rig's camera: follows the camera in use, shows one
// group at a time, and swaps each shown group's Phone and Goggles variants when the control
// mode changes.
#include "app/camera/CameraRigUICanvas.h"
#include "platform/engine.h"

#include <vector>

namespace app {

class CameraRig;

class CameraRigCanvasController : public engine::Component {
public:
    using canvasType = CanvasType;

    engine::Ref<engine::SceneObject> reticle;
    std::vector<CameraRigUICanvas> uiCanvases;  // by canvasType: scan, photoOp
    engine::Ref<CameraRig> cameraRig;           // the rig on this object, found when created

    // The reticle and every group's root under the camera, each with an identity local pose.
    void SocketUI(engine::Camera* camera);
    void ActivateUI(canvasType type);
    void DeactivateUI();
    void ActivateOverlayUI(canvasType type);
    void DeactivateOverlayUI(canvasType type);
    // Empty when the list has no group of that type (logged).
    CameraRigUICanvas* GetCanvas(canvasType type);

    // The rig's controller, also while the rig is hidden: it rides under the camera socket
    // of whichever scene is open, so a scene that is off hides it too.
    static CameraRigCanvasController* Find();

    void OnCreate() override;
    void OnDestroy() override;

private:
    void ViewModeSwitched(ExperienceControlType type);
};

}  // namespace app

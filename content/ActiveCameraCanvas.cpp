/*
 * Points the canvas on this object at the rig's active camera, following each change while
 * enabled.
 */
#include "content/ActiveCameraCanvas.h"

#include "app/camera/CameraRig.h"

namespace content {

void ActiveCameraCanvas::OnEnable() {
    if (!app::CameraRig::IsAvailable()) return;
    app::CameraRig* rig = app::CameraRig::Instance();
    rig->onCameraChange.Register(true, this, &ActiveCameraCanvas::CameraSwitched);
    // Applies the current camera at once, without waiting for a change.
    CameraSwitched(rig->GetActiveCamera());
}

void ActiveCameraCanvas::OnDisable() {
    // Without a rig there is nothing to unregister from.
    if (app::CameraRig::IsAvailable())
        app::CameraRig::Instance()->onCameraChange.Register(false, this, &ActiveCameraCanvas::CameraSwitched);
}

void ActiveCameraCanvas::CameraSwitched(engine::Camera* camera) {
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->SetWorldCamera(camera);
}

}  // namespace content

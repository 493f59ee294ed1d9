#pragma once
// The cube marker as every AR experience sees it: enables and disables the tracked target,
// carries content on it, and reports found and lost (with the scan prompt and the reticle).
#include "VantorelUtils/MonoSingleton.h"
#include "app/camera/CameraRigCanvasController.h"
#include "platform/ar.h"
#include "platform/engine.h"

namespace app {

class GlobalARTarget : public Vantorel::Utils::MonoSingleton<GlobalARTarget> {
public:
    engine::Event<> onTargetTrackingFound;
    engine::Event<> onTargetTrackingLost;
    engine::Ref<engine::SceneObject> multiTargetObject;  // moved with the cube; content goes under it
    engine::Ref<ar::CubeTarget> multiTarget;
    engine::Ref<ar::TrackableEventHandler> eventHandler;  // its found/lost are bound to the two below
    engine::Ref<CameraRigCanvasController> canvasController;  // found when enabled

    bool IsTracking() const { return isTracking_; }

    // Also shows the scan prompt exactly while the cube is not tracked.
    void EnableTarget();
    void DisableTarget();
    // Parents this object under `socket` (the scene root when empty) with an identity local pose.
    void SocketTarget(engine::Transform* socket);
    // Parents `objectToSocket` under the tracked object with an identity local pose.
    void SocketObjectToTarget(engine::Transform& objectToSocket);
    // What a closing experience does with the target: disabled and back at the scene root.
    void Release();
    void TrackingFound();
    void TrackingLost();

    void OnEnable() override;

private:
    void SetTargetEnabled(bool enabled);
    void ShowScanPrompt(bool shown);
    bool isTracking_ = false;
};

}  // namespace app

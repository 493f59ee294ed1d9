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

    // Shows the scan prompt while the cube is not tracked. `lossGrace`: how long a loss may
    // last before the prompt shows, as long as the open experience keeps its content on a
    // lost cube, so that a brief loss never shows the prompt over a model that stays.
    void EnableTarget(float lossGrace = 0);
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
    void ShowScanPrompt(bool shown, float after);
    bool isTracking_ = false;
    float lossGrace_ = 0;
};

}  // namespace app

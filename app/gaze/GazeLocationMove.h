#pragma once
// A teleport point: a dwell on it moves the camera rig into its socket and makes it the
// current point of its manager, which re-enables the point being left.
#include "app/gaze/GazeButton.h"
#include "app/gaze/ReticleLoader.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"

#include <memory>
#include <vector>

namespace app {

// What a teleport point asks of the experience that owns the points.
class ITeleportManager {
public:
    virtual ~ITeleportManager() = default;
    engine::Ref<engine::SceneObject> teleporter;             // the current point
    engine::Ref<engine::SceneObject> prevTeleporter;         // the point before it
    engine::Ref<engine::SceneObject> currentTeleportGraphic; // the current point's marker
    virtual void TeleportSequence() = 0;
    // Goggles mode: moves the experience's interface to the camera.
    virtual void SocketVRUI() = 0;
};

class GazeLocationMove : public GazeButton {
public:
    static constexpr const char* kIconTweenId = "scaleID";  // shared by every point

    bool updateGazeReticle = true;
    float loadTime = 2;
    bool isLoading = false;
    engine::Ref<engine::SceneObject> iconTweenTransform;
    float tweenDuration = 0.25f;
    float currentLoadTime = 0;
    engine::Ref<ReticleLoader> reticle;
    engine::Ref<ITeleportManager> manager;  // set by the photo-opportunity scene
    std::vector<engine::Ref<engine::SceneObject>> objectsToDisable;
    engine::Ref<engine::SceneObject> cameraSocket;
    std::shared_ptr<engine::AudioClip> selectionProgress;  // played at focus start
    engine::Ref<engine::AudioSource> audioSource;           // optional
    engine::Ref<engine::SceneObject> audioCollider;
    engine::Ref<engine::SceneObject> locationGraphicMesh;

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusHeld(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
    void OnFocusComplete() override;
    void ResetButton() override;

    void OnPhysicsStep() override;

private:
    void TweenIcon(float scale);
    void SetLoader(float fill);
};

}  // namespace app

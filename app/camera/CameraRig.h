#pragma once
// The one camera rig. It owns a normal camera and an AR camera (driven by the marker
// tracker), moves as a whole into the camera socket of the open experience, and draws in
// stereo exactly in Goggles mode.
#include "VantorelUtils/MonoSingleton.h"
#include "app/core/Experience.h"
#include "platform/ar.h"
#include "platform/engine.h"

#include <string>

namespace app {

class CameraRig : public Vantorel::Utils::MonoSingleton<CameraRig> {
public:
    static constexpr float DEFAULT_FIELD_OF_VIEW = 60.f;

    // Raised after every camera set-up with the camera now in use.
    engine::Event<engine::Camera*> onCameraChange;
    engine::Ref<engine::Camera> normalCamera;
    engine::Ref<engine::Camera> arCamera;
    std::string xrDevice;  // the stereo viewer the VR kind loads
    engine::Ref<engine::Camera> currentCamera;
    // Found among the rig's children (inactive ones too) when created.
    engine::Ref<ar::ArTracker> arTracker;

    engine::Camera* GetActiveCamera() const { return currentCamera.get(); }
    engine::Transform* GetActiveCameraTransform() const;

    // Parents the rig under `socket` (the scene root when empty) with an identity local pose.
    void SocketCamera(engine::Transform* socket);
    // Makes the AR camera or the normal camera current, switches tracking, applies the stereo
    // state of the control mode and raises onCameraChange.
    void SetupCamera(bool useARCamera, bool enableAR);
    void SetAREnabled(bool enableAR);
    // Stops (or restarts) the VR kind turning both cameras with the head tracker.
    void DisableAutoCameraTracking(bool disable);
    // Stereo on: both eyes, no automatic head tracking. Off: plain matrices and the default
    // field of view, whatever a scene set meanwhile.
    void ToggleStereo(bool enable);

    void OnCreate() override;
    void OnDestroy() override;

private:
    void ViewModeChanged(ExperienceControlType type);
    void SetCurrentCameraActive(bool active);
};

}  // namespace app

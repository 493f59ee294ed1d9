/*
 * Switches between the normal and the AR camera and keeps the stereo settings of both in step with
 * the control type. SetupCamera is the full switch: it turns the old camera off, picks the new
 * one, applies AR and stereo, turns the new one on and then invokes onCameraChange. A view mode
 * change repeats just the stereo part around the current camera.
 */
#include "app/camera/CameraRig.h"

#include "VantorelUtils/TransformExtensions.h"
#include "app/core/BuildSetup.h"
#include "platform/vr.h"

namespace app {

void CameraRig::OnCreate() {
    MonoSingleton::OnCreate();
    // A rig that did not become the singleton stops here, so it neither loads the device nor
    // listens for view modes.
    if (m_Instance.get() != this) return;
    arTracker = GetComponentInChildren<ar::ArTracker>(true);
    vr::LoadDevice(xrDevice);
    BuildSetup::Instance()->OnViewModeChanged.Register(true, this, &CameraRig::ViewModeChanged);
    SetupCamera(false, false);
}

void CameraRig::OnDestroy() {
    // BuildSetup may be gone before the rig, and then there is nothing to unregister from.
    if (BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Remove(this, &CameraRig::ViewModeChanged);
}

engine::Transform* CameraRig::GetActiveCameraTransform() const {
    return currentCamera ? &currentCamera->transform() : nullptr;
}

void CameraRig::SocketCamera(engine::Transform* socket) {
    transform().SetParent(socket);
    Vantorel::Utils::TransformExtensions::Identity(transform());
}

void CameraRig::SetupCamera(bool useARCamera, bool enableAR) {
    // Must come before currentCamera changes, or the old camera's object would stay active beside
    // the new one.
    SetCurrentCameraActive(false);
    currentCamera = useARCamera ? arCamera : normalCamera;
    SetAREnabled(enableAR);
    // The mode is read from the build setup, so changing cameras while in goggles keeps stereo on.
    ToggleStereo(BuildSetup::Instance()->controlType() == ExperienceControlType::Goggles);
    SetCurrentCameraActive(true);
    onCameraChange.Invoke(currentCamera.get());
}

void CameraRig::SetAREnabled(bool enableAR) {
    if (arTracker) arTracker->SetEnabled(enableAR);
}

// Applies to both cameras, whichever is current. Turning stereo on later switches head tracking
// off again; turning it off leaves tracking as it is.
void CameraRig::DisableAutoCameraTracking(bool disable) {
    for (const auto& camera : {normalCamera, arCamera})
        if (camera) vr::SetAutoHeadTracking(*camera, !disable);
}

void CameraRig::ToggleStereo(bool enable) {
    vr::SetStereoEnabled(enable);
    // The camera that is not current is updated too, so both carry the same stereo mode.
    for (const auto& camera : {normalCamera, arCamera}) {
        if (!camera) continue;
        vr::SetTargetEye(*camera,
                         enable ? engine::StereoTargetEye::Both : engine::StereoTargetEye::None);
        if (enable) {
            vr::SetAutoHeadTracking(*camera, false);
        } else {
            // Drops any matrices set on the camera, so that its view follows its transform and
            // field of view again.
            camera->ResetWorldToCameraMatrix();
            camera->ResetProjectionMatrix();
            camera->fieldOfView = DEFAULT_FIELD_OF_VIEW;
        }
    }
}

void CameraRig::ViewModeChanged(ExperienceControlType type) {
    // The camera choice stays, so nothing that follows the camera is told.
    SetCurrentCameraActive(false);
    ToggleStereo(type == ExperienceControlType::Goggles);
    SetCurrentCameraActive(true);
}

void CameraRig::SetCurrentCameraActive(bool active) {
    // currentCamera is null before the first SetupCamera, or when the chosen camera is not
    // assigned.
    if (currentCamera) currentCamera->sceneObject()->SetActive(active);
}

}  // namespace app

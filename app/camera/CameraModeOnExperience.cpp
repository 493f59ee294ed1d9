/*
 * Listens for experience and view mode changes and sets up the shared camera rig when the current
 * experience is this component's own. While another experience is current it leaves the rig alone,
 * so several of these components can serve one rig, each for its own experience.
 */
#include "app/camera/CameraModeOnExperience.h"

#include "app/camera/CameraRig.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"

namespace app {

bool CameraModeOnExperience::UsesARCamera(Experience experience) {
    switch (experience) {
        case Experience::VRVideoPlayer:
        case Experience::PhotoOp:
        case Experience::Quiz:
            return false;
        // An experience not listed above gets the AR camera, including one added to the enum
        // later.
        default:
            return true;
    }
}

void CameraModeOnExperience::OnCreate() {
    RegisterDelegates(true);
}

void CameraModeOnExperience::OnDestroy() {
    RegisterDelegates(false);
}

void CameraModeOnExperience::RegisterDelegates(bool register_) {
    // On removal the singletons may already be gone, so they are asked for only while available;
    // registering asks for them regardless.
    if (register_ || AppManager::IsAvailable())
        AppManager::Instance()->onExperienceChanged.Register(
            register_, this, &CameraModeOnExperience::ExperienceChanged);
    if (register_ || BuildSetup::IsAvailable())
        BuildSetup::Instance()->OnViewModeChanged.Register(
            register_, this, &CameraModeOnExperience::ViewModeChanged);
}

void CameraModeOnExperience::ExperienceChanged() {
    SetupCameraIfOpen();
}

void CameraModeOnExperience::ViewModeChanged(ExperienceControlType) {
    // Runs the full setup again, so the rig's onCameraChange is invoked although the experience
    // has not changed.
    SetupCameraIfOpen();
}

void CameraModeOnExperience::SetupCameraIfOpen() {
    if (AppManager::Instance()->CurrentExperience() != experience) return;
    CameraRig::Instance()->SetupCamera(UsesARCamera(experience), useAR);
}

}  // namespace app

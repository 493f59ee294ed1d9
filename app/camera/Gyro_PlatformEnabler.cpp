/*
 * Picks one gyroscope driver by platform at creation, so that a single source turns the camera
 * pivot.
 */
#include "app/camera/Gyro_PlatformEnabler.h"

#include "app/camera/CameraRig.h"
#include "app/camera/GyroController.h"
#include "app/camera/MagicWindow_Gyro.h"

namespace app {

void Gyro_PlatformEnabler::OnCreate() {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::Android:
        case engine::RuntimePlatform::LinuxPlayer:
        case engine::RuntimePlatform::LinuxEditor:
            if (magicWindowGyroController) magicWindowGyroController->SetEnabled(true);
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            // The head tracker must stop turning the cameras here, or its rotation would come on
            // top of the one the driver gives the pivot.
            CameraRig::Instance()->DisableAutoCameraTracking(true);
            // The plain enable: the driver calibrates itself once it has started.
            if (gyroController) gyroController->Component::SetEnabled(true);
            break;
        default:
            break;
    }
}

}  // namespace app

/*
 * Overwrites the local scale once, at creation.
 */
#include "app/camera/MobileDeviceScaler.h"

namespace app {

void MobileDeviceScaler::OnCreate() {
    if (!engine::Application::isEditor()) transform().SetLocalScale(targetScale);
}

}  // namespace app

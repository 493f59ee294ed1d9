/*
 * Attaches the camera to a socket, resetting its pose after the re-parenting so that the reset is
 * relative to the new parent.
 */
#include "app/core/ExperienceCamera.h"

#include "VantorelUtils/TransformExtensions.h"

namespace app {

void ExperienceCamera::SocketCamera(engine::Transform* socket) {
    transform().SetParent(socket);
    Vantorel::Utils::TransformExtensions::Identity(transform());
}

}  // namespace app

/*
 * Fills an empty target from the main camera; without one, the target stays empty.
 */
#include "app/experiences/TrackTransform.h"

#include "platform/engine/Camera.h"

namespace app {

void TrackTransform::ResolveTarget() {
    if (target || !autoAssignMainCamera) return;
    if (engine::Camera* camera = engine::Camera::main()) target = camera->sceneObject();
}

}  // namespace app

#pragma once
// The gaze input of the base scene: the gaze input manager, the menu's sound slots and the
// reticle, whose visuals the camera rig's canvas controller carries on the active camera.
#include "platform/engine.h"

namespace app {
class CameraRigCanvasController;
}

namespace content {

void BuildGaze(engine::Transform* parent, app::CameraRigCanvasController& rigCanvases);

}  // namespace content

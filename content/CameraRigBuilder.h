#pragma once
#include "platform/engine/SceneObject.h"

namespace app {
class CameraRigCanvasController;
}

namespace content {

// Builds the one camera rig of the base scene under `parent`: the rig with its normal and AR
// cameras on a gyroscope pivot, the AR tracker, the scan and photo interface groups, and the
// view-mode components around it (platform driver switch, orientation observer, screen
// rotation, split line, back key). Returns the rig's canvas controller, which carries the
// reticle.
app::CameraRigCanvasController* BuildCameraRig(engine::Transform* parent);

}  // namespace content

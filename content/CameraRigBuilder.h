#pragma once
#include "platform/engine/SceneObject.h"

namespace content {

// Builds the one camera rig of the base scene under `parent`: the rig with its normal and AR
// cameras on a gyroscope pivot, the AR tracker, the scan and photo interface groups, and the
// view-mode components around it (platform driver switch, orientation observer, screen
// rotation, split line, back key).
void BuildCameraRig(engine::Transform* parent);

}  // namespace content

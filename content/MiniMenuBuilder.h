#pragma once
// The mini menu of Phone mode: the gutter along the screen's edge with the Phone and Goggles
// switches and the settings panel, one layout for portrait and one for landscape.
#include "platform/engine.h"

namespace content {

void BuildMiniMenu(engine::Transform* parent);

}  // namespace content

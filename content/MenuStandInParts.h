#pragma once
// Parts the menu world carries over from its first stand-in: a row of dwell buttons below the
// cube (switch the control mode, open the upgrade notice, raise the upgrade error) and the mini
// menu's gutter.
#include "platform/engine.h"

namespace content {

void BuildDwellRow(engine::Transform* parent);
void BuildMiniMenu(engine::Transform* parent);

}  // namespace content

#pragma once
// What the menu stand-in carries until the menu world lands: a row of dwell buttons below the
// cube (switch the control mode, open the upgrade notice, raise the upgrade error) and the mini
// menu's gutter.
#include "platform/engine.h"

namespace content {

void BuildDwellRow(engine::Transform* parent);
void BuildMiniMenu(engine::Transform* parent);

}  // namespace content

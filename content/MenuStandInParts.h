#pragma once
// Parts the menu world carries over from its first stand-in: a row of dwell buttons below the
// cube (switch the control mode, open the upgrade notice, raise the upgrade error), the mini
// menu's gutter and the return button.
#include "platform/engine.h"

namespace app {
class MenuManager;
}

namespace content {

void BuildDwellRow(engine::Transform* parent);
void BuildMiniMenu(engine::Transform* parent);
// The way from the world back to the account screens (shown in Phone mode), top left under
// the profile button.
engine::SceneObject* BuildReturnButton(engine::Transform* parent, app::MenuManager* menu);

}  // namespace content

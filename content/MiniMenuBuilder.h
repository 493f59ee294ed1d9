#pragma once
// The mini menu of Phone mode: the gutter along the screen's edge with the Phone and Goggles
// switches and the settings panel, one layout for portrait and one for landscape; and the
// return button.
#include "platform/engine.h"

namespace app {
class MenuManager;
}

namespace content {

void BuildMiniMenu(engine::Transform* parent);
// The way from the world back to the account screens (shown in Phone mode), bottom left, clear
// of the profile button and the torch switch at the top.
engine::SceneObject* BuildReturnButton(engine::Transform* parent, app::MenuManager* menu);

}  // namespace content

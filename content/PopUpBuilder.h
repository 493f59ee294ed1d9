#pragma once
// The global pop-ups and the server-error dialog of the base scene, and the pop-up templates
// under "GlobalPopUps".
#include "platform/engine.h"

namespace content {

void RegisterPopUpTemplates();
void BuildPopUps(engine::Transform* parent);

}  // namespace content

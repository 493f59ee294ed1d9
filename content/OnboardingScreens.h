#pragma once
// The onboarding and account screens on one overlay canvas, laid out as a portrait phone
// column over a full-screen background with the maker's logo.
#include "platform/engine.h"

namespace app {
class MenuUIController;
}

namespace content {

// Builds the canvas under `parent` with every screen in ScreenID order (all hidden until the
// start-up decision runs) and the controller that switches them.
app::MenuUIController* BuildOnboardingScreens(engine::Transform* parent);

}  // namespace content

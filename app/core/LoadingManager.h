#pragma once
#include "platform/engine.h"

namespace app {

// In the start-up scenes: once a pairing has loaded, hides the loading screen and opens the
// Menu experience.
class LoadingManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> loadingScreen;

    void OnEnable() override;
    void OnDisable() override;

    void ScenesLoaded();
    void StartExperience();
};

}  // namespace app

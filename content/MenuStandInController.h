#pragma once
#include "app/core/ExperienceManager.h"
#include "platform/ar.h"

namespace content {

// Stands in for the menu world's controller until the menu world is built: it opens and
// closes at once, so the app has a Menu experience to start in. While open it tracks the cube
// with the AR camera: its world stands on the cube while the cube is seen, and the scan
// prompt asks for the cube while it is not.
class MenuStandInController : public app::ExperienceManager {
public:
    engine::Ref<ar::TrackableEventHandler> cubeHandler;  // on the cube target
    engine::Ref<engine::SceneObject> world;              // under the cube target

    void OnCreate() override;
    void OnDestroy() override;
    void OpenExperience() override;

private:
    void ShowWorld(bool shown);
};

}  // namespace content

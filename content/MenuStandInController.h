#pragma once
#include "app/core/ExperienceManager.h"

namespace content {

// Stands in for the menu world's controller until the menu world is built: it opens and
// closes at once, so the app has a Menu experience to start in.
class MenuStandInController : public app::ExperienceManager {
public:
    engine::Ref<engine::SceneObject> shownWhileOpen;  // the stand-in's own buttons

    void OpenExperience() override;
    void CleanupExperience() override;
    void CloseExperience() override;
};

}  // namespace content

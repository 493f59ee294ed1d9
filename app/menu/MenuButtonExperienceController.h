#pragma once
// The panel of one experience button in the menu world: its collider for the gaze ray, its
// visited mark, and whether Goggles mode is current.
#include "platform/engine.h"
#include "platform/engine/ui/Graphic.h"

namespace app {

class ExperienceLoadButton;

enum class ExperienceButtonState { Visited = 0, NotVisited = 1 };

class MenuButtonExperienceController : public engine::Component {
public:
    ExperienceButtonState currentState = ExperienceButtonState::NotVisited;
    engine::Ref<ExperienceLoadButton> experienceButton;
    engine::Ref<engine::Collider> buttonCollider;
    engine::Ref<engine::SceneObject> progressBar;
    engine::Ref<engine::Graphic> visitedImageOverlay;
    bool UsingVR = false;

    void ResetButton();
    // Visited shows the overlay (alpha 0.75) at once; NotVisited changes nothing visible.
    virtual void SetButtonState(ExperienceButtonState state);
};

}  // namespace app

#pragma once
// One group of experience buttons that the menu resets, enables and turns over together.
#include "app/experiences/ThumbnailDisplay.h"
#include "app/experiences/ThumbnailQuiz.h"
#include "app/menu/MenuButtonExperienceController.h"
#include "platform/engine.h"

#include <vector>

namespace app {

class ExperienceButtonManager : public engine::Component {
public:
    std::vector<engine::Ref<MenuButtonExperienceController>> buttons;
    std::vector<engine::Ref<ThumbnailDisplay>> thumbnailReferences;
    std::vector<engine::Ref<ThumbnailQuiz>> thumbnailQuizReferences;
    std::vector<engine::Ref<ThumbnailDisplay>> miniAdventureThumbnailReferences;

    void ResetButtons();
    void ButtonCollision(bool toggle);
    void AdjustTextToControlMode();
    // Turn every face of the list away.
    void TweenThumbnail();
    void TweenMiniAdventureThumbnail();
    void TweenQuizThumbnail();
    void LoadThumbnails();
    void UnloadThumbnails();
    void InitialiseButtonsState();
};

}  // namespace app

#pragma once
// The dwell buttons of the menu world that open experiences. Completing one plays its
// confirmation, marks its panel visited and loads its experience; it then does nothing more
// until the gaze has left it. A tap while it fills completes it at once.
#include "VantorelQuiz/QuizManager.h"
#include "app/experiences/ThumbnailDisplay.h"
#include "app/experiences/ThumbnailPOI_Details.h"
#include "app/gaze/GazeButton.h"
#include "app/menu/ExperienceAudioController.h"
#include "app/menu/MenuButtonExperienceController.h"
#include "app/core/Experience.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/Image.h"
#include "platform/video.h"

#include <string>

namespace app {

// In Phone mode a tap or click on the panel also completes it, wherever the view points.
class ExperienceLoadButton : public GazeButton, public engine::IPointerClickHandler {
public:
    engine::Ref<MenuButtonExperienceController> buttonController;
    engine::Ref<ThumbnailDisplay> thumbnailDisplay;      // optional
    engine::Ref<ThumbnailPOI_Details> thumbnailDetails;  // optional
    engine::Ref<engine::Button> button;                  // optional: clicked on completion
    bool isLoading = false;
    bool updateGazeReticle = true;
    float loadTime = 1.5f;
    float currentLoadTime = 0;
    engine::Ref<engine::Image> loadingImage;  // the dwell progress
    engine::Ref<ExperienceAudioController> experienceAudioController;
    bool stillWithin = false;  // completed; the gaze has not left yet

    bool IsWithin() const { return isWithin_; }
    // False also clears stillWithin.
    void SetIsWithin(bool within);

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusHeld(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
    void OnFocusComplete() override;
    void ResetButton() override;
    virtual void UpdateProgressBar(float normalisedPercentage);
    virtual void LoadExperience();

    void OnFrame() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    bool isWithin_ = false;
    bool clicked_ = false;  // completing from a click: `button` has had the click already
};

// Opens `experience`.
class ExperienceLoadButton_Interactive : public ExperienceLoadButton {
public:
    Experience experience = Experience::None;
    void LoadExperience() override;
};

// Gives the video experience its video, asks the content server for a signed address of
// `videoPath`, then opens the video experience on it. A blank path opens nothing.
class ExperienceLoadButton_Video : public ExperienceLoadButton {
public:
    video::FileLocation videoLocation = video::FileLocation::AbsolutePathOrUrl;
    std::string videoPath;
    video::StereoPacking stereoPacking = video::StereoPacking::None;
    video::AlphaPacking alphaPacking = video::AlphaPacking::None;
    bool flatVideo = false;  // shown on the flat display in Phone mode, else on the sphere
    std::string videoURL;    // the last signed address received

    void LoadExperience() override;
};

// Opens the quiz on `quizToLoad`. The quiz scene loads in the background, so the choice is in
// the assigner before the run reads it.
class ExperienceLoadQuiz : public ExperienceLoadButton {
public:
    Experience experience = Experience::Quiz;
    engine::Ref<Vantorel::Quiz::QuizAssigner> quizAssigner;
    std::shared_ptr<Vantorel::Quiz::QuizData> quizToLoad;

    void LoadExperience() override;
};

}  // namespace app

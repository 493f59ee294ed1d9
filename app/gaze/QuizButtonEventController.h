#pragma once
// The dwell buttons of the menu's quiz selection: a gaze rest of `loadTime` seconds (or a tap
// while loading) fires the button once per gaze visit, with a loading sound, a confirmation
// sound and the button growing while looked at.
#include "VantorelUI/IGazeReticleUpdater.h"
#include "app/gaze/GazeButton.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

namespace app {

class QuizButtonEventController : public GazeButton, public Vantorel::UI::IGazeReticleUpdater {
public:
    static constexpr float kGrowScale = 1.1f;
    static constexpr float kGrowSeconds = 0.5f;

    engine::Event<> onButtonPressed;
    bool updateGazeReticle = true;
    float loadTime = 0;
    engine::Ref<engine::Image> loadingImage;  // optional
    engine::Ref<engine::AudioSource> buttonLoadSound;
    std::shared_ptr<engine::AudioClip> selectionConfirmed;
    std::shared_ptr<engine::AudioClip> selectionLoading;
    bool isLoading = false;
    float currentLoadTime = 0;
    engine::Ref<engine::Button> button;  // optional; its click fires on completion

    bool IsWithin() const { return isWithin_; }
    void SetIsWithin(bool within);
    bool StillWithin() const { return stillWithin_; }

    void SetUpdateGazeReticle(bool update) override { updateGazeReticle = update; }

    void OnFocusStart(engine::RaycastHit hit) override;
    void OnFocusHeld(engine::RaycastHit hit) override;
    void OnFocusEnd(engine::RaycastHit hit) override;
    void OnFocusComplete() override;
    void ResetButton() override;

    void OnFrame() override;
    void OnDestroy() override;

private:
    void SetProgress(float fill);
    void ScaleButton(float scale);

    bool isWithin_ = false;
    bool stillWithin_ = false;
};

}  // namespace app

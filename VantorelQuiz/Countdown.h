#pragma once
// The count that starts a run: numerals shown one a second (images, text or both), then a
// pause, then the run starts. Whichever mode ends first starts the run, once.
#include "VantorelQuiz/QuizManager.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Text.h"

namespace Vantorel::Quiz {

class StartCountdown : public engine::Component {
public:
    engine::Event<> onCountdownFinished;
    bool useImages = false;
    bool useText = false;
    float startDelay = 1.f;
    engine::Vector3 scaleTo{1.2f, 1.2f, 1.2f};
    float waitAfter = 1.f;
    std::vector<engine::Ref<engine::SceneObject>> images;
    engine::Ref<engine::Text> label;
    std::vector<std::string> countStrings;
    std::shared_ptr<engine::AudioClip> countSFX;
    std::shared_ptr<engine::AudioClip> countCompleteSFX;
    engine::Ref<QuizManager> quizManager;        // among its ancestors when not set
    engine::Ref<engine::AudioSource> audioSource;  // on this object when not set
    bool countdownFinished = false;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void StartCount();
    void ImageCount();
    void TextCount();
    void InvokeEvent();
    tween::Tween Pulse(engine::Transform& transform);
};

// Activates objects when the countdown has finished.
class CountdownFinishedEvent : public engine::Component {
public:
    engine::Ref<StartCountdown> countdown;
    std::vector<engine::Ref<engine::SceneObject>> toEnable;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void EnableObjects();
};

}  // namespace Vantorel::Quiz

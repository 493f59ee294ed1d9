#pragma once
// The answer panel and its buttons, and the next-question button. One answer per question is
// taken: after a tap every answer button is locked until the next question's answers arrive.
#include "VantorelQuiz/QuizManager.h"
#include "VantorelUI/ButtonColorBehaviour.h"
#include "VantorelUI/ButtonEventController.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/Text.h"

namespace Vantorel::Quiz {

class AnswerButton : public engine::Component {
public:
    engine::Ref<UI::ButtonColorBehaviour> colorBehaviour;  // on this object when not set
    UI::SelectableColorsData defaultColors;
    UI::SelectableColorsData correctColors;
    UI::SelectableColorsData incorrectColors;
    engine::Ref<QuizManager> quizManager;
    engine::Ref<UI::ButtonEventController> eventController;  // on this object when not set
    engine::Ref<engine::Text> label;                         // among its descendants when not set

    const Answer& GetAnswer() const { return answer_; }
    // Shows `answer` with the default colours.
    void SetAnswer(const Answer& answer);
    // Replaces the colours of the first colour entry; they show from the next state change.
    void SwitchColors(const UI::SelectableColorsData& colors);
    void SetInteractable(bool interactive);

    void SubmitAnswer();
    void AnswerColor();

    void OnCreate() override;
    void OnDestroy() override;

private:
    Answer answer_;
};

class AnswerManager : public engine::Component {
public:
    static constexpr float kFadeInSeconds = 0.5f;

    engine::Ref<QuizManager> quizManager;
    std::vector<engine::Ref<AnswerButton>> answerButtons;      // in hierarchy order
    std::vector<engine::Ref<engine::InterfaceGroup>> canvasGroups;  // each button's first child's

    void PopulateAnswers(const std::vector<Answer>& answers);
    void SetInteractable(const Answer& answer, float wait);

    void OnCreate() override;
    void OnDestroy() override;
};

// Plays the right or wrong sound when its answer button is tapped.
class AnswerButtonPlaySound : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;  // on this object when not set
    std::shared_ptr<engine::AudioClip> correctSFX;
    std::shared_ptr<engine::AudioClip> incorrectSFX;
    engine::Ref<AnswerButton> answerButton;
    engine::Ref<UI::ButtonEventController> buttonEventController;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void PlaySound();
};

class NextQuestion : public engine::Component {
public:
    engine::Ref<QuizManager> quizManager;
    engine::Ref<UI::ButtonEventController> eventController;  // among its descendants when not set

    void Enable(const Answer& answer, float wait);

    void OnCreate() override;
    void OnDestroy() override;

private:
    void Show(bool shown);
    void ShowNextQuestion();
};

}  // namespace Vantorel::Quiz

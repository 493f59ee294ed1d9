/*
 * Connects the answer and next-question buttons to the quiz manager through events. The manager's
 * onPopulateAnswers fills and fades in the answer buttons, and a tap hands the button's answer
 * back through AnswerQuestion. On onAnsweredQuestion, AnswerManager reveals the right answer and
 * locks the buttons, while NextQuestion appears after a delay and, when tapped, asks for the next
 * question and its answers. Each component subscribes in OnCreate and unsubscribes in OnDestroy,
 * so the two must stay matched.
 */
#include "VantorelQuiz/AnswerButtons.h"

#include "VantorelUI/TweenTargets.h"

namespace Vantorel::Quiz {

void AnswerButton::OnCreate() {
    if (!colorBehaviour) colorBehaviour = GetComponent<UI::ButtonColorBehaviour>();
    if (!quizManager) quizManager = engine::SceneObject::FindObjectOfType<QuizManager>();
    if (!eventController) eventController = GetComponent<UI::ButtonEventController>();
    if (!label) label = GetComponentInChildren<engine::Text>(true);
    if (eventController) {
        eventController->onClick.Add(this, &AnswerButton::SubmitAnswer);
        eventController->onClick.Add(this, &AnswerButton::AnswerColor);
    }
}

void AnswerButton::OnDestroy() {
    if (!eventController) return;
    eventController->onClick.Remove(this, &AnswerButton::SubmitAnswer);
    eventController->onClick.Remove(this, &AnswerButton::AnswerColor);
}

void AnswerButton::SetAnswer(const Answer& answer) {
    answer_ = answer;
    if (label) label->text = answer.text;
    SwitchColors(defaultColors);
}

// Without a colour entry there is nothing to replace, and the call does nothing.
void AnswerButton::SwitchColors(const UI::SelectableColorsData& colors) {
    if (colorBehaviour && !colorBehaviour->colorData.empty()) colorBehaviour->colorData.front().colors = colors;
}

void AnswerButton::SetInteractable(bool interactive) {
    if (eventController) eventController->SetInteractable(interactive);
}

void AnswerButton::SubmitAnswer() {
    AnswerColor();
    if (quizManager) quizManager->AnswerQuestion(answer_);
}

// Only a wrong answer is coloured here; AnswerManager::SetInteractable colours the right one,
// whichever button was tapped.
void AnswerButton::AnswerColor() {
    if (!answer_.isCorrect) SwitchColors(incorrectColors);
}

void AnswerManager::OnCreate() {
    if (!quizManager) quizManager = engine::SceneObject::FindObjectOfType<QuizManager>();
    for (AnswerButton* button : GetComponentsInChildren<AnswerButton>(true)) {
        answerButtons.emplace_back(button);
        engine::Transform& t = button->transform();
        engine::InterfaceGroup* group =
            t.childCount() > 0 ? t.GetChild(0)->sceneObject()->GetComponent<engine::InterfaceGroup>() : nullptr;
        if (group) group->SetAlpha(0);
        // A null group is stored too, so that canvasGroups and answerButtons keep matching
        // indexes, which PopulateAnswers relies on.
        canvasGroups.emplace_back(group);
    }
    if (!quizManager) return;
    quizManager->onPopulateAnswers.Add(this, &AnswerManager::PopulateAnswers);
    quizManager->onAnsweredQuestion.Add(this, &AnswerManager::SetInteractable);
}

void AnswerManager::OnDestroy() {
    tween::Tweens::Shared().Kill(this);
    if (!quizManager) return;
    quizManager->onPopulateAnswers.Remove(this, &AnswerManager::PopulateAnswers);
    quizManager->onAnsweredQuestion.Remove(this, &AnswerManager::SetInteractable);
}

void AnswerManager::PopulateAnswers(const std::vector<Answer>& answers) {
    // A fade still running from the previous question could otherwise bring back a slot that is
    // about to be hidden.
    tween::Tweens::Shared().Kill(this);
    for (std::size_t i = 0; i < answerButtons.size(); ++i) {
        AnswerButton* button = answerButtons[i].get();
        if (!button) continue;
        // Slots past the question's answers stay hidden and locked.
        const bool used = i < answers.size();
        // With four buttons and three answers, indexes 0 to 2 are filled and index 3 goes to alpha
        // 0.
        if (used) button->SetAnswer(answers[i]);
        if (canvasGroups[i]) {
            if (used) UI::FadeGroup(canvasGroups[i], 1.f, kFadeInSeconds, this);
            else canvasGroups[i]->SetAlpha(0);
        }
        button->SetInteractable(used);
    }
}

void AnswerManager::SetInteractable(const Answer&, float) {
    // The colours go in before the lock because they show only at the next state change, which
    // locking the button brings about.
    for (auto& button : answerButtons)
        if (button && button->GetAnswer().isCorrect) button->SwitchColors(button->correctColors);
    for (auto& button : answerButtons)
        if (button) button->SetInteractable(false);
}

void AnswerButtonPlaySound::OnCreate() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (!answerButton) answerButton = GetComponent<AnswerButton>();
    if (!buttonEventController) buttonEventController = GetComponent<UI::ButtonEventController>();
    if (buttonEventController) buttonEventController->onClick.Add(this, &AnswerButtonPlaySound::PlaySound);
}

void AnswerButtonPlaySound::OnDestroy() {
    if (buttonEventController) buttonEventController->onClick.Remove(this, &AnswerButtonPlaySound::PlaySound);
}

void AnswerButtonPlaySound::PlaySound() {
    if (!audioSource || !answerButton) return;
    auto clip = answerButton->GetAnswer().isCorrect ? correctSFX : incorrectSFX;
    if (clip) audioSource->PlayOneShot(clip);
}

void NextQuestion::OnCreate() {
    if (!quizManager) quizManager = engine::SceneObject::FindObjectOfType<QuizManager>();
    if (!eventController) eventController = GetComponentInChildren<UI::ButtonEventController>(true);
    if (eventController) eventController->onClick.Add(this, &NextQuestion::ShowNextQuestion);
    if (quizManager) quizManager->onAnsweredQuestion.Add(this, &NextQuestion::Enable);
    // The button starts hidden and locked; Enable brings it out after an answer.
    Show(false);
}

void NextQuestion::OnDestroy() {
    tween::Tweens::Shared().Kill(this);
    if (eventController) eventController->onClick.Remove(this, &NextQuestion::ShowNextQuestion);
    if (quizManager) quizManager->onAnsweredQuestion.Remove(this, &NextQuestion::Enable);
}

void NextQuestion::Enable(const Answer&, float wait) {
    engine::Ref<NextQuestion> self(this);
    // The call carries this component as its id, so OnDestroy can cancel it before it fires on a
    // destroyed object.
    tween::Tweens::Shared()
        .DelayedCall(wait + QuizManager::kBonusDelay, [self] { self->Show(true); })
        .SetId(this)
        .SetTarget(UI::TweenTargetOf(this));
}

void NextQuestion::Show(bool shown) {
    if (!eventController) return;
    eventController->sceneObject()->SetActive(shown);
    eventController->SetInteractable(shown);
}

void NextQuestion::ShowNextQuestion() {
    // Loading the next question runs outside code that may destroy this component, so self is
    // tested before hiding the button.
    engine::Ref<NextQuestion> self(this);
    if (quizManager) {
        // The question has to advance first, so that GetAnswers works on the new one.
        quizManager->GetNextQuestion();
        if (quizManager) quizManager->GetAnswers();
    }
    if (self) Show(false);
}

}  // namespace Vantorel::Quiz

/*
 * Runs a quiz by raising events that screens and scoring listen to. StartQuiz plays the start
 * animations and launches a routine that holds back the first question until setupCount is zero.
 * After that, GetNextQuestion, GetAnswers and AnswerQuestion are separate steps, and an answer
 * does not lead to the next question by itself. Delayed calls carry the component as their id, so
 * destroying it cancels them. The live questions have to be drawn before the first one is asked,
 * which GetQuestions and Test_QuizLauncher do in OnCreate.
 */
#include "VantorelQuiz/QuizManager.h"

#include "VantorelUI/TweenTargets.h"
#include "VantorelUtils/ListExtensions.h"
#include "platform/engine/ui/Text.h"

namespace Vantorel::Quiz {

void AnswerAnimation::Play(bool isCorrect) {
    engine::Ref<engine::InterfaceRect> banner = isCorrect ? correct : incorrect;
    if (!banner) return;
    // A banner shown earlier was left at offPosition, so it goes back to the start before sliding
    // in again.
    banner->SetAnchoredPosition(startPosition);
    tween::Tweens::Shared()
        .NewSequence()
        .Append(UI::MoveAnchored(banner, displayedPosition, tweenDuration, this).SetEase(easeOn))
        .AppendInterval(displayDuration)
        .Append(UI::MoveAnchored(banner, offPosition, tweenDuration, this).SetEase(easeOff))
        .SetId(this)
        .SetTarget(UI::TweenTargetOf(this))
        .Play();
}

void AnswerAnimation::OnDestroy() { tween::Tweens::Shared().Kill(this); }

void QuizManager::OnCreate() {
    quizStartAnimations = GetComponentsInChildren<IQuizStartAnimation>();
    setupCount = static_cast<int>(quizStartAnimations.size());
    if (answerAnimation) answerAnimationLength = answerAnimation->Length();
}

void QuizManager::OnDestroy() { tween::Tweens::Shared().Kill(this); }

void QuizManager::PopulateLiveQuestions(int qCount) {
    if (QuizData) QuizData->PopulateLiveQuestions(qCount);
    // This keeps the number asked for, not the number drawn: a bank of 6 asked for 10 gives 6 live
    // questions, and 10 is stored here.
    QuestionCount = qCount;
}

void QuizManager::StartQuiz() {
    // A start animation may report its end inside its own start call.
    const std::vector<IQuizStartAnimation*> animations = quizStartAnimations;
    for (IQuizStartAnimation* animation : animations) animation->PlayStartAnimation();
    onStartQuiz.Invoke();
    StartRoutine(WaitForSetup());
}

engine::Routine QuizManager::WaitForSetup() {
    while (setupCount > 0) co_await engine::EndOfFrame{};
    GetNextQuestion();
    GetAnswers();
}

void QuizManager::RemoveInterface(IQuizStartAnimation* startAnimation) {
    std::erase(quizStartAnimations, startAnimation);
    // The count is taken from the list instead of being decremented, so a second report from the
    // same animation changes nothing.
    setupCount = static_cast<int>(quizStartAnimations.size());
}

void QuizManager::GetNextQuestion() {
    // A missing quiz gives null just as an exhausted one does, and both end the run below.
    currentQuestion_ = QuizData ? QuizData->GetNextQuestion() : nullptr;
    if (!currentQuestion_) {
        engine::Log::Info("no more questions");
        onQuizComplete.Invoke();
        engine::Ref<QuizManager> self(this);
        tween::Tweens::Shared()
            .DelayedCall(kQuestionFadeDelay, [self] { self->FadeQuestionGroup(); })
            .SetId(this)
            .SetTarget(UI::TweenTargetOf(this));
        return;
    }
    onPopulateQuestion.Invoke(currentQuestion_->Question());
    onNextQuestion.Invoke();
}

void QuizManager::GetAnswers() {
    if (!currentQuestion_) {
        engine::Log::Info("no more answers");
        return;
    }
    if (currentQuestion_->RandomiseAnswers()) Utils::ListExtensions::Shuffle(currentQuestion_->Answers());
    onPopulateAnswers.Invoke(currentQuestion_->Answers());
}

void QuizManager::AnswerQuestion(const Answer& submittedAnswer) {
    const Answer answer = submittedAnswer;  // the caller's copy may change under the handlers
    onAnsweredQuestion.Invoke(answer, answerAnimationLength);
    if (answerAnimation) answerAnimation->Play(answer.isCorrect);
    engine::Ref<QuizManager> self(this);
    // The question is held here because the current one may have moved on when the delay ends.
    // With an answerAnimationLength of 4 s, the bonus event comes 4 + 1.5 = 5.5 s after the
    // answer.
    std::shared_ptr<QuestionData> question = currentQuestion_;
    tween::Tweens::Shared()
        .DelayedCall(answerAnimationLength + kBonusDelay,
                     [self, question] {
                         const BonusInfoData* bonus = question ? question->BonusInfo() : nullptr;
                         self->onDisplayBonusInfo.Invoke(bonus);
                         // The bonus panel takes the question panel's place.
                         if (bonus) self->FadeQuestionGroup();
                     })
        .SetId(this)
        .SetTarget(UI::TweenTargetOf(this));
}

void QuizManager::FadeQuestionGroup() {
    if (questionGroup) questionGroup->Fade();
}

void GetQuestions::OnCreate() {
    if (!quizAssigner) quizAssigner = engine::SceneObject::FindObjectOfType<QuizAssigner>();
    if (!quizManager) return;
    std::shared_ptr<Vantorel::Quiz::QuizData> quiz = quizAssigner ? quizAssigner->QuizData : nullptr;
    if (!quiz) quiz = QuizCatalog::Current().Default();
    // The quiz has to be set before the draw, since PopulateLiveQuestions skips drawing when
    // QuizData is null.
    quizManager->QuizData = quiz;
    quizManager->PopulateLiveQuestions(QuizAssigner::QuestionCount);
    if (quizNameLabel && quiz) quizNameLabel->text = quiz->QuizName();
}

void Test_QuizLauncher::OnCreate() {
    if (!quizManager) return;
    quizManager->QuizData = quizData;
    quizManager->PopulateLiveQuestions(questionCount);
}

}  // namespace Vantorel::Quiz

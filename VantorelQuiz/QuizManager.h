#pragma once
// One quiz run: draws the questions, waits for the start animations, asks the questions one by
// one and raises the run's events, in this order per question: populate question, next
// question, populate answers, answered, display bonus info; complete when none is left. Every
// delay is a delayed call on unscaled time.
#include "VantorelQuiz/AnswerAnimation.h"
#include "VantorelQuiz/QuizData.h"
#include "VantorelUI/InterfaceFades.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine.h"

#include <memory>
#include <vector>

namespace Vantorel::Quiz {

// A start animation reports its end with QuizManager::RemoveInterface(itself).
class IQuizStartAnimation {
public:
    virtual ~IQuizStartAnimation() = default;
    virtual void PlayStartAnimation() = 0;
};

class QuizManager : public engine::Component {
public:
    static constexpr float kBonusDelay = 1.5f;         // after the banner, before bonus and next button
    static constexpr float kQuestionFadeDelay = 0.75f;  // after the end, before the panel fades

    engine::Event<> onStartQuiz;
    engine::Event<const std::string&> onPopulateQuestion;
    engine::Event<const std::vector<Answer>&> onPopulateAnswers;
    engine::Event<const Answer&, float> onAnsweredQuestion;
    engine::Event<> onNextQuestion;
    engine::Event<const BonusInfoData*> onDisplayBonusInfo;  // none included
    engine::Event<> onQuizComplete;

    engine::Ref<AnswerAnimation> answerAnimation;
    engine::Ref<UI::FadeOffBeforeDisable> questionGroup;
    std::vector<IQuizStartAnimation*> quizStartAnimations;
    int setupCount = 0;
    float answerAnimationLength = 4.f;

    std::shared_ptr<Vantorel::Quiz::QuizData> QuizData;
    int QuestionCount = 0;
    const std::shared_ptr<QuestionData>& CurrentQuestion() const { return currentQuestion_; }

    void PopulateLiveQuestions(int qCount);
    void StartQuiz();
    void GetNextQuestion();
    void GetAnswers();
    void AnswerQuestion(const Answer& submittedAnswer);
    void RemoveInterface(IQuizStartAnimation* startAnimation);

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForSetup();
    void FadeQuestionGroup();

    std::shared_ptr<QuestionData> currentQuestion_;
};

// Menu side: the quiz chosen for the next run.
class QuizAssigner : public engine::Component {
public:
    std::shared_ptr<Vantorel::Quiz::QuizData> QuizData;  // set by the menu's quiz buttons
    std::string QuizName;
    static constexpr int QuestionCount = 10;
};

// Hands the chosen quiz to the run; the catalog's first quiz when none was chosen.
class GetQuestions : public engine::Component {
public:
    engine::Ref<QuizManager> quizManager;
    engine::Ref<engine::Text> quizNameLabel;
    engine::Ref<QuizAssigner> quizAssigner;

    void OnCreate() override;
};

// Runs the quiz scene on its own with a quiz of its own.
class Test_QuizLauncher : public engine::Component {
public:
    engine::Ref<QuizManager> quizManager;
    std::shared_ptr<QuizData> quizData;
    int questionCount = 10;

    void OnCreate() override;
};

}  // namespace Vantorel::Quiz

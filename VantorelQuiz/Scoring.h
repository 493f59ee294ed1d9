#pragma once
// Scoring: a right answer is worth a fixed amount plus the time bonus read off a draining bar
// of segments; the score displays show the points and the totals.
#include "VantorelQuiz/QuestionCounter.h"
#include "VantorelQuiz/QuizManager.h"
#include "VantorelQuiz/RectAnimator.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/Text.h"

#include <string>

namespace Vantorel::Quiz {

// A score as the displays write it: rounded to one decimal place, midpoint to even.
std::string FormatScore(float score);
// A number in the plain shortest form, unrounded ("+" labels).
std::string FormatPoints(float points);

class ScoreDecay : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kGrowSeconds = 0.25f;
    static constexpr float kSegmentFillSeconds = 0.251f;

    float decayTime = 60.f;
    float segmentValue = 10.f;
    std::vector<engine::Ref<engine::Image>> scoreSegments;
    float startDelay = 0.f;
    engine::Ref<QuizManager> quizManager;
    float segmentTime = 0.f;
    engine::Ref<engine::InterfaceGroup> canvasGroup;  // its own when not set

    float CalculateScore() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void PrepareVisual();
    void StopScoreDecay(const Answer& answer, float wait);
    void Reset(float delayStart);
    void StartScoreDecay();
    void FadeCanvasGroup(float weight);
    tween::Tween Fill(std::size_t segment, float to, float duration);
};

class ScoreManager : public engine::Component {
public:
    engine::Event<float, float> onScoreUpdated;  // the total before, the points just added
    float minCorrectScore = 50.f;
    engine::Ref<ScoreDecay> scoreDecay;  // found by type when not set
    engine::Ref<QuizManager> quizManager;
    float previousScore = 0.f;

    float CurrentScore() const { return currentScore_; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void CheckForCorrectScore(const Answer& answer, float wait);
    engine::Routine RaiseAtEndOfFrame(float before, float points);

    float currentScore_ = 0.f;
};

// "+" and the points of the last right answer.
class PopulateQuestionScoreLabel : public engine::Component {
public:
    engine::Ref<engine::Text> questionScoreLabel;
    engine::Ref<ScoreManager> scoreManager;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetLabel(float before, float points);
};

// Pops the points panel up as the banner leaves.
class AnimateScoreLabel : public engine::Component {
public:
    engine::Ref<RectAnimator> rectAnimator;
    engine::Ref<QuizManager> quizManager;
    engine::Ref<ScoreManager> scoreManager;
    float waitBeforeAnimate = 0.f;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void StoreWait(const Answer& answer, float wait);
    void Animate(float before, float points);
};

class RunningScore : public engine::Component {
public:
    static constexpr float kDelay = 2.5f;

    engine::Ref<engine::Text> scoreLabel;
    engine::Ref<ScoreManager> scoreManager;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void UpdateLabel(float before, float points);
};

class FinalScore : public engine::Component {
public:
    engine::Ref<QuestionCounter> counter;
    engine::Ref<ScoreManager> scoreManager;
    engine::Ref<engine::Text> questionCount;
    engine::Ref<engine::Text> finalScore;
    engine::Ref<QuizManager> quizManager;
    std::string totalQuestions;
    std::string correctAnswers;
    std::string score;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void GetValues();
    void SetValues();
};

}  // namespace Vantorel::Quiz

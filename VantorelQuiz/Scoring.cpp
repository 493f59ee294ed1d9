/*
 * Scores right answers by speed and shows the result. A new question refills the segments of the
 * decay bar, which then drain one after another; an answer stops the drain and leaves the fills
 * where they stand. ScoreManager turns those fills into points on the same answered event, and the
 * order of the two handlers does not matter, because stopping changes no fill. The new total is
 * stored at once but announced at the end of the frame, which starts the score labels on their own
 * delays. On completion, the totals are turned into text for the end screen.
 */
#include "VantorelQuiz/Scoring.h"

#include "VantorelUI/TweenTargets.h"

#include <fmt/format.h>

#include <cfenv>
#include <cmath>

namespace Vantorel::Quiz {

using UI::TweenTargetOf;

// Rounds to one decimal with ties going to the even digit: 12.25 becomes 122.5, then 122, and so
// 12.2, while 12.75 becomes 127.5, then 128, and so 12.8. Infinity and NaN skip the rounding.
std::string FormatScore(float score) {
    if (!std::isfinite(score)) return FormatPoints(score);
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);  // ties to even
    const double rounded = std::nearbyint(static_cast<double>(score) * 10.0) / 10.0;
    // The rounding mode is shared by the thread's other floating-point work, so the earlier one is
    // put back.
    std::fesetround(mode);
    // A small negative score rounds to negative zero, which would print with a minus sign: -0.04
    // becomes -0.4 and then -0. The comparison holds for both zeros and swaps in the plain one.
    return fmt::format("{}", rounded == 0.0 ? 0.0 : rounded);
}

std::string FormatPoints(float points) { return fmt::format("{}", points); }

void ScoreDecay::OnCreate() {
    if (!quizManager) quizManager = engine::SceneObject::FindObjectOfType<QuizManager>();
    if (!canvasGroup) canvasGroup = GetComponent<engine::InterfaceGroup>();
    // The drain time is split evenly: a decayTime of 10 s over 5 segments gives 2 s each. Null
    // entries count as well, and an empty list gives 0 instead of a division by zero.
    segmentTime = scoreSegments.empty() ? 0.f : decayTime / static_cast<float>(scoreSegments.size());
    if (!quizManager) return;
    quizManager->onNextQuestion.Register(true, this, &ScoreDecay::PrepareVisual);
    quizManager->onAnsweredQuestion.Register(true, this, &ScoreDecay::StopScoreDecay);
}

void ScoreDecay::OnEnable() {
    engine::Vector3 s = transform().localScale();
    // The bar starts with no width, and the fill-up in Reset stretches it to full size.
    transform().SetLocalScale({0, s.y, s.z});
}

void ScoreDecay::OnDestroy() {
    tween::Tweens::Shared().Kill(this);
    if (!quizManager) return;
    quizManager->onNextQuestion.Remove(this, &ScoreDecay::PrepareVisual);
    quizManager->onAnsweredQuestion.Remove(this, &ScoreDecay::StopScoreDecay);
}

// Part-filled segments count in proportion: fills of 0, 0.5 and 1 with a segmentValue of 10 give
// 15.
float ScoreDecay::CalculateScore() const {
    float total = 0.f;
    for (const auto& segment : scoreSegments)
        if (segment) total += segment->fillAmount() * segmentValue;
    return total;
}

void ScoreDecay::PrepareVisual() { Reset(0.1f); }

// The tween gets no id here; the callers insert it into a sequence that carries this component's
// id, and killing that sequence stops the fill.
tween::Tween ScoreDecay::Fill(std::size_t segment, float to, float duration) {
    engine::Ref<engine::Image> image = scoreSegments[segment];
    return tween::Tweens::Shared()
        .To<float>([image] { return image->fillAmount(); }, [image](const float& f) { image->SetFillAmount(f); }, to,
                   duration)
        .SetTarget(TweenTargetOf(image.get()));
}

void ScoreDecay::Reset(float delayStart) {
    tween::Tweens& tweens = tween::Tweens::Shared();
    // Ends what is left from the question before, such as a drain or a fade-out. It has to come
    // before FadeCanvasGroup, because the new fade runs under the same id and would be killed as
    // well.
    tweens.Kill(this);
    for (auto& segment : scoreSegments)
        if (segment) segment->SetFillAmount(0);
    FadeCanvasGroup(1);
    tween::Sequence fillUp = tweens.NewSequence();
    fillUp.Insert(0, UI::ScaleX(transform(), 1.f, kGrowSeconds).SetEase(tween::Ease::OutBounce));
    const std::size_t n = scoreSegments.size();
    for (std::size_t k = 0; k < n; ++k) {
        // With four segments, k = 0 to 3 fills indices 3, 2, 1, 0, the reverse of the drain order.
        // A null segment is skipped but keeps its time slot.
        const std::size_t index = n - 1 - k;  // the last segment first
        if (!scoreSegments[index]) continue;
        fillUp.Insert(static_cast<float>(k) * kGrowSeconds,
                      Fill(index, 1.f, kSegmentFillSeconds).SetEase(tween::Ease::OutBounce));
    }
    engine::Ref<ScoreDecay> self(this);
    fillUp.SetId(this).SetTarget(TweenTargetOf(this)).OnComplete([self] { self->StartScoreDecay(); });
    // The sequence is held until the delayed call plays it. Both carry this component's id, so an
    // answer given during the delay cancels them together.
    fillUp.Pause();
    tweens.DelayedCall(delayStart, [fillUp]() mutable { fillUp.Play(); }).SetId(this).SetTarget(TweenTargetOf(this));
}

void ScoreDecay::StartScoreDecay() {
    tween::Sequence drain = tween::Tweens::Shared().NewSequence();
    for (std::size_t i = 0; i < scoreSegments.size(); ++i) {
        if (!scoreSegments[i]) continue;
        // Segment i starts when the one before it has run out: with a segmentTime of 2 s, segment
        // 2 drains from 4 to 6 s. Linear easing makes the score fall at a steady rate. The whole
        // drain begins after startDelay.
        drain.Insert(static_cast<float>(i) * segmentTime, Fill(i, 0.f, segmentTime).SetEase(tween::Ease::Linear));
    }
    drain.SetId(this).SetTarget(TweenTargetOf(this)).SetDelay(startDelay).Play();
}

void ScoreDecay::StopScoreDecay(const Answer&, float) {
    // Killing the tweens freezes the fills at the moment of the answer, and CalculateScore depends
    // on that.
    tween::Tweens::Shared().Kill(this);
    FadeCanvasGroup(0);
}

void ScoreDecay::FadeCanvasGroup(float weight) {
    if (canvasGroup) UI::FadeGroup(canvasGroup, weight, kFadeSeconds, this);
}

void ScoreManager::OnCreate() {
    if (!quizManager) quizManager = engine::SceneObject::FindObjectOfType<QuizManager>();
    if (!scoreDecay) scoreDecay = engine::SceneObject::FindObjectOfType<ScoreDecay>(true);
    if (quizManager) quizManager->onAnsweredQuestion.Register(true, this, &ScoreManager::CheckForCorrectScore);
}

void ScoreManager::OnDestroy() {
    if (quizManager) quizManager->onAnsweredQuestion.Remove(this, &ScoreManager::CheckForCorrectScore);
}

void ScoreManager::CheckForCorrectScore(const Answer& answer, float) {
    // A wrong answer raises no score event, so the labels listening for it don't move.
    if (!answer.isCorrect) return;
    previousScore = currentScore_;
    // With no decay bar in the scene, a right answer earns just minCorrectScore.
    const float points = minCorrectScore + (scoreDecay ? scoreDecay->CalculateScore() : 0.f);
    currentScore_ += points;
    // Waiting for the end of the frame lets the other handlers of the answered event finish first.
    // AnimateScoreLabel relies on this, since StoreWait has to set the delay before Animate uses
    // it.
    StartRoutine(RaiseAtEndOfFrame(previousScore, points));
    engine::Log::Info("current score: {}", currentScore_);
}

engine::Routine ScoreManager::RaiseAtEndOfFrame(float before, float points) {
    co_await engine::EndOfFrame{};
    onScoreUpdated.Invoke(before, points);
}

void PopulateQuestionScoreLabel::OnCreate() {
    if (!scoreManager) scoreManager = engine::SceneObject::FindObjectOfType<ScoreManager>();
    if (scoreManager) scoreManager->onScoreUpdated.Register(true, this, &PopulateQuestionScoreLabel::SetLabel);
}

void PopulateQuestionScoreLabel::OnDestroy() {
    if (scoreManager) scoreManager->onScoreUpdated.Remove(this, &PopulateQuestionScoreLabel::SetLabel);
}

void PopulateQuestionScoreLabel::SetLabel(float, float points) {
    if (questionScoreLabel) questionScoreLabel->text = "+" + FormatPoints(points);
}

void AnimateScoreLabel::OnCreate() {
    if (!quizManager) quizManager = engine::SceneObject::FindObjectOfType<QuizManager>();
    if (!scoreManager) scoreManager = engine::SceneObject::FindObjectOfType<ScoreManager>();
    if (quizManager) quizManager->onAnsweredQuestion.Register(true, this, &AnimateScoreLabel::StoreWait);
    if (scoreManager) scoreManager->onScoreUpdated.Register(true, this, &AnimateScoreLabel::Animate);
}

void AnimateScoreLabel::OnDestroy() {
    tween::Tweens::Shared().Kill(this);
    if (quizManager) quizManager->onAnsweredQuestion.Remove(this, &AnimateScoreLabel::StoreWait);
    if (scoreManager) scoreManager->onScoreUpdated.Remove(this, &AnimateScoreLabel::Animate);
}

// The label starts a quarter of a second before the answer wait is over: a wait of 4 s gives 3.75.
void AnimateScoreLabel::StoreWait(const Answer&, float wait) { waitBeforeAnimate = wait - 0.25f; }

void AnimateScoreLabel::Animate(float, float) {
    engine::Ref<RectAnimator> animator = rectAnimator;
    tween::Tweens::Shared()
        .DelayedCall(waitBeforeAnimate,
                     [animator] {
                         if (animator) animator->Animate(true);
                     })
        .SetId(this)
        .SetTarget(TweenTargetOf(this));
}

void RunningScore::OnCreate() {
    if (!scoreManager) scoreManager = engine::SceneObject::FindObjectOfType<ScoreManager>();
    if (scoreManager) scoreManager->onScoreUpdated.Register(true, this, &RunningScore::UpdateLabel);
}

void RunningScore::OnDestroy() {
    tween::Tweens::Shared().Kill(this);
    if (scoreManager) scoreManager->onScoreUpdated.Remove(this, &RunningScore::UpdateLabel);
}

void RunningScore::UpdateLabel(float, float) {
    engine::Ref<RunningScore> self(this);
    tween::Tweens::Shared()
        .DelayedCall(kDelay,
                     [self] {
                         // The total is read when the delay ends, not when the event came, so the
                         // label shows the score as it stands then.
                         if (self->scoreLabel && self->scoreManager)
                             self->scoreLabel->text = FormatScore(self->scoreManager->CurrentScore());
                     })
        .SetId(this)
        .SetTarget(TweenTargetOf(this));
}

void FinalScore::OnCreate() {
    if (!quizManager) quizManager = engine::SceneObject::FindObjectOfType<QuizManager>();
    if (!quizManager) return;
    quizManager->onQuizComplete.Register(true, this, &FinalScore::GetValues);
    // SetValues shows the strings that GetValues stores, so it is registered second.
    quizManager->onQuizComplete.Register(true, this, &FinalScore::SetValues);
}

void FinalScore::OnDestroy() {
    if (!quizManager) return;
    quizManager->onQuizComplete.Remove(this, &FinalScore::GetValues);
    quizManager->onQuizComplete.Remove(this, &FinalScore::SetValues);
}

// A missing counter or score manager counts as zero, so the end screen still gets complete text.
void FinalScore::GetValues() {
    totalQuestions = std::to_string(counter ? counter->TotalCount : 0);
    correctAnswers = std::to_string(counter ? counter->CorrectCount : 0);
    score = FormatScore(scoreManager ? scoreManager->CurrentScore() : 0.f);
}

void FinalScore::SetValues() {
    // Right answers come first: 7 of 10 reads "7/10".
    if (questionCount) questionCount->text = correctAnswers + "/" + totalQuestions;
    if (finalScore) finalScore->text = score;
}

}  // namespace Vantorel::Quiz

/*
 * Shows progress through a run as a row of markers fed by the quiz manager's events.
 * PlayStartAnimation creates the segments and scales them in, then takes the counter off the
 * manager when the intro completes. An answer first raises the right or wrong count and then
 * colours a marker, so the sum of the two counts serves as the position in the row. The pointer
 * component reads the same sum through GetCurrentSegment to find where to move.
 */
#include "VantorelQuiz/QuestionCounter.h"

#include "VantorelUI/TweenTargets.h"

namespace Vantorel::Quiz {

using UI::TweenTargetOf;

void MarkerAnimationData::Animate(engine::Transform& transform) {
    tween::Tweens& tweens = tween::Tweens::Shared();
    tweens.Kill(this);
    engine::Transform* t = &transform;
    // The offset is negated so that the marker dips first: with the default 0.2, a scale of 1
    // heads towards 0.8.
    tweens.Punch<engine::Vector3>([t] { return t->localScale(); }, [t](const engine::Vector3& s) { t->SetLocalScale(s); },
                                  -scaleTo, tweenDuration, vibration, elasticity)
        .SetId(this)
        .SetTarget(TweenTargetOf(transform));
}

void MarkerColor::OnCreate() {
    if (!graphic) graphic = GetComponent<engine::Graphic>();
    SetToDefaultColor();
}

void MarkerColor::OnEnable() {
    // The cached answer outlives disabling, and SetToDefaultColor does not clear it, so an
    // answered marker regains its colour when enabled again.
    if (cachedAnswer) SetAnsweredColor(*cachedAnswer);
    else SetToDefaultColor();
}

void MarkerColor::SetColor(const engine::Color& color) {
    if (graphic) graphic->color = color;
}

void MarkerColor::SetToDefaultColor() {
    if (colorData) SetColor(colorData->Default());
}

void MarkerColor::SetAnsweredColor(const Answer& answer) {
    cachedAnswer = answer;
    if (colorData) SetColor(answer.isCorrect ? colorData->Correct() : colorData->Incorrect());
}

void MarkerColor::Animate() {
    if (animationData) animationData->Animate(transform());
}

void QuestionCounter::OnCreate() {
    // Zero width hides the row until the intro scales x to 1.
    transform().SetLocalScale({0, 1, 1});
    if (!segmentParent) segmentParent = sceneObject();
    if (!quizManager) quizManager = engine::SceneObject::FindObjectOfType<QuizManager>();
    Subscribe(true);
}

void QuestionCounter::OnEnable() { Subscribe(true); }

void QuestionCounter::OnDisable() { Subscribe(false); }

void QuestionCounter::OnDestroy() { tween::Tweens::Shared().Kill(this); }

void QuestionCounter::Subscribe(bool add) {
    if (!quizManager) return;
    // IncreaseCount is registered ahead of UpdateColor, which subtracts one from the sum on the
    // footing that this answer is already counted.
    quizManager->onAnsweredQuestion.Register(add, this, &QuestionCounter::IncreaseCount);
    quizManager->onAnsweredQuestion.Register(add, this, &QuestionCounter::UpdateColor);
}

void QuestionCounter::PlayStartAnimation() {
    TotalCount = quizManager ? quizManager->QuestionCount : 0;
    for (int i = 0; i < TotalCount && segmentTemplate && segmentParent; ++i) {
        engine::SceneObject* segment = engine::Resources::Instantiate(segmentTemplate, &segmentParent->transform());
        if (!segment) continue;
        engine::InterfaceRect* rect = engine::InterfaceRect::Of(segment);
        // Centres the row on zero: four segments 40 apart stand at -60, -20, 20 and 60.
        rect->SetAnchoredPosition({(static_cast<float>(i) - (TotalCount - 1) * 0.5f) * segmentSpacing, 0});
        rectTransforms.emplace_back(rect);
        // Added even when the segment has no MarkerColor, so that one index serves both lists;
        // UpdateColor skips empty entries.
        markerSegments.emplace_back(segment->GetComponent<MarkerColor>());
    }
    tween::Tweens& tweens = tween::Tweens::Shared();
    tween::Sequence intro = tweens.NewSequence();
    intro.Insert(0, UI::ScaleX(transform(), 1.f, 0.5f).SetEase(tween::Ease::OutBack));
    for (std::size_t i = 0; i < rectTransforms.size(); ++i) {
        if (!rectTransforms[i] || rectTransforms[i]->transform().childCount() == 0) continue;
        engine::Transform* child = rectTransforms[i]->transform().GetChild(0);
        // Starts are 0.1 s apart and each tween lasts 0.15 s, so neighbours overlap. With five
        // segments the last runs from 0.4 to 0.55, ending just after the row's own 0.5 s stretch.
        intro.Insert(static_cast<float>(i) * 0.1f,
                     tweens.To<engine::Vector3>([child] { return child->localScale(); },
                                                [child](const engine::Vector3& s) { child->SetLocalScale(s); },
                                                engine::Vector3(1), 0.15f)
                         .SetEase(segmentAnimateInEase)
                         .SetTarget(TweenTargetOf(*child)));
    }
    engine::Ref<QuestionCounter> self(this);
    intro.SetId(this).SetTarget(TweenTargetOf(this)).SetDelay(startDelay).OnComplete([self] {
        self->RemoveFromQuizManager();
    });
    intro.Play();
}

void QuestionCounter::RemoveFromQuizManager() {
    if (quizManager) quizManager->RemoveInterface(this);
}

void QuestionCounter::IncreaseCount(const Answer& answer, float) {
    if (answer.isCorrect) ++CorrectCount;
    else ++IncorrectCount;
}

void QuestionCounter::UpdateColor(const Answer& answer, float) {
    // After two right answers and one wrong the sum is 3: index 2 is coloured here, while
    // GetCurrentSegment returns index 3, the question still to be answered.
    const int index = CorrectCount + IncorrectCount - 1;
    if (index < 0 || index >= static_cast<int>(markerSegments.size())) return;
    MarkerColor* marker = markerSegments[static_cast<std::size_t>(index)].get();
    if (!marker) return;
    marker->SetAnsweredColor(answer);
    marker->Animate();
}

engine::InterfaceRect* QuestionCounter::GetCurrentSegment() const {
    const int index = CorrectCount + IncorrectCount;
    if (index < 0 || index >= static_cast<int>(rectTransforms.size())) return nullptr;
    return rectTransforms[static_cast<std::size_t>(index)].get();
}

void QuestionMarkerPosition::OnCreate() {
    if (!quizManager) quizManager = engine::SceneObject::FindObjectOfType<QuizManager>();
    if (!questionCounter) questionCounter = GetComponent<QuestionCounter>();
}

void QuestionMarkerPosition::OnEnable() {
    if (quizManager) quizManager->onNextQuestion.Register(true, this, &QuestionMarkerPosition::MovePosition);
}

void QuestionMarkerPosition::OnDestroy() {
    tween::Tweens::Shared().Kill(this);
    if (quizManager) quizManager->onNextQuestion.Remove(this, &QuestionMarkerPosition::MovePosition);
}

void QuestionMarkerPosition::MovePosition() {
    // Stopped before the position is read, so the next move starts from where the marker stands.
    // Past the last question there is no segment and the marker stays there.
    tween::Tweens::Shared().Kill(this);
    engine::InterfaceRect* segment = questionCounter ? questionCounter->GetCurrentSegment() : nullptr;
    if (!marker || !segment) return;
    engine::Vector2 to = marker->anchoredPosition();
    const engine::Vector2 target = segment->anchoredPosition();
    // Only one axis changes; the other keeps the marker's own offset from the row.
    if (moveOnX) to.x = target.x;
    else to.y = target.y;
    UI::MoveAnchored(marker, to, tweenDuration, this).SetEase(movementEasing);
}

}  // namespace Vantorel::Quiz

#pragma once
// The progress counter: one marker segment per question, built when the run starts (its intro
// is the run's start animation), coloured right or wrong as each question is answered, with a
// pointer that moves to the question on screen.
#include "VantorelQuiz/QuizManager.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InterfaceRect.h"

namespace Vantorel::Quiz {

struct MarkerColorData {
    engine::Color defaultColor{0, 0, 1, 1};
    engine::Color correctColor{0, 1, 0, 1};
    engine::Color incorrectColor{1, 0, 0, 1};

    const engine::Color& Default() const { return defaultColor; }
    const engine::Color& Correct() const { return correctColor; }
    const engine::Color& Incorrect() const { return incorrectColor; }
};

// Shared by the markers: a new pulse cuts the running one short.
struct MarkerAnimationData {
    engine::Vector3 scaleTo{0.2f, 0.2f, 0.2f};
    int vibration = 1;
    float elasticity = 0.5f;
    float tweenDuration = 0.15f;

    void Animate(engine::Transform& transform);
};

class MarkerColor : public engine::Component {
public:
    engine::Ref<engine::Graphic> graphic;  // its own when not set
    std::shared_ptr<MarkerColorData> colorData = std::make_shared<MarkerColorData>();
    std::shared_ptr<MarkerAnimationData> animationData = std::make_shared<MarkerAnimationData>();
    std::optional<Answer> cachedAnswer;

    void SetToDefaultColor();
    void SetAnsweredColor(const Answer& answer);
    void Animate();

    void OnCreate() override;
    void OnEnable() override;

private:
    void SetColor(const engine::Color& color);
};

class QuestionCounter : public engine::Component, public IQuizStartAnimation {
public:
    // Builds one segment: a rectangle with a MarkerColor and one child that is scaled in.
    engine::TemplateBuilder segmentTemplate;
    engine::Ref<engine::SceneObject> segmentParent;  // its own object when not set
    // The segments stand in a row this far apart, centred (the counter lays them out itself).
    float segmentSpacing = 40.f;
    tween::Ease segmentAnimateInEase = tween::Ease::InOutBounce;
    float startDelay = 0.f;
    engine::Ref<QuizManager> quizManager;
    std::vector<engine::Ref<engine::InterfaceRect>> rectTransforms;
    std::vector<engine::Ref<MarkerColor>> markerSegments;

    int TotalCount = 0;
    int CorrectCount = 0;
    int IncorrectCount = 0;

    void PlayStartAnimation() override;
    virtual void RemoveFromQuizManager();
    // The segment of the question on screen; empty past the last.
    engine::InterfaceRect* GetCurrentSegment() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe(bool add);
    void IncreaseCount(const Answer& answer, float wait);
    void UpdateColor(const Answer& answer, float wait);
};

class QuestionMarkerPosition : public engine::Component {
public:
    engine::Ref<engine::InterfaceRect> marker;
    float tweenDuration = 2.f;
    tween::Ease movementEasing = tween::Ease::OutElastic;
    bool moveOnX = true;
    engine::Ref<QuizManager> quizManager;
    engine::Ref<QuestionCounter> questionCounter;

    void MovePosition();

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Vantorel::Quiz

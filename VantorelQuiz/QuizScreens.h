#pragma once
// The quiz's screens beside the question-and-answer loop: the question label, the bonus panel
// (text, image or video layout), the end-screen switch and a panel that follows the view.
#include "VantorelQuiz/QuizManager.h"
#include "VantorelQuiz/RectAnimator.h"
#include "VantorelUI/SelectableEventController.h"
#include "VantorelUI/UIRotator.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "platform/video.h"

namespace Vantorel::Quiz {

class PopulateQuestionLabel : public engine::Component {
public:
    float tweenDuration = 0.5f;
    engine::Ref<QuizManager> quizManager;
    engine::Ref<engine::Text> label;                  // on this object when not set
    engine::Ref<engine::InterfaceGroup> canvasGroup;  // on this object when not set

    void OnCreate() override;
    void OnDestroy() override;

private:
    void Populate(const std::string& text);
};

class BonusInfoManager : public engine::Component {
public:
    engine::Event<const BonusInfoData&> onSetBonusInfo;
    engine::Ref<engine::SceneObject> videoParent;
    engine::Ref<engine::SceneObject> imageParent;
    engine::Ref<engine::SceneObject> noVisualParent;
    engine::Ref<RectAnimatorPlayer> labelAnimatorPlayer;
    engine::Ref<UI::SelectableEventController> closePanelEventController;
    engine::Ref<engine::SceneObject> questionGroup;
    engine::Ref<QuizManager> quizManager;  // on this object when not set
    std::optional<BonusInfoData> currentBonusInfo;

    std::string VideoURL() const { return currentBonusInfo ? currentBonusInfo->Video() : std::string(); }
    std::string Image() const { return currentBonusInfo ? currentBonusInfo->Image() : std::string(); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void DisplayBonusInfo(const BonusInfoData* info);
    void ClosePanel();
    void HideLayouts();
};

class PopulateBonusLabel : public engine::Component {
public:
    engine::Ref<engine::Text> bonusInfoLabel;
    engine::Ref<BonusInfoManager> bonusInfoManager;

    void SetBonusLabel(const BonusInfoData& infoData);

    void OnCreate() override;
    void OnDestroy() override;
};

// Shows the bonus image file while its layout is active.
class PopulateBonusImage : public engine::Component {
public:
    engine::Ref<engine::RawImage> bonusImage;
    engine::Ref<BonusInfoManager> bonusInfoManager;  // among its ancestors when not set

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

// Plays the bonus video, looping, while its layout is active.
class PopulateBonusVideo : public engine::Component {
public:
    engine::Ref<video::MediaPlayer> mediaPlayer;
    engine::Ref<BonusInfoManager> bonusInfoManager;  // among its ancestors when not set
    engine::Ref<engine::RawImage> videoImage;        // optional: shows the player's frames

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
};

// The end of a run: the quiz's panels leave, the end screen's come in.
class QuizComplete : public engine::Component {
public:
    std::vector<engine::Ref<RectAnimatorPlayer>> playersToHide;
    std::vector<engine::Ref<RectAnimatorPlayer>> playersToShow;
    float showDelay = 0.f;
    engine::Ref<QuizManager> quizManager;  // on this object when not set

    void OnCreate() override;
    void OnDestroy() override;

private:
    void HideQuiz();
    void ShowEndScreen();
};

// A floating panel that stays put while the viewer looks within ±movementDegree of it and
// drifts after the view beyond that; with followXRotation, likewise for the pitch within
// ±movementDegreeInX.
class QuizUIRotator : public UI::UIRotator {
public:
    float movementDegreeInX = 100.f;
    bool followXRotation = false;
    float differenceY = 0.f;
    float differenceX = 0.f;

    void OnFrame() override;
    void OnPhysicsStep() override;
};

}  // namespace Vantorel::Quiz

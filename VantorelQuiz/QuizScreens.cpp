/*
 * Turns the run's events into what the player sees. A question's text fades in when it is
 * populated; a bonus is copied into BonusInfoManager, which switches on one of three layouts and
 * then announces the text. The bonus label gets its text from that announcement, while the image
 * and video components ask the manager for their file when their layout is enabled. Completion
 * hides the quiz's panels and brings in the end screen after a delay. Listeners registered in
 * OnCreate are removed again in OnDestroy. The view-following panel stands apart from these
 * events.
 */
#include "VantorelQuiz/QuizScreens.h"

#include "VantorelUI/TweenTargets.h"
#include "platform/engine/Time.h"

namespace Vantorel::Quiz {

void PopulateQuestionLabel::OnCreate() {
    if (!quizManager) quizManager = engine::SceneObject::FindObjectOfType<QuizManager>();
    if (!label) label = GetComponent<engine::Text>();
    if (!canvasGroup) canvasGroup = GetComponent<engine::InterfaceGroup>();
    // The label fades out at the start, so the first question has something to fade in from.
    if (canvasGroup) UI::FadeGroup(canvasGroup, 0.f, tweenDuration, this);
    if (quizManager) quizManager->onPopulateQuestion.Register(true, this, &PopulateQuestionLabel::Populate);
}

void PopulateQuestionLabel::OnDestroy() {
    tween::Tweens::Shared().Kill(this);
    if (quizManager) quizManager->onPopulateQuestion.Remove(this, &PopulateQuestionLabel::Populate);
}

void PopulateQuestionLabel::Populate(const std::string& text) {
    // Stops a fade this label still has running, such as the fade-out begun in OnCreate; otherwise
    // two fades would write the same alpha.
    tween::Tweens::Shared().Kill(this);
    if (label) label->text = text;
    if (canvasGroup) UI::FadeGroup(canvasGroup, 1.f, tweenDuration, this);
}

void BonusInfoManager::OnCreate() {
    if (!quizManager) quizManager = GetComponent<QuizManager>();
    if (quizManager) quizManager->onDisplayBonusInfo.Register(true, this, &BonusInfoManager::DisplayBonusInfo);
    if (closePanelEventController)
        closePanelEventController->onClick.Register(true, this, &BonusInfoManager::ClosePanel);
    HideLayouts();
}

void BonusInfoManager::OnDestroy() {
    if (quizManager) quizManager->onDisplayBonusInfo.Remove(this, &BonusInfoManager::DisplayBonusInfo);
    if (closePanelEventController) closePanelEventController->onClick.Remove(this, &BonusInfoManager::ClosePanel);
}

void BonusInfoManager::HideLayouts() {
    for (auto* layout : {&videoParent, &imageParent, &noVisualParent})
        if (*layout) (*layout)->SetActive(false);
}

void BonusInfoManager::DisplayBonusInfo(const BonusInfoData* info) {
    // A question without a bonus arrives as null and leaves the panel and the stored bonus
    // untouched.
    if (!info) return;
    // The copy has to be made before a layout is activated: the image and video components read
    // their file name from it in OnEnable. Being a copy, it also stays valid if the question goes
    // away.
    currentBonusInfo = *info;
    // The image layout wins over the video layout.
    engine::Ref<engine::SceneObject> layout = !info->Image().empty()   ? imageParent
                                              : !info->Video().empty() ? videoParent
                                                                       : noVisualParent;
    // Clearing all three first means that a layout left from an earlier bonus can't stay up beside
    // the new one.
    HideLayouts();
    if (layout) layout->SetActive(true);
    // The text goes to the label before the animation that presents it starts.
    onSetBonusInfo.Invoke(*currentBonusInfo);
    if (labelAnimatorPlayer) labelAnimatorPlayer->PlaySequence();
}

void BonusInfoManager::ClosePanel() {
    if (questionGroup) {
        questionGroup->SetActive(true);
        // The fade that made way for the bonus left the panel transparent and inert.
        if (auto* group = questionGroup->GetComponent<engine::InterfaceGroup>()) {
            // A fade still running on the group would overwrite the alpha restored on the next
            // line.
            tween::Tweens::Shared().Kill(group);
            group->SetAlpha(1);
            group->SetInteractable(true);
            group->SetBlocksRaycasts(true);
        }
    }
    if (labelAnimatorPlayer) labelAnimatorPlayer->HideSequence();
    HideLayouts();
}

void PopulateBonusLabel::OnCreate() {
    if (!bonusInfoManager) bonusInfoManager = engine::SceneObject::FindObjectOfType<BonusInfoManager>(true);
    if (bonusInfoManager) bonusInfoManager->onSetBonusInfo.Register(true, this, &PopulateBonusLabel::SetBonusLabel);
}

void PopulateBonusLabel::OnDestroy() {
    if (bonusInfoManager) bonusInfoManager->onSetBonusInfo.Remove(this, &PopulateBonusLabel::SetBonusLabel);
}

void PopulateBonusLabel::SetBonusLabel(const BonusInfoData& infoData) {
    if (bonusInfoLabel) bonusInfoLabel->text = infoData.Info();
}

void PopulateBonusImage::OnCreate() {
    if (!bonusInfoManager) bonusInfoManager = GetComponentInParent<BonusInfoManager>(true);
}

void PopulateBonusImage::OnEnable() {
    if (!bonusImage || !bonusInfoManager) return;
    // The name is read on enabling, not in OnCreate, because it differs from bonus to bonus. It is
    // empty until a first bonus has been stored, and nothing is loaded then.
    const std::string image = bonusInfoManager->Image();
    if (image.empty()) return;
    bonusImage->LoadTexture(video::ResolvePath(video::FileLocation::StreamingAssets, image));
}

void PopulateBonusImage::OnDisable() {
    // Letting go of the texture keeps the previous bonus picture from showing the next time the
    // layout appears.
    if (bonusImage) bonusImage->texture.reset();
}

void PopulateBonusVideo::OnCreate() {
    if (!bonusInfoManager) bonusInfoManager = GetComponentInParent<BonusInfoManager>(true);
}

void PopulateBonusVideo::OnEnable() {
    if (!mediaPlayer || !bonusInfoManager) return;
    const std::string url = bonusInfoManager->VideoURL();
    if (url.empty()) return;
    mediaPlayer->SetLooping(true);
    mediaPlayer->OpenVideoFromFile(video::FileLocation::StreamingAssets, url, true);
}

void PopulateBonusVideo::OnDisable() {
    // The player is closed along with its layout, so a looping video does not run on behind a
    // hidden panel.
    if (mediaPlayer) mediaPlayer->CloseVideo();
    if (videoImage) videoImage->texture.reset();
}

void PopulateBonusVideo::OnFrame() {
    // The texture is fetched anew each frame, so the image follows the one the player currently
    // holds.
    if (mediaPlayer && videoImage) videoImage->texture = mediaPlayer->texture();
}

void QuizComplete::OnCreate() {
    if (!quizManager) quizManager = GetComponent<QuizManager>();
    if (!quizManager) return;
    quizManager->onQuizComplete.Register(true, this, &QuizComplete::HideQuiz);
    quizManager->onQuizComplete.Register(true, this, &QuizComplete::ShowEndScreen);
}

void QuizComplete::OnDestroy() {
    tween::Tweens::Shared().Kill(this);
    if (!quizManager) return;
    quizManager->onQuizComplete.Remove(this, &QuizComplete::HideQuiz);
    quizManager->onQuizComplete.Remove(this, &QuizComplete::ShowEndScreen);
}

void QuizComplete::HideQuiz() {
    for (auto& player : playersToHide)
        if (player) player->HideSequence();
}

// HideQuiz acts at once on the same event, while this waits showDelay seconds, which leaves time
// for the quiz's panels to go. The call carries this component's id, so OnDestroy cancels a
// pending one.
void QuizComplete::ShowEndScreen() {
    engine::Ref<QuizComplete> self(this);
    tween::Tweens::Shared()
        .DelayedCall(showDelay,
                     [self] {
                         for (auto& player : self->playersToShow)
                             if (player) player->PlaySequence();
                     })
        .SetId(this)
        .SetTarget(UI::TweenTargetOf(this));
}

void QuizUIRotator::OnFrame() {
    newRotation = transform().eulerAngles();
    const engine::Vector3 camera = CameraAngles();
    // DeltaAngle gives the signed shortest turn from camera to panel, so the wrap at 360 does no
    // harm: camera 350 and panel 10 give 20, not -340.
    differenceY = engine::Math::DeltaAngle(camera.y, newRotation.y);
    differenceX = followXRotation ? engine::Math::DeltaAngle(camera.x, newRotation.x) : 0.f;
    difference = differenceY;
}

void QuizUIRotator::OnPhysicsStep() {
    const bool turnYaw = differenceY > movementDegree || differenceY < -movementDegree;
    const bool turnPitch = followXRotation && (differenceX > movementDegreeInX || differenceX < -movementDegreeInX);
    if (!turnYaw && !turnPitch) return;
    const engine::Vector3 camera = CameraAngles();
    // An axis that is still within its range keeps the panel's own angle as its target, so a large
    // yaw does not drag the pitch along. Roll is never taken from the camera.
    const engine::Vector3 target{turnPitch ? camera.x : newRotation.x, turnYaw ? camera.y : newRotation.y, newRotation.z};
    const engine::Vector3 current = transform().eulerAngles();
    const float t = engine::Time::fixedDeltaTime();
    // Using the step time as the fraction closes a small share of the gap per step. With a 0.02 s
    // step, a panel 100 degrees off turns 2 degrees first, then 2 percent of what remains. It
    // stops once OnFrame finds the difference back within the range, not when the panel faces the
    // camera squarely.
    transform().SetEulerAngles({engine::Math::LerpAngle(current.x, target.x, t),
                                engine::Math::LerpAngle(current.y, target.y, t),
                                engine::Math::LerpAngle(current.z, target.z, t)});
}

}  // namespace Vantorel::Quiz

/*
 * While enabled, the component listens to its switch buttons. A press starts turning the faces of
 * one button group and passes a show step to Later, which runs it once the turn has had its time.
 * Nothing cancels a pending step, so presses in quick succession each run theirs, in the order
 * pressed.
 */
#include "app/menu/ExperienceLoadQuizMenu.h"

#include "app/core/BuildSetup.h"
#include "platform/tween.h"

namespace app {

void ExperienceLoadQuizMenu::OnEnable() { RegisterDelegates(true); }
void ExperienceLoadQuizMenu::OnDisable() { RegisterDelegates(false); }

void ExperienceLoadQuizMenu::RegisterDelegates(bool add) {
    // One table serves both adding and removing, so the two cannot drift apart; a new button needs
    // just one more row. Buttons left empty are skipped.
    const std::pair<engine::Ref<engine::Button>*, void (ExperienceLoadQuizMenu::*)()> bindings[] = {
        {&quizButtonEnable, &ExperienceLoadQuizMenu::QuizButtonPressed},
        {&menuButtonEnable, &ExperienceLoadQuizMenu::MenuButtonPressed},
        {&miniMenuButtonEnable, &ExperienceLoadQuizMenu::MiniMenuEnablePressed},
        {&miniMenuButtonDisable, &ExperienceLoadQuizMenu::MiniMenuDisablePressed},
    };
    for (const auto& [button, handler] : bindings)
        if (*button) (*button)->onClick.Register(add, this, handler);
}

void ExperienceLoadQuizMenu::Later(void (ExperienceLoadQuizMenu::*step)(bool), bool enabled) {
    engine::Ref<ExperienceLoadQuizMenu> self = this;
    tween::Tweens::Shared().DelayedCall(SWITCH_DELAY, [self, step, enabled] {
        if (self) (self.get()->*step)(enabled);
    });
}

void ExperienceLoadQuizMenu::QuizButtonPressed() {
    if (normalMenuButtonManager) normalMenuButtonManager->TweenThumbnail();
    // Listeners hear of the switch at the press, while the cube menu is still showing.
    onMenuSetToQuiz.Invoke();
    Later(&ExperienceLoadQuizMenu::ShowQuizSelection, true);
}

void ExperienceLoadQuizMenu::MenuButtonPressed() {
    // The quiz group keeps its faces in the quiz thumbnail list, which TweenThumbnail would not
    // touch.
    if (quizMenuButtonManager) quizMenuButtonManager->TweenQuizThumbnail();
    Later(&ExperienceLoadQuizMenu::ShowQuizSelection, false);
}

void ExperienceLoadQuizMenu::MiniMenuEnablePressed() {
    if (miniAdventureMenuButtonManager) miniAdventureMenuButtonManager->TweenMiniAdventureThumbnail();
    Later(&ExperienceLoadQuizMenu::ShowMiniAdventureSelection, true);
}

void ExperienceLoadQuizMenu::MiniMenuDisablePressed() {
    if (miniAdventureMenuButtonManager) miniAdventureMenuButtonManager->TweenMiniAdventureThumbnail();
    Later(&ExperienceLoadQuizMenu::ShowMiniAdventureSelection, false);
}

void ExperienceLoadQuizMenu::ShowQuizSelection(bool enabled) {
    if (quizSelectMenu) quizSelectMenu->SetActive(enabled);
    if (cubeMenu) cubeMenu->SetActive(!enabled);
    if (!quizLeaderboardsUIButton) return;
    const bool phone = BuildSetup::Instance()->controlType() == ExperienceControlType::Phone;
    // Leaving the quiz selection hides the leaderboards button in either mode, so a change of mode
    // in between cannot leave it showing. Entering shows it in Phone mode only; with goggles it
    // stays as it was.
    if (!enabled) quizLeaderboardsUIButton->SetActive(false);
    else if (phone) quizLeaderboardsUIButton->SetActive(true);
}

void ExperienceLoadQuizMenu::ShowMiniAdventureSelection(bool enabled) {
    if (cubeMenu) cubeMenu->SetActive(!enabled);
    if (miniAdventureSelectMenu) miniAdventureSelectMenu->SetActive(enabled);
}

}  // namespace app

#pragma once
// Switches the menu world between the cube menu, the quiz selection and the mini-adventure
// selection: the faces of the group being left turn away at once, and the other selection
// shows 0.7 seconds later (unscaled). The switch buttons are gaze buttons whose click is their
// completed dwell.
#include "app/menu/ExperienceButtonManager.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"

namespace app {

class ExperienceLoadQuizMenu : public engine::Component {
public:
    static constexpr float SWITCH_DELAY = 0.7f;

    engine::Event<> onMenuSetToQuiz;
    engine::Event<> onMenuSetToMiniAdventure;
    engine::Event<> onMenuSetToNormal;
    engine::Ref<engine::SceneObject> quizSelectMenu;
    engine::Ref<engine::SceneObject> miniAdventureSelectMenu;
    engine::Ref<engine::SceneObject> cubeMenu;
    engine::Ref<engine::SceneObject> quizLeaderboardsUIButton;
    engine::Ref<engine::Button> quizButtonEnable;
    engine::Ref<engine::Button> menuButtonEnable;
    engine::Ref<engine::Button> miniMenuButtonEnable;
    engine::Ref<engine::Button> miniMenuButtonDisable;
    engine::Ref<ExperienceButtonManager> normalMenuButtonManager;
    engine::Ref<ExperienceButtonManager> quizMenuButtonManager;
    engine::Ref<ExperienceButtonManager> miniAdventureMenuButtonManager;

    void ShowQuizSelection(bool enabled);
    void ShowMiniAdventureSelection(bool enabled);

    void OnEnable() override;
    void OnDisable() override;

private:
    void RegisterDelegates(bool add);
    void QuizButtonPressed();
    void MenuButtonPressed();
    void MiniMenuEnablePressed();
    void MiniMenuDisablePressed();
    // After SWITCH_DELAY, unless this component is gone by then.
    void Later(void (ExperienceLoadQuizMenu::*step)(bool), bool enabled);
};

}  // namespace app

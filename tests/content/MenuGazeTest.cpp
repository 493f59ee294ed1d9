// The menu as the app runs it: the gaze input, the reticle, the mini menu and the pop-ups wired
// through the base scene, with the gaze on the menu world's panels.
#include "app/core/BuildSetup.h"
#include "app/core/popups/GlobalPopUpManager.h"
#include "app/core/popups/ServerConnectionMonitor.h"
#include "app/gaze/GazeInputManager.h"
#include "app/gaze/QuizButtonEventController.h"
#include "app/gaze/VRReticle.h"
#include "app/menu/MiniMenuController.h"
#include "app/menu/ViewerModeSwitch.h"
#include "app/screens/MenuUIController.h"
#include "app/screens/OnboardingScreens.h"
#include "content/Content.h"
#include "platform/ar.h"
#include "tests/support/EngineTest.h"

#include <cmath>

namespace {

using app::ExperienceControlType;
using engine::SceneObject;

class MenuGaze : public testing_support::EngineTest {
protected:
    void SetUp() override {
        content::RegisterContent();
        EngineTest::SetUp();
        ar::Start({});
        engine::SceneManager::LoadScene(content::kFirstScene);
        Steps(30);  // the start-up pairing loads its scenes one after another
        // The onboarding ends with the user's choice of Phone: the menu's world starts.
        app::MenuUIController::Instance()->ReturnToDisplayMenu();
        app::MenuUIController::Instance()->GetScreen(app::ScreenID::displayMode)->GetComponent<app::Screen_DisplayMode>()
            ->ChoosePhoneExperience();
        Advance(0.5f);  // the AR runtime starts, the cube is found and the world has grown
        // No server runs here: the watch would open the connection notice after a few seconds.
        SceneObject::FindObjectOfType<app::ServerConnectionMonitor>()->sceneObject()->SetActive(false);
    }
    // Turns the device so that the centre of the view rests on the panel `name`, for `seconds`.
    void LookAt(const char* name, float seconds) {
        const engine::Transform& camera = app::GazeInputManager::Instance()->mainCamera->transform();
        const engine::Vector3 d = SceneObject::Find(name)->transform().position() - camera.position();
        const float yaw = std::atan2(d.x, d.z) * engine::Math::kRad2Deg;
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::Math::kRad2Deg;
        script_.Attitude(frame() + 1, {pitch, yaw, 0});
        Advance(seconds);
    }
    static app::QuizButtonEventController* QuizSwitch() {
        return SceneObject::Find("Panel_QuizSwitch")->GetComponent<app::QuizButtonEventController>();
    }
    bool GutterShown() const { return SceneObject::Find("Gutter") != nullptr; }
};

TEST_F(MenuGaze, OpensWithTheReticleTheGutterAndTheGazeCastingFromTheRigsCamera) {
    ASSERT_TRUE(app::GazeInputManager::IsAvailable());
    EXPECT_TRUE(app::GazeInputManager::Instance()->mainCamera);
    app::VRReticle* reticle = app::VRReticle::Instance();
    EXPECT_TRUE(reticle->parentReticleGO->activeInHierarchy());
    EXPECT_TRUE(reticle->isReticleVisible);
    EXPECT_EQ(reticle->currentState, app::VRReticle::ReticleExperienceState::CubeMenu);
    EXPECT_TRUE(GutterShown());
}

TEST_F(MenuGaze, TheGuttersGogglesSwitchEntersGogglesModeTheGutterHidesAndTheReticleStays) {
    app::ViewerModeSwitch* goggles = nullptr;
    for (app::ViewerModeSwitch* s : SceneObject::FindObjectsOfType<app::ViewerModeSwitch>())
        if (s->desiredControlType == ExperienceControlType::Goggles) goggles = s;
    ASSERT_NE(goggles, nullptr);
    goggles->SwitchToModeType();
    EXPECT_EQ(app::BuildSetup::Instance()->controlType(), ExperienceControlType::Goggles);
    Advance(app::MiniMenuController::kDisplayDelay);
    EXPECT_FALSE(GutterShown());
    // The change hid the reticle; the menu shows it again.
    EXPECT_TRUE(app::VRReticle::Instance()->isReticleVisible);
}

TEST_F(MenuGaze, AnOpenNoticeTurnsGazeOffSoAPanelLookedAtDoesNotFill) {
    app::GlobalPopUpManager* popUps = app::GlobalPopUpManager::Instance();
    popUps->OpenPopUp(app::GlobalPopUpManager::kUpgradePopUp, "");
    ASSERT_EQ(popUps->currentPopUps.size(), 1u);
    EXPECT_FALSE(app::GazeInputManager::Instance()->AllowInput());
    LookAt("Panel_QuizSwitch", 2.f);
    EXPECT_EQ(QuizSwitch()->currentLoadTime, 0.f);
    EXPECT_FALSE(QuizSwitch()->StillWithin());
}

TEST_F(MenuGaze, InGogglesAnAttitudeTurnsTheViewOntoAPanelWhichFills) {
    app::BuildSetup::Instance()->SetControlType(ExperienceControlType::Goggles);
    Advance(0.5f);
    const engine::Quaternion before = app::GazeInputManager::Instance()->mainCamera->transform().rotation();
    LookAt("Panel_QuizSwitch", 0.5f);
    EXPECT_GT(engine::Math::Angle(before, app::GazeInputManager::Instance()->mainCamera->transform().rotation()), 5.f);
    EXPECT_GT(QuizSwitch()->currentLoadTime, 0.f);
}

}  // namespace

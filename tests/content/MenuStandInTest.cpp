// The menu stand-in as the app runs it: the gaze input, the reticle, the dwell buttons, the
// mini menu and the pop-ups wired through the base scene.
#include "app/core/BuildSetup.h"
#include "app/core/popups/GlobalPopUpManager.h"
#include "app/core/popups/ServerConnectionMonitor.h"
#include "app/gaze/GazeButtonSimpleClick.h"
#include "app/gaze/GazeInputManager.h"
#include "app/gaze/VRReticle.h"
#include "app/menu/MiniMenuController.h"
#include "app/screens/MenuUIController.h"
#include "app/screens/OnboardingScreens.h"
#include "content/Content.h"
#include "tests/support/EngineTest.h"

namespace {

using app::ExperienceControlType;
using engine::SceneObject;

class MenuStandIn : public testing_support::EngineTest {
protected:
    void SetUp() override {
        content::RegisterContent();
        EngineTest::SetUp();
        engine::SceneManager::LoadScene(content::kFirstScene);
        Steps(30);  // the start-up pairing loads its scenes one after another
        // The onboarding ends with the user's choice of Phone: the menu's world starts.
        app::MenuUIController::Instance()->ReturnToDisplayMenu();
        app::MenuUIController::Instance()->GetScreen(app::ScreenID::displayMode)->GetComponent<app::Screen_DisplayMode>()
            ->ChoosePhoneExperience();
        Advance(0.3f);  // the AR runtime starts and the cube is found
        // No server runs here: the watch would open the connection notice after a few seconds.
        SceneObject::FindObjectOfType<app::ServerConnectionMonitor>()->sceneObject()->SetActive(false);
    }
    // Looks at one of the dwell buttons (left, middle, right) for long enough to fire it.
    void DwellOn(float yaw) {
        script_.Attitude(frame() + 1, {15.2f, yaw, 0});
        Advance(2.f);
    }
    app::GazeButtonSimpleClick* Button(const char* name) const {
        return SceneObject::Find(name)->GetComponent<app::GazeButtonSimpleClick>();
    }
    bool GutterShown() const { return SceneObject::Find("Gutter") != nullptr; }
};

TEST_F(MenuStandIn, MenuStandIn_OpensWithTheReticleTheGutterAndTheGazeCastingFromTheRigsCamera) {
    ASSERT_TRUE(app::GazeInputManager::IsAvailable());
    EXPECT_TRUE(app::GazeInputManager::Instance()->mainCamera);
    app::VRReticle* reticle = app::VRReticle::Instance();
    EXPECT_TRUE(reticle->parentReticleGO->activeInHierarchy());
    EXPECT_TRUE(reticle->isReticleVisible);
    EXPECT_EQ(reticle->currentState, app::VRReticle::ReticleExperienceState::CubeMenu);
    EXPECT_TRUE(GutterShown());
}

TEST_F(MenuStandIn, MenuStandIn_DwellingOnTheModeButtonSwitchesToGogglesAndTheGutterHides) {
    DwellOn(-25);
    EXPECT_EQ(app::BuildSetup::Instance()->controlType(), ExperienceControlType::Goggles);
    Advance(app::MiniMenuController::kDisplayDelay);
    EXPECT_FALSE(GutterShown());
    // The change hid the reticle; the menu shows it again.
    EXPECT_TRUE(app::VRReticle::Instance()->isReticleVisible);
}

TEST_F(MenuStandIn, MenuStandIn_TheUpgradeButtonOpensTheNoticeWhichTurnsGazeOff) {
    DwellOn(0);
    app::GlobalPopUpManager* popUps = app::GlobalPopUpManager::Instance();
    ASSERT_EQ(popUps->currentPopUps.size(), 1u);
    EXPECT_EQ(popUps->currentPopUps[0]->objectName(), app::GlobalPopUpManager::kUpgradePopUp);
    EXPECT_FALSE(app::GazeInputManager::Instance()->AllowInput());
    // Looking at the next button does nothing while the notice is open.
    DwellOn(25);
    EXPECT_EQ(Button("ServerErrorButton")->currentLoadTime, 0.f);
}

}  // namespace

#include "app/camera/CameraRig.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/menu/ExperienceLoadButton.h"
#include "app/menu/MenuManager.h"
#include "app/screens/MenuUIController.h"
#include "app/screens/OnboardingScreens.h"
#include "content/Content.h"
#include "platform/ar.h"
#include "tests/support/FakeMediaPlayer.h"
#include "tests/support/EngineTest.h"

#include <algorithm>

using namespace engine;

namespace {

// The app as it starts, on the simulated cube, which is seen from the start.
class MenuWorldTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content::RegisterContent();
        ar::Start({});
        SceneManager::LoadScene(content::kFirstScene);
        Steps(30);  // the start-up pairing loads its scenes one after another
        // The onboarding ends with the user's choice of Phone: the menu starts the AR runtime.
        app::MenuUIController::Instance()->ReturnToDisplayMenu();
        app::MenuUIController::Instance()->GetScreen(app::ScreenID::displayMode)->GetComponent<app::Screen_DisplayMode>()
            ->ChoosePhoneExperience();
        menu_ = SceneObject::FindObjectOfType<app::MenuManager>(true);
        ASSERT_NE(menu_, nullptr);
        ASSERT_EQ(app::AppManager::Instance()->CurrentExperience(), app::Experience::Menu);
        Advance(0.5f);
        ASSERT_TRUE(menu_->worldParent->activeInHierarchy());
    }
    static void SetCubeSeen(bool seen) { dynamic_cast<ar::SimulatedTracker&>(ar::source()).SetFound(seen); }
    float PivotScale() const { return menu_->worldPivotTransform->transform().localScale().x; }
    bool PivotShown() const { return menu_->worldPivotTransform->activeInHierarchy(); }
    app::ExperienceLoadButton* FirstButton() const {
        return menu_->experienceButtonManagers[0]->buttons[0]->experienceButton.get();
    }
    bool FirstColliderEnabled() const {
        return menu_->experienceButtonManagers[0]->buttons[0]->buttonCollider->enabled();
    }
    app::Experience Current() const { return app::AppManager::Instance()->CurrentExperience(); }

    app::MenuManager* menu_ = nullptr;
};

TEST_F(MenuWorldTest, CubeLostAndFoundWithinTheWaitNeverShrinksTheWorld) {
    SetCubeSeen(false);
    Advance(0.1f);
    SetCubeSeen(true);
    float smallest = PivotScale();
    for (int i = 0; i < 60; ++i) {
        Step();
        smallest = std::min(smallest, PivotScale());
    }
    EXPECT_FLOAT_EQ(smallest, 1.f);
    EXPECT_TRUE(menu_->worldParent->activeInHierarchy());
}

TEST_F(MenuWorldTest, CubeLostLongerShrinksHidesAndResetsButtonsThenGrowsBackGazeable) {
    app::ExperienceLoadButton* button = FirstButton();
    button->isLoading = true;
    button->currentLoadTime = 0.3f;
    SetCubeSeen(false);
    Advance(0.3f);
    EXPECT_GT(PivotScale(), 0.f);  // shrinking
    EXPECT_LT(PivotScale(), 1.f);
    Advance(0.25f);
    EXPECT_FALSE(PivotShown());
    EXPECT_FLOAT_EQ(PivotScale(), 0.f);
    EXPECT_FALSE(menu_->worldParent->activeSelf());
    EXPECT_FALSE(button->isLoading);
    EXPECT_EQ(button->currentLoadTime, 0.f);

    SetCubeSeen(true);
    Advance(0.1f);
    EXPECT_TRUE(menu_->worldParent->activeInHierarchy());
    EXPECT_GT(PivotScale(), 0.f);
    EXPECT_LT(PivotScale(), 1.f);
    EXPECT_TRUE(FirstColliderEnabled());  // buttons can be gazed at during the grow
    Advance(0.3f);
    EXPECT_FLOAT_EQ(PivotScale(), 1.f);
}

TEST_F(MenuWorldTest, ReopenedMenuKeepsButtonCollidersOffUntilTheFirstGrowEnds) {
    app::AppManager::Instance()->OpenExperience(app::Experience::PhotoOp);
    Advance(1.f);
    ASSERT_EQ(Current(), app::Experience::PhotoOp);
    EXPECT_FALSE(FirstColliderEnabled());

    app::AppManager::Instance()->OpenExperience(app::Experience::Menu);
    while (Current() != app::Experience::Menu) Step();
    EXPECT_FALSE(FirstColliderEnabled());
    Step();
    EXPECT_TRUE(menu_->worldParent->activeInHierarchy());  // the cube is still seen
    EXPECT_FALSE(FirstColliderEnabled());
    Advance(0.35f);
    EXPECT_FLOAT_EQ(PivotScale(), 1.f);
    EXPECT_TRUE(FirstColliderEnabled());
}

TEST_F(MenuWorldTest, SwitchingToGogglesSetsTheGogglesScaleAtOnce) {
    app::BuildSetup::Instance()->SetControlType(app::ExperienceControlType::Goggles);
    EXPECT_EQ(menu_->worldPivotTransform->transform().localScale(), menu_->VRMenuScale);
    EXPECT_FLOAT_EQ(menu_->maxWorldScaleMode, menu_->VRMenuScale.x);
    app::BuildSetup::Instance()->SetControlType(app::ExperienceControlType::Phone);
    EXPECT_EQ(menu_->worldPivotTransform->transform().localScale(), menu_->NormalMenuScale);
}

TEST_F(MenuWorldTest, ClosingWhileTheCubeIsUnseenOpensTheNextExperienceAfterTheShrink) {
    SetCubeSeen(false);
    Advance(1.f);
    ASSERT_FALSE(PivotShown());
    app::AppManager::Instance()->OpenExperience(app::Experience::PhotoOp);
    Advance(0.42f);
    EXPECT_EQ(Current(), app::Experience::Menu);
    Advance(0.08f);
    EXPECT_EQ(Current(), app::Experience::PhotoOp);
    EXPECT_FALSE(menu_->sceneObject()->activeSelf());
}

TEST_F(MenuWorldTest, ReturnToTheTwoDimensionalMenuKeepsTheMenuOpenWithTheWorldHidden) {
    app::BuildSetup::Instance()->SetControlType(app::ExperienceControlType::Goggles);
    menu_->ReturnToUserMenu();
    Advance(0.6f);
    EXPECT_EQ(Current(), app::Experience::Menu);
    EXPECT_TRUE(menu_->sceneObject()->activeSelf());
    EXPECT_FALSE(menu_->worldParent->activeSelf());
    EXPECT_FALSE(menu_->closingExperience);
    EXPECT_EQ(app::BuildSetup::Instance()->controlType(), app::ExperienceControlType::Phone);
    EXPECT_EQ(app::CameraRig::Instance()->GetActiveCamera(), app::CameraRig::Instance()->normalCamera.get());
}

// The opening video on its own: a player that plays nothing, a skip button.
class OpeningVideoTest : public testing_support::EngineTest {};

TEST_F(OpeningVideoTest, FirstTapOnlyRevealsTheSkipButtonAndTheVideoEndHandsOver) {
    SceneObject* o = SceneObject::Create("Opening");
    auto* player = o->AddComponent<testing_support::FakeMediaPlayer>();
    player->OpenVideoFromFile(video::FileLocation::StreamingAssets, "Opening/intro.mp4", false);
    SceneObject* ui = SceneObject::Create("OpeningUI");
    auto* skip = SceneObject::Create("Skip", &ui->transform())->AddComponent<Button>();
    auto* opening = o->AddConfigured<app::OpeningVideo>([&](app::OpeningVideo& v) {
        v.openingMedia = player;
        v.openingUI = ui;
        v.skipButton = skip;
    });
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_FALSE(skip->enabled());

    opening->PlayOpeningVideo();
    EXPECT_TRUE(opening->playing);
    EXPECT_FALSE(player->IsPaused());
    script_.Pointer(frame() + 1, {10, 10}, ScriptedInput::Entry::Action::Tap);
    Steps(2);
    EXPECT_TRUE(opening->skipButtonActive);
    EXPECT_TRUE(skip->enabled());
    EXPECT_TRUE(opening->playing);  // the tap only revealed the button
    EXPECT_TRUE(ui->activeSelf());

    player->Raise(video::MediaPlayerEvent::FinishedPlaying);
    EXPECT_FALSE(opening->playing);
    EXPECT_FALSE(opening->skipButtonActive);
    EXPECT_FALSE(skip->enabled());
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_FALSE(player->IsVideoOpen());
    EXPECT_TRUE(player->VideoPath().empty());
}

}  // namespace

/*
 * Runs the app on a simulated cube tracker and checks how the menu's world answers to gaze, taps,
 * a lost cube, a changed control type and a change of experience. The main fixture brings each
 * test to the same point: start-up done, Phone chosen and the world shown on the cube. Tests then
 * act through scripted device input, the tracker or direct calls, and step frames before they
 * look, because shrinking, growing and switching take time. Many of the waits are chosen to land
 * inside or just past such a change, so altering a duration in the app can require altering them.
 * A second, bare fixture tests the opening video with a fake player.
 */
#include "VantorelQuiz/QuizManager.h"
#include "app/camera/CameraRig.h"
#include "app/gaze/QuizButtonEventController.h"
#include "app/gaze/VRReticle.h"
#include "app/menu/OpeningVideo.h"
#include "app/menu/ExperienceLoadQuizMenu.h"
#include "app/menu/MiniMenuController.h"
#include "app/menu/OpenExperienceButton.h"
#include "app/server/ErrorHandler.h"
#include "app/video/VRVideoPlayerManager.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/menu/ExperienceLoadButton.h"
#include "app/menu/MenuManager.h"
#include "app/screens/MenuUIController.h"
#include "app/screens/OnboardingScreens.h"
#include "content/Content.h"
#include "platform/ar.h"
#include "platform/engine/Physics.h"
#include "tests/content/MenuWorldSight.h"
#include "tests/support/FakeMediaPlayer.h"
#include "tests/support/EngineTest.h"

#include <algorithm>

using namespace engine;

namespace {

// The app as it starts, on the simulated cube, which is seen from the start.
class MenuWorldTest : public testing_support::EngineTest {
protected:
    // The order counts: the content is registered before its first scene is loaded by name, and
    // the opening video is finished before the onboarding is moved on.
    void SetUp() override {
        EngineTest::SetUp();
        content::RegisterContent();
        ar::Start({});
        SceneManager::LoadScene(content::kFirstScene);
        Steps(30);  // the start-up pairing loads its scenes one after another
        SceneObject::FindObjectOfType<app::OpeningVideo>()->FinishOpeningVideo();  // skipped
        // The onboarding ends with the user's choice of Phone: the menu starts the AR runtime.
        app::MenuUIController::Instance()->ReturnToDisplayMenu();
        app::MenuUIController::Instance()->GetScreen(app::ScreenID::displayMode)->GetComponent<app::Screen_DisplayMode>()
            ->ChoosePhoneExperience();
        menu_ = SceneObject::FindObjectOfType<app::MenuManager>(true);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use menu_
        // without checking it.
        ASSERT_NE(menu_, nullptr);
        ASSERT_EQ(app::AppManager::Instance()->CurrentExperience(), app::Experience::Menu);
        // Time for the world to appear and finish growing; the tests that follow the pivot's scale
        // count on starting from 1.
        Advance(0.5f);
        ASSERT_TRUE(menu_->worldParent->activeInHierarchy());
    }
    // The cast is to a reference, so it throws std::bad_cast if the AR source is not the simulated
    // one.
    static void SetCubeSeen(bool seen) { dynamic_cast<ar::SimulatedTracker&>(ar::source()).SetFound(seen); }
    // Only x is read, which is enough as long as the world is scaled evenly on all axes.
    float PivotScale() const { return menu_->worldPivotTransform->transform().localScale().x; }
    bool PivotShown() const { return menu_->worldPivotTransform->activeInHierarchy(); }
    // The first button of the first manager serves as the sample for the others; the indexing is
    // unchecked, so the menu has to have at least one.
    app::ExperienceLoadButton* FirstButton() const {
        return menu_->experienceButtonManagers[0]->buttons[0]->experienceButton.get();
    }
    bool FirstColliderEnabled() const {
        return menu_->experienceButtonManagers[0]->buttons[0]->buttonCollider->enabled();
    }
    app::Experience Current() const { return app::AppManager::Instance()->CurrentExperience(); }
    // Asked for anew each time because changing the control type can change which camera is
    // active.
    static Camera* ViewCamera() { return app::CameraRig::Instance()->GetActiveCamera(); }
    static Vector3 PanelCentre(const char* name) {
        SceneObject* panel = SceneObject::Find(name);
        // An ASSERT cannot be used in a function that returns a value, so a missing panel is
        // recorded as a failure and the test goes on with the origin.
        EXPECT_NE(panel, nullptr) << name;
        return panel ? panel->transform().position() : Vector3(0);
    }
    // Turns the device so that the centre of the view rests on `target`.
    void TurnViewTo(const Vector3& target) {
        const Vector3 d = target - ViewCamera()->transform().position();
        // Yaw is measured from forward towards the right and pitch is negated, so looking up is
        // negative: an offset of (1, 0, 1) gives yaw 45 and pitch 0, and (0, 1, 1) gives yaw 0 and
        // pitch -45.
        const float yaw = std::atan2(d.x, d.z) * Math::kRad2Deg;
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Math::kRad2Deg;
        // The attitude is scripted for the coming frame; the second step gives whatever follows
        // the camera a frame to catch up.
        script_.Attitude(frame() + 1, {pitch, yaw, 0});
        Steps(2);
    }
    // A tap (press and release) on the screen where `target` is drawn.
    void TapOn(const Vector3& target) {
        // Projected through the current view, so the target has to be in front of the camera and
        // on the screen for the tap to land on it.
        const Vector3 p = ViewCamera()->WorldToScreenPoint(target);
        script_.Pointer(frame() + 1, {p.x, p.y}, ScriptedInput::Entry::Action::Tap);
        Steps(3);
    }
    void WaitFor(app::Experience e, float seconds = 2.f) {
        // Stops as soon as the experience is reached; 2 s allow up to 120 steps. The ASSERT below
        // ends only this helper, so a calling test carries on after a failure.
        for (int i = 0; i < static_cast<int>(seconds * 60) && Current() != e; ++i) Step();
        ASSERT_EQ(Current(), e);
    }

    app::MenuManager* menu_ = nullptr;
};

TEST_F(MenuWorldTest, TurningTheViewBringsAPanelUnderTheGazeWhichFillsAndSwitchesToTheQuizzes) {
    // Taken before the view turns, to show later that the camera moved and the world did not.
    const Vector3 quizSwitch = PanelCentre("Panel_QuizSwitch");
    const Vector3 ahead = ViewCamera()->transform().position() + ViewCamera()->transform().forward();
    auto* switchButton = SceneObject::Find("Panel_QuizSwitch")->GetComponent<app::QuizButtonEventController>();
    // From a level view this point is 1 ahead and 0.8 up, about 39 degrees above the horizon, so
    // the gaze starts off the panel and the later entry is due to the turn alone.
    TurnViewTo(ahead + Vector3(0, 0.8f, 0));  // up, over the world: the world stays behind
    EXPECT_FALSE(switchButton->IsWithin());
    TurnViewTo(quizSwitch);
    EXPECT_TRUE(switchButton->IsWithin()) << "the gaze rests on the switch";
    EXPECT_LT(Math::Angle(SceneObject::Find("SunRig")->transform().rotation(), ViewCamera()->transform().rotation()), 0.5f)
        << "the world's light turned with the view";
    EXPECT_LT(glm::length(PanelCentre("Panel_QuizSwitch") - quizSwitch), 1e-4f) << "the world stayed where it was found";
    // The two waits are separate steps: the gaze first has to fill the switch, and only then does
    // the delay before the quiz selection begin.
    Advance(1.6f);  // its dwell
    Advance(app::ExperienceLoadQuizMenu::SWITCH_DELAY);
    SceneObject* selection = SceneObject::Find("QuizSelection");
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->activeInHierarchy());
    EXPECT_EQ(SceneObject::Find("CubeMenu"), nullptr) << "the cube menu made way";
}

TEST_F(MenuWorldTest, NoPieceOfTheIslandHidesAPanelFromTheView) {
    // The view as it starts, and turned onto each panel as a user looks round.
    std::vector<Vector3> eyes = {ViewCamera()->transform().position()};
    // The eye position is recorded after each turn because the camera may shift as it turns, and a
    // panel clear from one place can be covered from another.
    for (BoxCollider* panel : menu_->worldParent->GetComponentsInChildren<BoxCollider>()) {
        if (!panel->sceneObject()->name().starts_with("Panel_")) continue;
        TurnViewTo(panel->transform().position());
        eyes.push_back(ViewCamera()->transform().position());
    }
    // The starting eye plus at least five panels; without this the test would pass with next to
    // nothing checked if the panels were renamed.
    ASSERT_GT(eyes.size(), 5u);
    // Compared with an empty list instead of testing for emptiness, so that a failure prints the
    // names of the hidden panels.
    for (const Vector3& eye : eyes) EXPECT_EQ(testing_support::PanelsHiddenFrom(*menu_, eye), std::vector<std::string>{});
}

TEST_F(MenuWorldTest, TheQuizChosenInTheSelectionIsTheOneThatRuns) {
    // Phone mode: taps on the panels, wherever the view points.
    TapOn(PanelCentre("Panel_QuizSwitch"));
    Advance(app::ExperienceLoadQuizMenu::SWITCH_DELAY + 0.5f);
    // The welcome message comes first, once.
    SceneObject* welcome = SceneObject::Find("QuizWelcomePhone");
    ASSERT_NE(welcome, nullptr);
    // A fixed screen position, so it has to follow the welcome message's button if the layout
    // changes.
    script_.Pointer(frame() + 1, {640, 262}, ScriptedInput::Entry::Action::Tap);  // its button
    Steps(3);
    EXPECT_FALSE(welcome->activeSelf());
    EXPECT_TRUE(app::VRReticle::Instance()->isReticleVisible) << "the cube is still seen";

    const auto& catalog = Vantorel::Quiz::QuizCatalog::Current().Quizzes();
    ASSERT_GE(catalog.size(), 3u);
    // The second entry is used because a quiz run that ignored the choice and took the first would
    // otherwise pass.
    const std::shared_ptr<Vantorel::Quiz::QuizData> chosen = catalog[1];  // not the catalog's first
    TapOn(PanelCentre(("Panel_Quiz_" + chosen->QuizName()).c_str()));
    WaitFor(app::Experience::Quiz, 3.f);
    auto* run = SceneObject::FindObjectOfType<Vantorel::Quiz::QuizManager>();
    ASSERT_NE(run, nullptr);
    // Compares shared pointers, so it has to be the very same quiz object and not one with equal
    // contents.
    EXPECT_EQ(run->QuizData, chosen);
    Advance(8.f);  // the count, then the first question
    ASSERT_NE(run->CurrentQuestion(), nullptr);
    const auto& bank = chosen->questions;
    // The question is looked up by identity in the chosen quiz's own list, which shows that the
    // choice reaches the questions and not just the QuizData field.
    EXPECT_NE(std::find(bank.begin(), bank.end(), run->CurrentQuestion()), bank.end()) << "asked from the chosen quiz";
}

TEST_F(MenuWorldTest, AnOpenVideoButtonHandsItsVideoToTheVideoExperience) {
    SceneObject* o = SceneObject::Create("ScenePanel");
    auto* details = o->AddConfigured<app::ThumbnailPOI_Details>([](app::ThumbnailPOI_Details& d) {
        d.experienceTitle = "Reef";
        d.experienceLocation = "Coral Sea";
    });
    // The path, location and details are filled in before the button starts its life as a
    // component.
    auto* button = o->AddConfigured<app::OpenVRVideoButton>([&](app::OpenVRVideoButton& b) {
        b.videoPath = "Video/Sample_Flat.mp4";
        b.videoLocation = video::FileLocation::StreamingAssets;
        b.thumbnailDetails = details;
    });
    // Called directly to skip the dwell; what is tested is the handover after it.
    button->OnFocusComplete();
    WaitFor(app::Experience::VRVideoPlayer);
    auto* player = dynamic_cast<app::VRVideoPlayerManager*>(app::ExperienceManager::CheckActiveList(app::Experience::VRVideoPlayer));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->CurrentVideoPath(), "Video/Sample_Flat.mp4");
    // The video experience has to remember where it was opened from so that it can go back there.
    EXPECT_EQ(player->ReturnExperience(), app::Experience::Menu);
    EXPECT_FALSE(app::MiniMenuController::Instance()->gutterParent->activeSelf());
}

TEST_F(MenuWorldTest, ExpiredAccessReturnsTheMenuToTheLoginWithTheWorldHidden) {
    // Starting in Goggles makes the return to Phone and to the normal camera a real change instead
    // of the state the fixture left.
    app::BuildSetup::Instance()->SetControlType(app::ExperienceControlType::Goggles);
    // 403 is the HTTP status Forbidden, here the sign that access has run out.
    app::ErrorHandler::HandleErrorMessageResponse(403, nullptr);
    Advance(0.6f);
    EXPECT_EQ(Current(), app::Experience::Menu);
    EXPECT_EQ(app::BuildSetup::Instance()->controlType(), app::ExperienceControlType::Phone);
    EXPECT_FALSE(menu_->worldParent->activeSelf());
    EXPECT_EQ(app::CameraRig::Instance()->GetActiveCamera(), app::CameraRig::Instance()->normalCamera.get());
    app::MenuUIController* screens = app::MenuUIController::Instance();
    EXPECT_TRUE(screens->GetScreen(app::ScreenID::loginPage)->activeInHierarchy());
    // The user has to land on the login itself and not on the welcome page of an account.
    EXPECT_FALSE(screens->GetScreen(app::ScreenID::accountWelcome)->activeInHierarchy());
}

TEST_F(MenuWorldTest, CubeLostAndFoundWithinTheWaitNeverShrinksTheWorld) {
    SetCubeSeen(false);
    Advance(0.1f);
    SetCubeSeen(true);
    float smallest = PivotScale();
    // Sampled on every one of 60 steps, because a world that shrank and grew back within that
    // second would look right at the end.
    for (int i = 0; i < 60; ++i) {
        Step();
        smallest = std::min(smallest, PivotScale());
    }
    EXPECT_FLOAT_EQ(smallest, 1.f);
    EXPECT_TRUE(menu_->worldParent->activeInHierarchy());
}

TEST_F(MenuWorldTest, CubeLostLongerShrinksHidesAndResetsButtonsThenGrowsBackGazeable) {
    app::ExperienceLoadButton* button = FirstButton();
    // Puts the button in the middle of a fill by hand, so that the reset on hiding has something
    // to clear.
    button->isLoading = true;
    button->currentLoadTime = 0.3f;
    SetCubeSeen(false);
    // 0.3 s falls after the wait for a lost cube and before the end of the shrink; 0.25 s more
    // takes it past the end.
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
    // Caught part of the way through the growth, where the world is shown but still below full
    // size.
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
    // Leaving the menu turns the colliders off, which is the state the reopened menu starts from.
    EXPECT_FALSE(FirstColliderEnabled());

    app::AppManager::Instance()->OpenExperience(app::Experience::Menu);
    while (Current() != app::Experience::Menu) Step();
    EXPECT_FALSE(FirstColliderEnabled());
    // One step after the menu becomes current the world is already shown but has only begun to
    // grow, so its buttons must not take the gaze yet. This differs from a cube found again, where
    // they work during the growth.
    Step();
    EXPECT_TRUE(menu_->worldParent->activeInHierarchy());  // the cube is still seen
    EXPECT_FALSE(FirstColliderEnabled());
    Advance(0.35f);
    EXPECT_FLOAT_EQ(PivotScale(), 1.f);
    EXPECT_TRUE(FirstColliderEnabled());
}

TEST_F(MenuWorldTest, SwitchingToGogglesSetsTheGogglesScaleAtOnce) {
    app::BuildSetup::Instance()->SetControlType(app::ExperienceControlType::Goggles);
    // No frame is stepped between the change and the check, so the scale has to be set within
    // SetControlType itself. Exact comparison works because the value is assigned and not
    // approached over time.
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
    // The world is already hidden, yet the close still takes its usual time: at 0.42 s the menu is
    // current, and by 0.50 s the next experience has taken over. The two checks hold the change to
    // that narrow span.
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
    // Going back to the flat menu hides the world as a close does, but must not leave the menu
    // marked as closing, since it stays the current experience.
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
    // The references are set before the component starts, and its start hides the UI and disables
    // the skip button, as the checks right after creation expect.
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

    // The fake player plays nothing, so the end of the video is raised by hand.
    player->Raise(video::MediaPlayerEvent::FinishedPlaying);
    EXPECT_FALSE(opening->playing);
    EXPECT_FALSE(opening->skipButtonActive);
    EXPECT_FALSE(skip->enabled());
    EXPECT_FALSE(ui->activeSelf());
    // The video is closed as well as stopped, and its path is cleared, so the player holds nothing
    // once the opening is over.
    EXPECT_FALSE(player->IsVideoOpen());
    EXPECT_TRUE(player->VideoPath().empty());
}

}  // namespace

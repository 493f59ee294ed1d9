/*
 * Starts the app from its first scene and checks what the start-up leaves behind, then opens the
 * experiences from the menu and closes them again. Observers write to one shared event list, so a
 * single comparison proves the order of loading, experience change and load screen. The fixture
 * only prepares the engine and the listeners; each test loads the first scene itself, which leaves
 * room to install observers beforehand. Most tests then run 30 frames to reach the menu, and input
 * is scripted for the coming frame before that frame is stepped.
 */
#include "app/camera/CameraRig.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/core/ExperienceCamera.h"
#include "app/experiences/AnatomyButtons.h"
#include "app/experiences/AnatomyManager.h"
#include "app/experiences/HabitatExperienceManager.h"
#include "app/experiences/HabitatGaze.h"
#include "app/experiences/LineTracker.h"
#include "app/experiences/TileTreadmill.h"
#include "app/core/IPairingLoadedHandler.h"
#include "app/core/LevelPairingLoader.h"
#include "app/core/LoadingManager.h"
#include "app/menu/GlobalARTarget.h"
#include "content/Content.h"
#include "platform/vr.h"
#include "platform/engine/render/RenderSettings.h"
#include "tests/support/EngineTest.h"

#include <algorithm>

using namespace engine;

namespace {

// Shared by the components and callbacks below, which have no link to the fixture. It outlives a
// single test, so SetUp empties it.
std::vector<std::string> g_events;

// Notes which experience is open at the moment of the call, not just that the call came. That is
// how the test can tell that the menu was opened before the handlers ran.
class Handler : public Component, public app::IPairingLoadedHandler {
public:
    void OnPairingLoaded(const app::LevelPairing& level) override {
        g_events.push_back("handler:" + level.name + " with " +
                           std::string(app::ExperienceName(app::AppManager::Instance()->CurrentExperience())));
    }
};

// Asks for no delay, so the load screen adds no waiting time of its own to the recorded sequence.
class RecordingLoadScreen : public Component, public app::ILoadScreen {
public:
    float GetRequiredDelay() override { return 0.f; }
    void Show() override { g_events.push_back("show"); }
    void Hide() override { g_events.push_back("hide"); }
};

class StartupTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        g_events.clear();
        content::RegisterContent();
        EngineTest::SetUp();
        // Registered under the fixture's address, and TearDown must remove it with the same key.
        // The listener list is static and would otherwise carry this callback into the next test.
        app::LevelPairingLoader::onLoadFinished().Add(this, [] { g_events.push_back("finished"); });
    }
    // The static listener and load screen lists are emptied before the engine goes down, because
    // the load screens in them are components that belong to the engine's scenes.
    void TearDown() override {
        app::LevelPairingLoader::onLoadFinished().Remove(this);
        app::LevelPairingLoader::loadScreens().clear();
        EngineTest::TearDown();
    }
};

TEST_F(StartupTest, BaseSceneLoadsItsPairingInTheBackgroundThenOpensTheMenuBeforeHandlersRun) {
    // The observers exist before the first scene is loaded and are marked persistent, so that they
    // survive the load they are meant to watch.
    SceneObject* observers = SceneObject::Create("observers");
    observers->MarkPersistent();
    observers->AddComponent<Handler>();
    app::LevelPairingLoader::loadScreens() = {observers->AddComponent<RecordingLoadScreen>()};
    LogCapture capture;

    SceneManager::LoadScene(content::kFirstScene);
    // One frame is enough for the AppManager to exist but not for an experience to open. The
    // listener has to be added in this gap, or the change to the menu would be missed.
    Step();
    ASSERT_TRUE(app::AppManager::IsAvailable());
    app::AppManager* manager = app::AppManager::Instance();
    manager->onExperienceChanged.Add(this, [manager] {
        g_events.push_back("changed:" + std::string(app::ExperienceName(manager->CurrentExperience())));
    });
    EXPECT_EQ(manager->CurrentExperience(), app::Experience::None);

    Steps(30);
    EXPECT_TRUE(capture.Contains("LoadLevel: Base called. Async = True"));
    // The whole list is compared, so a missing, repeated or swapped event fails. The load counts
    // as finished before the menu opens, the handler already sees the menu, and the load screen
    // goes last, so it covers the switch.
    EXPECT_EQ(g_events, (std::vector<std::string>{"show", "finished", "changed:Menu", "handler:Base with Menu", "hide"}));
    EXPECT_EQ(capture.Count("Experience opened: Menu"), 1);

    EXPECT_EQ(SceneManager::sceneCount(), 8);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), content::kMenuScene);
    EXPECT_FALSE(SceneObject::FindObjectOfType<app::LoadingManager>()->loadingScreen->activeSelf());
    // The other experiences registered while loading but stay closed; the camera sits in the
    // menu's socket.
    for (app::Experience closed : {app::Experience::Hungry_Hungry_Whale, app::Experience::PhotoOp, app::Experience::Anatomy_Humpback,
                                   app::Experience::Anatomy_Shark, app::Experience::Natural_Habitat}) {
        // The lookup has to return experiences whose objects are inactive: each one must be
        // registered here and still be closed.
        app::ExperienceManager* other = app::ExperienceManager::CheckActiveList(closed);
        ASSERT_NE(other, nullptr) << app::ExperienceName(closed);
        EXPECT_FALSE(other->sceneObject()->activeSelf()) << app::ExperienceName(closed);
    }
    EXPECT_EQ(app::ExperienceCamera::Instance()->transform().parent()->sceneObject()->name(), "CameraSocket");
}

TEST_F(StartupTest, QuitKeyEndsTheRun) {
    SceneManager::LoadScene(content::kFirstScene);
    Steps(2);
    // The key is scripted for the next frame, which is the one that the following Step runs.
    // Scripting it for the current frame would come too late.
    script_.Key(frame() + 1, KeyCode::F10);
    Step();
    EXPECT_TRUE(engine_->hasQuit());
    // Quitting also takes the app's scenes down within that step, so the manager is no longer
    // available.
    EXPECT_FALSE(app::AppManager::IsAvailable());
}

TEST_F(StartupTest, BackKeyLeavesGogglesWithoutQuitting) {
    SceneManager::LoadScene(content::kFirstScene);
    Steps(30);
    // Stereo must follow the control type at once, with no frame in between. The Escape key then
    // has to undo both, where it could otherwise be taken as a request to quit.
    app::BuildSetup::Instance()->SetControlType(app::ExperienceControlType::Goggles);
    EXPECT_TRUE(vr::stereoEnabled());
    script_.Key(frame() + 1, KeyCode::Escape);
    Step();
    EXPECT_FALSE(engine_->hasQuit());
    EXPECT_EQ(app::BuildSetup::Instance()->controlType(), app::ExperienceControlType::Phone);
    EXPECT_FALSE(vr::stereoEnabled());
}

TEST_F(StartupTest, CameraRigFollowsTheMenuAndTurnsWithTheDeviceInPhoneMode) {
    SceneManager::LoadScene(content::kFirstScene);
    Steps(30);
    ASSERT_TRUE(app::CameraRig::IsAvailable());
    app::CameraRig* rig = app::CameraRig::Instance();
    EXPECT_EQ(rig->transform().parent()->sceneObject()->name(), "CameraSocket");
    EXPECT_EQ(Camera::main(), rig->GetActiveCamera());
    script_.Attitude(frame() + 1, {0, 30, 0});
    Steps(3);
    Vector3 forward = rig->GetActiveCameraTransform()->forward();
    // The angle is taken against the rig's own forward, so it does not depend on which way the
    // menu's socket faces. It also shows that the device turns the camera within the rig and not
    // the rig itself.
    EXPECT_NEAR(Math::Angle(forward, rig->transform().forward()), 30.f, 0.5f);
}

TEST_F(StartupTest, EndlessRunnerOpensOnARunningFloorWithTheWhaleAheadOfTheCamera) {
    SceneManager::LoadScene(content::kFirstScene);
    Steps(30);
    app::AppManager::Instance()->OpenExperience(app::Experience::Hungry_Hungry_Whale);
    Advance(5.f, 0.05f);
    ASSERT_EQ(app::AppManager::Instance()->CurrentExperience(), app::Experience::Hungry_Hungry_Whale);
    auto* treadmill = SceneObject::FindObjectOfType<app::TileGeneration>();
    ASSERT_NE(treadmill, nullptr);
    // Three tiles two seconds apart span four seconds, so the first has to be laid within the
    // first second of the five that have passed.
    EXPECT_EQ(treadmill->tileDictionary.size(), 3u) << "a tile every two seconds";
    SceneObject* whale = SceneObject::Find("Whale");
    ASSERT_NE(whale, nullptr);
    // The expected spot lies three units along the camera's view. Only x and z are compared, which
    // leaves the whale free to swim at another height.
    const Vector3 ahead = Camera::main()->transform().position() + Camera::main()->transform().forward() * 3.f;
    EXPECT_NEAR(whale->transform().position().x, ahead.x, 0.05f);
    EXPECT_NEAR(whale->transform().position().z, ahead.z, 0.05f);
    auto* line = SceneObject::FindObjectOfType<app::LineTracker>();
    ASSERT_TRUE(line && line->lineDisplay);
    // Point 0 of the line must equal the whale's position exactly, so it has to be updated after
    // the whale has moved in the same frame.
    EXPECT_EQ(line->lineDisplay->GetPosition(0), whale->transform().position()) << "the buoy's line is tied to the whale";

    app::AppManager::Instance()->OpenExperience(app::Experience::Menu);
    Steps(5);
    // The pointer found earlier is used again after closing, which relies on the runner's scene
    // staying loaded behind the menu.
    EXPECT_TRUE(treadmill->tileDictionary.empty()) << "closed, its tiles are put away";
}

TEST_F(StartupTest, AnatomyScenesOpenFromTheMenuWithTheirModelGrownOnTheCubeAndHotspotsOnNamedParts) {
    SceneManager::LoadScene(content::kFirstScene);
    Steps(30);
    // Tracking is reported by calling the target directly. This comes before either scene opens,
    // because the model is expected to hang under the target.
    app::GlobalARTarget::Instance()->TrackingFound();
    // Both scenes run in one app session, so the second pass also depends on the first having
    // returned cleanly to the menu.
    for (app::Experience anatomy : {app::Experience::Anatomy_Humpback, app::Experience::Anatomy_Shark}) {
        SCOPED_TRACE(app::ExperienceName(anatomy));
        app::AppManager::Instance()->OpenExperience(anatomy);
        Advance(1.f, 0.05f);  // the menu shrinks away, then the model grows
        ASSERT_EQ(app::AppManager::Instance()->CurrentExperience(), anatomy);
        // The cast is unchecked and relies on both anatomy experiences being run by an
        // AnatomyManager.
        auto* manager = static_cast<app::AnatomyManager*>(app::ExperienceManager::CheckActiveList(anatomy));
        EXPECT_NEAR(manager->worldPivotTransform->transform().localScale().x, manager->maxWorldScaleMode, 1e-4f);
        EXPECT_TRUE(manager->anatomy->transform().IsChildOf(&app::GlobalARTarget::Instance()->transform()));
        std::vector<std::string> parts;
        // A hotspot is attached to the body part it describes, so the name of its parent tells
        // which part was found. Without the true argument, only active hotspots are counted.
        for (auto* hotspot : manager->anatomy->GetComponentsInChildren<app::AnatomyButton>())
            parts.push_back(hotspot->transform().parent()->sceneObject()->name());
        EXPECT_EQ(parts.size(), 6u);
        EXPECT_NE(std::find(parts.begin(), parts.end(), "Eye_R"), parts.end());
        // Inactive objects are included here, so the video button is counted whether or not it is
        // showing.
        EXPECT_EQ(manager->anatomy->GetComponentsInChildren<app::AnatomyVideoButton>(true).size(), 1u);

        manager->ReturnToMenu();
        Advance(0.5f, 0.05f);
        EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), app::Experience::Menu);
        // On closing, the model moves from the tracked cube back to its own scene's socket, where
        // the next opening will look for it.
        EXPECT_EQ(manager->anatomy->transform().parent(), &manager->arTargetSocket->transform());
    }
}

TEST_F(StartupTest, HabitatOpensWithItsFloorRunningAndClosesBackToTheMenu) {
    SceneManager::LoadScene(content::kFirstScene);
    Steps(30);
    app::AppManager::Instance()->OpenExperience(app::Experience::Natural_Habitat);
    Advance(3.f, 0.05f);
    ASSERT_EQ(app::AppManager::Instance()->CurrentExperience(), app::Experience::Natural_Habitat);
    auto* manager = static_cast<app::HabitatExperienceManager*>(app::ExperienceManager::CheckActiveList(app::Experience::Natural_Habitat));
    auto* treadmill = manager->habitat->GetComponentInChildren<app::TileGeneration>();
    ASSERT_NE(treadmill, nullptr);
    EXPECT_EQ(treadmill->tileDictionary.size(), 2u);
    // The render settings are shared by the whole app, so the habitat has to switch its fog on
    // when it opens and off again when it closes, or the menu would be drawn in fog.
    EXPECT_TRUE(RenderSettings::Current().fog);
    EXPECT_GT(manager->habitat->GetComponentsInChildren<app::PlasticBagGaze>().size(), 0u) << "a bag from the start";

    manager->ReturnToMenu();
    Advance(0.5f, 0.05f);
    EXPECT_EQ(app::AppManager::Instance()->CurrentExperience(), app::Experience::Menu);
    EXPECT_FALSE(RenderSettings::Current().fog);
    // The closing transition must leave the habitat at a scale of 1.5 on each axis, not at
    // whatever size the animation had reached.
    EXPECT_EQ(manager->habitat->transform().localScale(), Vector3(1.5f));
}

}  // namespace

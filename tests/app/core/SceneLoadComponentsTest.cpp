/*
 * Checks the components that sit around a level load: those that request one, the screen that
 * fades away and the manager that reacts when loading ends. Requests are recognised by the
 * loader's log line, which shows the scene name and the async flag without having to wait for the
 * scene. Timed behaviour is driven by advancing the engine clock and checking on either side of a
 * limit.
 */
#include "app/core/AppManager.h"
#include "app/core/LevelPairingLoader.h"
#include "app/core/LoadExperienceBranch.h"
#include "app/core/LoadScene.h"
#include "app/core/LoadScreen.h"
#include "app/core/LoadingManager.h"
#include "platform/engine/render/Material.h"
#include "tests/app/core/TestExperience.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class SceneLoadComponentsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        SceneManager::RegisterScene("Intro2", [](Scene&) { SceneObject::Create("intro2"); });
        EngineTest::SetUp();
    }
};

TEST_F(SceneLoadComponentsTest, StartSceneLoadIgnoresAnIndexOutsideItsList) {
    // The list has two entries, so 0 and 1 are valid, and these are the nearest values outside on
    // each end.
    for (int index : {-1, 2}) {
        LogCapture capture;
        SceneObject::Create("loader")
            ->AddConfigured<app::LoadScene>([&](app::LoadScene& l) {
                l.sceneNames = {"Intro2", "Other"};
                l.chosenBuildIndex = index;
            })
            ->StartSceneLoad();
        EXPECT_FALSE(capture.Contains("LoadLevel:")) << index;
    }
    LogCapture capture;
    SceneObject::Create("loader")
        ->AddConfigured<app::LoadScene>([](app::LoadScene& l) {
            l.sceneNames = {"Other", "Intro2"};
            l.chosenBuildIndex = 1;
            // Set to false so that the log line proves the component passes its own flag on to the
            // loader.
            l.async = false;
        })
        ->StartSceneLoad();
    EXPECT_TRUE(capture.Contains("LoadLevel: Intro2 called. Async = False"));
}

TEST_F(SceneLoadComponentsTest, ExperienceBranchRequestsBaseNamePlusBranchAfterItsDelay) {
    SceneObject::Create("branch")->AddConfigured<app::LoadExperienceBranch>([](app::LoadExperienceBranch& b) {
        b.baseSceneName = "Intro";
        // The scene name is the base name followed by the number: "Intro" and 2 give "Intro2", the
        // scene registered in SetUp.
        b.branchNo = 2;
        b.delay = 0.5f;
    });
    LogCapture capture;
    Advance(0.4f);
    EXPECT_FALSE(capture.Contains("LoadLevel:"));
    // Brings the total to 0.6 seconds, past the delay of 0.5, after 0.4 seconds had produced no
    // request.
    Advance(0.2f);
    EXPECT_TRUE(capture.Contains("LoadLevel: Intro2 called. Async = True"));
    Steps(3);
    EXPECT_NE(SceneObject::Find("intro2"), nullptr);
}

TEST_F(SceneLoadComponentsTest, LoadScreenHoldsForTwoSecondsThenFadesOutOverOne) {
    // Created inactive so that the renderer, its materials and the index are all set before
    // SetActive(true) starts the screen.
    SceneObject* screen = SceneObject::CreateInactive("screen");
    auto* renderer = screen->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({Material::Create("Unlit/Color"), Material::Create("Unlit/Color")});
    screen->AddConfigured<app::LoadScreen>([&](app::LoadScreen& s) {
        s.meshRenderer = renderer;
        s.materialIndex = 1;
    });
    screen->SetActive(true);
    // Reads index 1, the second of the two materials, to match materialIndex. The value is fetched
    // again on each call.
    auto opacity = [&] { return renderer->material(1)->GetFloat("_Opacity"); };
    EXPECT_FLOAT_EQ(opacity(), 1.f);
    Advance(2.f);
    EXPECT_NEAR(opacity(), 1.f, 0.02f);
    // 2.5 seconds in total, halfway through the one-second fade, so about 0.5. The tolerance
    // allows for time moving in whole frames.
    Advance(0.5f);
    EXPECT_NEAR(opacity(), 0.5f, 0.05f);
    // 3.1 seconds in total, just past the end of the fade, where the opacity must rest at exactly
    // 0.
    Advance(0.6f);
    EXPECT_FLOAT_EQ(opacity(), 0.f);
    // Switching the screen off restores full opacity, so the next time it is shown it does not
    // start out invisible.
    screen->SetActive(false);
    EXPECT_FLOAT_EQ(opacity(), 1.f);
}

TEST_F(SceneLoadComponentsTest, LoadingManagerHidesTheLoadingScreenAndOpensTheMenuWhenLoadsFinish) {
    auto* manager = SceneObject::Create("AppManager")->AddComponent<app::AppManager>();
    auto* menu = SceneObject::Create("Menu")->AddConfigured<app_test::TestExperience>(
        [](app_test::TestExperience& t) { t.experience = app::Experience::Menu; });
    SceneObject* loadingScreen = SceneObject::Create("LoadingScreen");
    SceneObject::Create("LoadingManager")->AddConfigured<app::LoadingManager>([&](app::LoadingManager& l) {
        l.loadingScreen = loadingScreen;
    });
    // Raises the event directly, so no level has to be loaded. It works only because the
    // LoadingManager is already listening as soon as it has been created.
    app::LevelPairingLoader::onLoadFinished().Invoke();
    EXPECT_FALSE(loadingScreen->activeSelf());
    EXPECT_EQ(manager->CurrentExperience(), app::Experience::Menu);
    EXPECT_EQ(menu->opens, 1);
}

}  // namespace

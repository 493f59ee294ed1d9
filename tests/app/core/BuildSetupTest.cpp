/*
 * Checks that a BuildSetup component applies its settings as it is created, and that its control
 * type and quit key work afterwards. Make builds a label and a monitor, then the component itself,
 * whose fields are filled in by a callback so that they are set before its creation code reads
 * them. The tests read the results back from engine-wide state such as Application, Screen and
 * Settings, and from the two helper objects. The server address test stands apart from the fixture
 * and runs an Engine of its own.
 */
#include "app/core/AppBuildSettings.h"
#include "app/core/BuildSetup.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using app::BuildSetup;
using app::ExperienceControlType;
using app::ReleaseType;

namespace {

class BuildSetupTest : public testing_support::EngineTest {
protected:
    BuildSetup* Make(ReleaseType release, float resolutionScale = 1.0f) {
        Text* label = SceneObject::Create("VersionLabel")->AddComponent<Text>();
        auto* monitor = SceneObject::Create("Monitor")->AddComponent<platform::FpsMonitor>();
        return SceneObject::Create("BuildSetup")->AddConfigured<BuildSetup>([&](BuildSetup& b) {
            b.releaseType = release;
            b.targetFrameRate = 30;
            b.resolutionScaleFactor = resolutionScale;
            b.applicationQuitKey = KeyCode::Escape;
            b.versionLabel = label;
            b.frameRateMonitor = monitor;
        });
    }
};

TEST_F(BuildSetupTest, CreationAppliesFrameRateResolutionAndVersionLine) {
    BuildSetup* build = Make(ReleaseType::Beta, 0.5f);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    // A factor of 0.5 halves both sides of the default screen: 1280 becomes 640 and 720 becomes
    // 360.
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    EXPECT_EQ(build->versionLabel->text, "Tidewander v0.1.0, (Beta)");
    EXPECT_TRUE(build->versionLabel->sceneObject()->activeSelf());
    EXPECT_TRUE(build->frameRateMonitor->sceneObject()->activeSelf());
}

TEST_F(BuildSetupTest, PublishedBuildHidesTheVersionLabelAndTheFrameRateMonitor) {
    BuildSetup* build = Make(ReleaseType::Published);
    EXPECT_FALSE(build->versionLabel->sceneObject()->activeSelf());
    EXPECT_FALSE(build->frameRateMonitor->enabled());
    EXPECT_FALSE(build->frameRateMonitor->sceneObject()->activeSelf());
    // Make's default factor of 1.0 leaves the width as it was.
    EXPECT_EQ(Screen::width(), 1280);
}

TEST_F(BuildSetupTest, FrameRateMonitorStopsListeningInPublishedAndRecordingBuildsOnly) {
    const std::pair<ReleaseType, bool> cases[] = {{ReleaseType::Published, false},
                                                  {ReleaseType::Recording, false},
                                                  {ReleaseType::Alpha, true},
                                                  {ReleaseType::Beta, true},
                                                  {ReleaseType::None, true}};
    for (auto [release, shown] : cases) {
        BuildSetup* build = Make(release);
        // A hand-made timing goes through the engine's event, so a monitor that still listens
        // records 12.5 as its finished time, and one that has stopped keeps 0.0.
        engine::Engine::Current().onFrameTimed().Invoke({12.5, 3.0, 1.0});
        EXPECT_EQ(build->frameRateMonitor->sceneObject()->activeInHierarchy(), shown) << ReleaseTypeName(release);
        EXPECT_EQ(build->frameRateMonitor->lastTiming().finishedMilliseconds, shown ? 12.5 : 0.0)
            << ReleaseTypeName(release);
        // Destroyed at once rather than at the end of a frame, so no monitor from this case hears
        // the timing sent in the next.
        DestroyImmediate(build->frameRateMonitor->sceneObject());
        DestroyImmediate(build->versionLabel->sceneObject());
        DestroyImmediate(build->sceneObject());
    }
}

TEST_F(BuildSetupTest, ClearStoredSettingsEmptiesTheStoreAtCreation) {
    Settings::SetString("username", "kai");
    SceneObject::Create("b")->AddConfigured<BuildSetup>([](BuildSetup& b) { b.clearStoredSettings = true; });
    EXPECT_FALSE(Settings::HasKey("username"));
}

TEST_F(BuildSetupTest, ControlTypeRaisesItsEventOnlyWhenItChanges) {
    BuildSetup* build = Make(ReleaseType::Alpha);
    std::vector<ExperienceControlType> seen;
    build->OnViewModeChanged.Add(this, [&](ExperienceControlType t) { seen.push_back(t); });
    // Phone is already the control type here, so this call must raise nothing. Of the three calls
    // only the first switch to Goggles is recorded.
    build->SetControlType(ExperienceControlType::Phone);
    build->SetControlType(ExperienceControlType::Goggles);
    build->SetControlType(ExperienceControlType::Goggles);
    EXPECT_EQ(seen, std::vector<ExperienceControlType>{ExperienceControlType::Goggles});
    EXPECT_EQ(build->controlType(), ExperienceControlType::Goggles);
}

TEST_F(BuildSetupTest, QuitKeyEndsTheApp) {
    Make(ReleaseType::Alpha);
    // The key press is scripted for the coming frame, the one that Step runs, so it has to be
    // queued before the step.
    script_.Key(frame() + 1, KeyCode::Escape);
    Step();
    EXPECT_TRUE(engine_->hasQuit());
}

TEST(AppBuildSettingsTest, DevelopmentBuildsUseTheDevelopmentServer) {
    app::AppBuildSettings settings;
    settings.devBuildServerURL = "http://dev";
    settings.prodBuildServerURL = "https://prod";
    // Declared before the engine, so it is destroyed after it and the data path outlives the
    // engine that uses it.
    testing_support::TempFolder data;
    EngineConfig config;
    config.persistentDataPath = data.path();
    Engine engine(config);
    // isDevBuild has not been touched yet, so this also pins its default to true.
    EXPECT_EQ(settings.ServerURL(), "http://dev");
    settings.isDevBuild = false;
    EXPECT_EQ(settings.ServerURL(), "https://prod");
    ASSERT_TRUE(app::AppBuildSettings::Load());
}

}  // namespace

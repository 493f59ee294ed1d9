#include "host/HostCommands.h"

#include "app/core/AppManager.h"
#include "tests/app/core/TestExperience.h"
#include "platform/ar.h"
#include "tests/support/EngineTest.h"

#include <filesystem>

using namespace engine;

class HostCommandsTest : public testing_support::EngineTest {};

TEST_F(HostCommandsTest, ScriptFoundAndLostDriveTheSimulatedTracker) {
    ar::UseSource(std::make_unique<ar::SimulatedTracker>());
    host::HostCommands commands(data_.path());
    commands.Listen(script_);
    script_.Command(2, "found").Command(4, "lost");
    auto& tracker = dynamic_cast<ar::SimulatedTracker&>(ar::source());
    Steps(2);
    EXPECT_TRUE(tracker.found());
    Steps(2);
    EXPECT_FALSE(tracker.found());
    EXPECT_TRUE(commands.ToggleTrackerFound());
    EXPECT_TRUE(tracker.found());
}

TEST_F(HostCommandsTest, CaptureWritesIntoTheFolderAndRefusesOtherPaths) {
    testing_support::TempFolder captures;
    host::HostCommands commands(captures.path());
    commands.Listen(script_);
    script_.Command(1, "capture", "menu").Command(1, "capture", "../outside").Command(1, "capture", "a/b");
    LogCapture log;
    Step();
    EXPECT_TRUE(std::filesystem::exists(captures / "menu.png"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(captures.path()).parent_path() / "outside.png"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(captures.path()), {}), 1);
    EXPECT_EQ(log.Count("must be a plain file name"), 2);
}

TEST_F(HostCommandsTest, CaptureWithoutANameIsNumberedByTheFrame) {
    testing_support::TempFolder captures;
    host::HostCommands commands(captures.path());
    commands.Listen(script_);
    script_.Command(3, "capture");
    Steps(3);
    EXPECT_TRUE(std::filesystem::exists(captures / "frame_000003.png"));
    EXPECT_TRUE(commands.CaptureFrame(42));
    Step();
    EXPECT_TRUE(std::filesystem::exists(captures / "frame_000042.png"));
}

TEST_F(HostCommandsTest, OpenSwitchesToTheNamedExperienceAndRefusesUnknownNames) {
    host::HostCommands commands(data_.path());
    LogCapture log;
    EXPECT_FALSE(commands.OpenExperience("PhotoOp")) << "before the app manager exists";
    auto* apps = SceneObject::Create("AppManager")->AddComponent<app::AppManager>();
    SceneObject::Create("Photo")->AddConfigured<app_test::TestExperience>(
        [](auto& t) { t.experience = app::Experience::PhotoOp; });
    commands.Listen(script_);
    script_.Command(1, "open", "PhotoOp").Command(1, "open", "Nowhere");
    Step();
    EXPECT_EQ(apps->CurrentExperience(), app::Experience::PhotoOp);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No experience is named 'Nowhere'"));
}

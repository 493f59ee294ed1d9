/*
 * Drives host::HostCommands in two ways: by direct calls, as a key press would, and through the
 * fixture's input script, whose entries reach it after Listen. A typical test queues entries for a
 * coming frame, steps the engine past it and looks for the result in the tracker, the app's
 * objects, the pointer, the capture folder or the log. Tests that need the whole app call StartApp
 * first; others build just the objects a command looks for. A command with a bad argument is
 * expected to log why and to let the rest of the script run.
 */
#include "host/HostCommands.h"

#include "VantorelQuiz/QuizManager.h"
#include "app/camera/CameraRig.h"
#include "app/camera/CameraRigCanvasController.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/screens/MenuUIController.h"
#include "app/screens/OnboardingScreens.h"
#include "content/Content.h"
#include "app/menu/MenuManager.h"
#include "tests/app/core/TestExperience.h"
#include "platform/ar.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InterfaceRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/vr.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <filesystem>

using namespace engine;

class HostCommandsTest : public testing_support::EngineTest {
protected:
    // The app as it starts: its scenes, on the simulated cube.
    void StartApp() {
        content::RegisterContent();
        ar::Start({});
        SceneManager::LoadScene(content::kFirstScene);
        Steps(30);  // the start-up pairing loads its scenes one after another
        // The onboarding ends with the user's choice of Phone: its screens go, the menu's world starts.
        ASSERT_NE(app::LiveMenuChooser(), nullptr);
        // Goes back to the display menu and calls its phone choice directly, without a tap on the
        // button.
        app::MenuUIController::Instance()->ReturnToDisplayMenu();
        app::MenuUIController::Instance()->GetScreen(app::ScreenID::displayMode)->GetComponent<app::Screen_DisplayMode>()
            ->ChoosePhoneExperience();
        Step();  // the tracker reports the cube
    }
    // Looked up afresh on each call, and null while no MenuManager is there.
    static SceneObject* CubeWorld() {
        auto* menu = SceneObject::FindObjectOfType<app::MenuManager>(true);
        return menu ? menu->worldParent.get() : nullptr;
    }
    // One canvas of the scan set that is active together with its parents is enough; null entries
    // are passed over. Which canvas shows depends on the view: the goggles test expects entry 1.
    static bool ScanPromptShown() {
        auto* canvases = app::CameraRig::Instance()->GetComponent<app::CameraRigCanvasController>();
        for (const auto& canvas : canvases->GetCanvas(app::CanvasType::scan)->canvases)
            if (canvas && canvas->activeInHierarchy()) return true;
        return false;
    }
    // A 100 × 40 interface control `name` at `position` from the middle of a screen canvas.
    static SceneObject* Control(const std::string& name, Vector2 position) {
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        SceneObject* control = SceneObject::Create(name, &canvas->transform());
        InterfaceRect::Of(control)->SetSizeDelta({100, 40});
        InterfaceRect::Of(control)->SetAnchoredPosition(position);
        return control;
    }
    // Whether the pointer went down this frame at `offset` from the middle of the screen.
    static bool PressedAt(Vector2 offset) {
        return Input::GetMouseButtonDown(0) &&
               Math::ApproxEqual(Vector3(Input::mousePosition(), 0),
                                 Vector3(Screen::width() * 0.5f + offset.x, Screen::height() * 0.5f + offset.y, 0));
    }
};

TEST_F(HostCommandsTest, LostHidesTheCubeWorldAndFoundBringsItBack) {
    host::HostCommands commands("");
    commands.Listen(script_);
    StartApp();
    ASSERT_NE(CubeWorld(), nullptr);
    EXPECT_EQ(app::CameraRig::Instance()->GetActiveCamera(), app::CameraRig::Instance()->arCamera.get());
    EXPECT_TRUE(CubeWorld()->activeInHierarchy());  // the simulated cube is seen from the start
    EXPECT_FALSE(ScanPromptShown());

    // frame() is the last frame that ran, so + 1 puts the entry into the next Step, however many
    // frames StartApp has used.
    script_.Command(frame() + 1, "lost");
    Step();
    EXPECT_TRUE(ScanPromptShown());
    // 0.2 + 0.25 = 0.45 s, so half a second is past the end of the shrinking.
    Advance(0.5f);  // the world shrinks away 0.2 s after the loss, over 0.25 s
    EXPECT_FALSE(CubeWorld()->activeInHierarchy());
    EXPECT_TRUE(ScanPromptShown());

    // The tracker is lost at this point, so the toggle reports the cube as found again.
    EXPECT_TRUE(commands.ToggleTrackerFound());  // the T key
    Step();
    EXPECT_TRUE(CubeWorld()->activeInHierarchy());
    EXPECT_FALSE(ScanPromptShown());
    // Upright on the cube, half a metre ahead of the AR camera.
    const Transform& camera = app::CameraRig::Instance()->GetActiveCamera()->transform();
    EXPECT_LT(Math::Angle(CubeWorld()->transform().up(), camera.up()), 0.1f);
    EXPECT_NEAR(glm::length(CubeWorld()->transform().position() - camera.position()), 0.5f, 1e-3f);
}

TEST_F(HostCommandsTest, FoundAndLostFromACameraSourceSayWhyNothingChanges) {
    ar::CameraTracker::Options options;
    options.cameraDevice = "/dev/null";
    ar::UseSource(std::make_unique<ar::CameraTracker>(options));
    host::HostCommands commands("");
    LogCapture log;
    // A simulated tracker can be told what it sees, a camera cannot: the call returns false and
    // the warning gives the reason.
    EXPECT_FALSE(commands.SetTrackerFound(false));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the AR source is a camera"));
}

TEST_F(HostCommandsTest, GogglesTogglesStereoBackAndForth) {
    host::HostCommands commands("");
    commands.Listen(script_);
    LogCapture log;
    EXPECT_FALSE(commands.ToggleGoggles());  // before the app's settings exist
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Goggles toggle ignored"));
    StartApp();
    script_.Command(frame() + 1, "goggles");
    Step();
    EXPECT_EQ(app::BuildSetup::Instance()->controlType(), app::ExperienceControlType::Goggles);
    EXPECT_TRUE(vr::stereoEnabled());
    // The version line has a place in each eye's half; the corner one is gone.
    std::vector<float> eyeCentres;
    for (auto* text : SceneObject::FindObjectsOfType<Text>())
        if (text->sceneObject()->name() == "EyeVersionLabel") {
            EXPECT_EQ(text->text, app::BuildSetup::Instance()->VersionText());
            // Corners 0 and 2 lie diagonally, so the mean of their x is the label's middle; over
            // the screen width it becomes a fraction. A label centred in each half gives 0.25 and
            // 0.75.
            const auto corners = text->GetComponent<InterfaceRect>()->GetWorldCorners();
            eyeCentres.push_back((corners[0].x + corners[2].x) * 0.5f / static_cast<float>(Screen::width()));
        }
    // Sorted so that the checks do not depend on the order in which the labels are found. The size
    // is asserted before anything is indexed.
    std::sort(eyeCentres.begin(), eyeCentres.end());
    ASSERT_EQ(eyeCentres.size(), 2u);
    EXPECT_NEAR(eyeCentres[0], 0.25f, 0.01f);
    EXPECT_NEAR(eyeCentres[1], 0.75f, 0.01f);
    EXPECT_FALSE(app::BuildSetup::Instance()->versionLabel->sceneObject()->activeInHierarchy());
    // So has the scan prompt: in the scene a metre ahead of the camera, seen by both eyes.
    EXPECT_TRUE(commands.SetTrackerFound(false));
    Step();
    auto* canvases = app::CameraRig::Instance()->GetComponent<app::CameraRigCanvasController>();
    SceneObject* prompt = canvases->GetCanvas(app::CanvasType::scan)->canvases[1].get();
    ASSERT_TRUE(prompt && prompt->activeInHierarchy());
    EXPECT_FALSE(prompt->GetComponent<Canvas>()->isOverlay());
    const Transform& eye = app::CameraRig::Instance()->GetActiveCamera()->transform();
    EXPECT_TRUE(Math::ApproxEqual(prompt->transform().position(), eye.position() + eye.forward()));
    // The way back is checked without a Step in between, so the toggle has to do all of this
    // within the call.
    EXPECT_TRUE(commands.ToggleGoggles());
    EXPECT_EQ(app::BuildSetup::Instance()->controlType(), app::ExperienceControlType::Phone);
    EXPECT_FALSE(vr::stereoEnabled());
    EXPECT_TRUE(app::BuildSetup::Instance()->versionLabel->sceneObject()->activeInHierarchy());
}

TEST_F(HostCommandsTest, RelativeCaptureFolderIsTakenFromTheCurrentFolderAndTold) {
    testing_support::TempFolder work;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    // The folder has to be resolved here, while the work folder is current. The old folder is back
    // before anything is captured, so a path resolved later would point elsewhere.
    host::HostCommands commands("shots");
    std::filesystem::current_path(before);
    std::filesystem::create_directories(work / "shots");
    LogCapture log;
    EXPECT_TRUE(commands.Capture("first"));
    EXPECT_TRUE(commands.Capture("second"));
    // The files are looked for after one more frame, when both requested pictures have been taken.
    Step();
    const std::string expected = std::filesystem::weakly_canonical(work / "shots/first.png").string();
    EXPECT_TRUE(std::filesystem::exists(expected));
    EXPECT_FALSE(std::filesystem::exists(data_ / "shots/first.png"));
    EXPECT_TRUE(log.Contains(expected));
    // Two captures, but the folder is told once.
    EXPECT_EQ(log.Count("Screenshots go to"), 1);
}

TEST_F(HostCommandsTest, ScriptFoundAndLostDriveTheSimulatedTracker) {
    EXPECT_TRUE(dynamic_cast<ar::SimulatedTracker&>(ar::source()).found());  // the default source
    // Queued before Listen, which is early enough: the entry is due when frame 1 runs, in the Step
    // below.
    script_.Command(1, "lost");
    host::HostCommands listening("");
    listening.Listen(script_);
    Step();
    EXPECT_FALSE(dynamic_cast<ar::SimulatedTracker&>(ar::source()).found());

    ar::UseSource(std::make_unique<ar::SimulatedTracker>());
    host::HostCommands commands(data_.path());
    commands.Listen(script_);
    // One frame has run already. The checks come after frame 3, between the two entries, and after
    // frame 5, behind both.
    script_.Command(2, "found").Command(4, "lost");
    // Fetched after UseSource, which has replaced the earlier tracker. The cast to a reference
    // throws if the source is of another type.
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
    // The three are due in the same frame, and the refused ones must not stop the good one.
    // "../outside" would land beside the folder, "a/b" in a subfolder.
    script_.Command(1, "capture", "menu").Command(1, "capture", "../outside").Command(1, "capture", "a/b");
    LogCapture log;
    Step();
    EXPECT_TRUE(std::filesystem::exists(captures / "menu.png"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(captures.path()).parent_path() / "outside.png"));
    // The distance to the default end iterator counts the folder's entries: menu.png and nothing
    // else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(captures.path()), {}), 1);
    EXPECT_EQ(log.Count("must be a plain file name"), 2);
}

TEST_F(HostCommandsTest, CaptureWithoutANameIsNumberedByTheFrame) {
    testing_support::TempFolder captures;
    host::HostCommands commands(captures.path());
    commands.Listen(script_);
    // The frame number is padded to six digits, so frame 3 gives frame_000003.
    script_.Command(3, "capture");
    Steps(3);
    EXPECT_TRUE(std::filesystem::exists(captures / "frame_000003.png"));
    // Here the caller gives the number: 42, although just three frames have run.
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
    // The unknown name comes second, so the check of CurrentExperience also shows that a refusal
    // leaves PhotoOp open.
    script_.Command(1, "open", "PhotoOp").Command(1, "open", "Nowhere");
    Step();
    EXPECT_EQ(apps->CurrentExperience(), app::Experience::PhotoOp);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No experience is named 'Nowhere'"));
}

TEST_F(HostCommandsTest, QuizAndPanelCompleteTheNamedButtonOfTheMenuAndRefuseOthers) {
    struct Case {
        const char* command;
        const char* name;
        app::Experience opens;
        const char* refusal;  // for the name "Kelp"
    };
    // A refusal names what the menu offers. The quiz case checks the whole list, the panel case
    // stops where the list begins.
    const Case cases[] = {
        {"quiz", "Whales", app::Experience::Quiz, "No quiz is named 'Kelp' in the menu (offered: Sharks, Whales, Ocean Geography)"},
        {"panel", "Habitat", app::Experience::Natural_Habitat, "No panel is named 'Kelp' in the menu (offered: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        StartApp();
        host::HostCommands commands(data_.path());
        commands.Listen(script_);
        LogCapture log;
        // "Kelp" goes first in the same frame, so its refusal must not keep the right name from
        // being carried out.
        script_.Command(frame() + 1, c.command, "Kelp").Command(frame() + 1, c.command, c.name);
        // Opening may take several frames: this stops as soon as the experience has changed and
        // gives up after 120, leaving the failure to the assertion below.
        for (int i = 0; i < 120 && app::AppManager::Instance()->CurrentExperience() != c.opens; ++i) Step();
        ASSERT_EQ(app::AppManager::Instance()->CurrentExperience(), c.opens);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.refusal));
        // An open quiz is not enough; it has to be the one that was named.
        if (c.opens == app::Experience::Quiz) {
            auto* run = SceneObject::FindObjectOfType<Vantorel::Quiz::QuizManager>();
            ASSERT_NE(run, nullptr);
            ASSERT_NE(run->QuizData, nullptr);
            EXPECT_EQ(run->QuizData->QuizName(), "Whales");
        }
        // The next case calls StartApp again and needs an engine without this case's scenes.
        RestartEngine();
    }
}

TEST_F(HostCommandsTest, LookKeepsTheViewOnTheObjectForItsSecondsThenTheScriptGoesOn) {
    StartApp();
    Advance(0.5f);  // the world has grown
    host::HostCommands commands(data_.path());
    commands.Listen(script_);
    LogCapture log;
    // The first look lacks its seconds and is refused. The second holds the script for 2 s, so the
    // capture, due one frame later, has to wait.
    script_.Command(frame() + 1, "look", "Panel_QuizSwitch").Command(frame() + 1, "look", "Panel_QuizSwitch 2")
        .Command(frame() + 2, "capture", "after");
    // Measures the angle between the view direction and the line from the eye to the panel,
    // reading both anew on each call.
    const auto onPanel = [] {
        const Transform& eye = app::CameraRig::Instance()->GetActiveCamera()->transform();
        return Math::Angle(eye.forward(), SceneObject::Find("Panel_QuizSwitch")->transform().position() - eye.position()) < 1.f;
    };
    Steps(3);
    EXPECT_TRUE(onPanel());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "look 'Panel_QuizSwitch': expected an object's name, then the seconds"));
    // Three frames and 1.5 s are still inside the 2 s. The 0.6 s further down bring the total past
    // 2.1 s, which ends the hold.
    Advance(1.5f);
    EXPECT_TRUE(onPanel());
    EXPECT_FALSE(log.Contains("Screenshot"));  // held
    Advance(0.6f);
    EXPECT_TRUE(log.Contains("Screenshot after.png"));
    EXPECT_TRUE(SceneObject::Find("QuizSelection") || SceneObject::Find("QuizWelcomePhone")) << "the switch's dwell fired";
}

TEST_F(HostCommandsTest, WaitHoldsTheScriptUntilItsConditionAndRefusesOnesItDoesNotKnow) {
    host::HostCommands commands("");
    commands.Listen(script_);
    LogCapture log;
    struct Case {
        const char* condition;
        bool known;
    };
    // The last three are refused: a kind without a name, an unknown kind and an empty condition.
    // They make up the count of 3 in the log.
    const Case cases[] = {{"experience Menu", true}, {"screen displayMode", true}, {"object Door", true},
                          {"mail mara@example.com", true}, {"screen", false}, {"weather fine", false}, {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(commands.Wait(c.condition), c.known) << c.condition;
        // A known condition holds the script within the call itself; a refused one leaves it
        // running.
        EXPECT_EQ(script_.holding(), c.known) << c.condition;
        script_.Hold({}, 0, {});  // an empty hold lets go before the next case
    }
    EXPECT_EQ(log.Count("expected experience, screen, object or mail"), 3);

    // An object that appears ends the hold; the entries behind it run from then on.
    bool ran = false;
    script_.onCommand.Add(this, [&](const std::string& c, const std::string&) { ran = ran || c == "after"; });
    // The wait starts in frame 1, so "after", due in frame 2, is still queued when frame 5 ends.
    // Once the door exists it runs late; it is not dropped.
    script_.Command(1, "wait", "object Door").Command(2, "after");
    Steps(5);
    EXPECT_TRUE(script_.holding());
    EXPECT_FALSE(ran);
    SceneObject::Create("Door");
    Steps(2);
    EXPECT_FALSE(script_.holding());
    EXPECT_TRUE(ran);
    EXPECT_TRUE(log.Contains("Waited 4 frames for object Door"));  // frames 2 to 5
}

TEST_F(HostCommandsTest, TapButtonTapsAShownButtonAndPassesOverAHiddenOne) {
    host::HostCommands commands("");
    commands.Listen(script_);
    Control("Shown", {50, 0})->AddComponent<Button>();
    // Stands apart from "Shown", so the place of a press tells which of the two was tapped.
    SceneObject* hidden = Control("Hidden", {0, 0});
    hidden->AddComponent<Button>();
    hidden->SetActive(false);
    LogCapture log;
    // The second entry falls in frame 3, within the three steps that follow the first check.
    script_.Command(1, "tap-button", "Shown").Command(3, "tap-button", "Hidden");
    Step();
    EXPECT_TRUE(PressedAt({50, 0}));
    Steps(3);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(log.Contains("no button 'Hidden' is showing"));
}

TEST_F(HostCommandsTest, TapButtonTapsASwitchAsWellAsAButton) {
    host::HostCommands commands("");
    commands.Listen(script_);
    // There is no Button on this object, so the command has to accept the Toggle itself. The
    // offset of -60 puts it below the middle, as y grows upwards.
    Control("Switch", {0, -60})->AddComponent<Toggle>();
    script_.Command(1, "tap-button", "Switch");
    Step();
    EXPECT_TRUE(PressedAt({0, -60}));
}

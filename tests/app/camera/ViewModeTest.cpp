/*
 * Tests how the camera-side components follow the view mode, the open experience and the screen
 * orientation. Each test builds its scene objects by hand, changes the mode through SetMode or the
 * Screen state directly, and steps the engine by a known time before reading the result.
 * References are filled in inside the AddConfigured callback, so they are in place before the
 * component first runs. Several results live in static state such as Screen and ar::focusMode, so
 * the tests set a known starting point where a leftover value could hide a failure.
 */
#include "app/camera/ControlTypeUISwapper.h"
#include "app/camera/DeviceOrientationObserver.h"
#include "app/camera/FocusTest.h"
#include "app/camera/MobileDeviceScaler.h"
#include "app/camera/ScreenRotation.h"
#include "app/camera/ViewModeController.h"
#include "platform/ar.h"
#include "tests/app/camera/CameraRigFixture.h"
#include "tests/app/core/TestExperience.h"

using namespace engine;
using app::Experience;
using app::ExperienceControlType;

namespace {

class ViewModeTest : public app_test::CameraRigFixture {
protected:
    EngineConfig Config() override {
        EngineConfig c = CameraRigFixture::Config();
        c.editor = editor_;
        return c;
    }
    // Config() copies this into the engine settings, so a change takes effect at the next engine
    // start; a test that flips it has to call RestartEngine() afterwards.
    bool editor_ = false;
};

TEST_F(ViewModeTest, SwapperShowsTheVariantOfTheModeFromTheFirstFrameOn) {
    SceneObject* vr = SceneObject::Create("VR");
    SceneObject* phone = SceneObject::Create("Phone");
    // The two variants start the opposite way round from what Phone mode needs, so the first step
    // has to change both of them for the checks to pass.
    phone->SetActive(false);
    SceneObject::Create("Swapper")->AddConfigured<app::ControlTypeUISwapper>([&](auto& s) {
        s.vrUI = vr;
        s.phoneUI = phone;
    });
    Step();
    EXPECT_FALSE(vr->activeSelf());
    EXPECT_TRUE(phone->activeSelf());
    SetMode(ExperienceControlType::Goggles);
    EXPECT_TRUE(vr->activeSelf());
    EXPECT_FALSE(phone->activeSelf());
}

TEST_F(ViewModeTest, SecondViewModeControllerDestroysItsOwnObjectAndTheFirstDrawsTheSplitLine) {
    SceneObject* line = SceneObject::Create("SplitLine");
    auto* first = SceneObject::Create("First")->AddConfigured<app::ViewModeController>(
        [&](auto& v) { v.splitLine = line; });
    SceneObject* secondObject = SceneObject::Create("Second");
    secondObject->AddComponent<app::ViewModeController>();
    // The object is expected to be destroyed during the step, after which the raw pointer would
    // dangle. The Ref can still be tested and then reads as false.
    Ref<SceneObject> second = secondObject;
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(app::ViewModeController::instance.get(), first);
    EXPECT_FALSE(line->activeSelf());
    SetMode(ExperienceControlType::Goggles);
    EXPECT_TRUE(line->activeSelf());
}

TEST_F(ViewModeTest, OrientationTableByModeAndExperience) {
    const struct {
        ExperienceControlType mode;
        Experience experience;
        ScreenOrientation orientation;
        // A false landscape means that those flags are not checked for the row, whereas a false
        // portrait requires both portrait flags to be off.
        bool portrait, landscape;  // auto-rotation allowed
    } cases[] = {
        {ExperienceControlType::Goggles, Experience::Menu, ScreenOrientation::AutoRotation, false,
         true},
        {ExperienceControlType::Phone, Experience::Anatomy_Humpback,
         ScreenOrientation::AutoRotation, true, true},
        {ExperienceControlType::Phone, Experience::Hungry_Hungry_Whale,
         ScreenOrientation::AutoRotation, true, true},
        {ExperienceControlType::Phone, Experience::Menu, ScreenOrientation::Portrait, false, false},
        {ExperienceControlType::Phone, Experience::Quiz, ScreenOrientation::Portrait, false, false},
        {ExperienceControlType::Phone, Experience::VRVideoPlayer, ScreenOrientation::LandscapeLeft,
         false, false},
        {ExperienceControlType::Phone, Experience::PhotoOp, ScreenOrientation::LandscapeLeft, false,
         false},
    };
    for (const auto& c : cases) {
        // Puts the flags back to one known state before each row, so that no row can pass on what
        // the previous one left behind.
        Screen::SetAutorotate(true, true, false, false);
        app::ScreenRotation::ApplyOrientation(c.mode, c.experience);
        EXPECT_EQ(Screen::orientation(), c.orientation) << app::ExperienceName(c.experience);
        EXPECT_EQ(Screen::autorotateToPortrait(), c.portrait);
        EXPECT_EQ(Screen::autorotateToPortraitUpsideDown(), c.portrait);
        if (c.landscape) {
            EXPECT_TRUE(Screen::autorotateToLandscapeLeft() &&
                        Screen::autorotateToLandscapeRight());
        }
    }
}

TEST_F(ViewModeTest, TwoModeChangesWithinAQuarterSecondGiveOneOrientationChangeForTheLaterMode) {
    SceneObject::Create("Video")->AddConfigured<app_test::TestExperience>(
        [](auto& t) { t.experience = Experience::VRVideoPlayer; });
    // With this experience open the two modes give different results: Phone leads to LandscapeLeft
    // and Goggles to AutoRotation. The recorded list therefore shows which mode was applied.
    manager_->OpenExperience(Experience::VRVideoPlayer);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    auto* rotation = SceneObject::Create("ScreenRotation")->AddComponent<app::ScreenRotation>();
    // Called by hand because the component starts listening for mode changes here; without it,
    // both SetMode calls below would go unnoticed.
    rotation->OnPairingLoaded(app::LevelPairing{});

    std::vector<ScreenOrientation> seen{Screen::orientation()};
    auto record = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step(0.05f);
            // Compares with the last recorded value, so the list holds one entry per change
            // however many frames a value lasts.
            if (Screen::orientation() != seen.back()) seen.push_back(Screen::orientation());
        }
    };
    SetMode(ExperienceControlType::Goggles);
    // Three steps of 0.05 s make 0.15 s, which is inside the delay. The second mode change must
    // restart the wait, or AutoRotation would show up 0.25 s after the first one.
    record(3);
    SetMode(ExperienceControlType::Phone);
    record(4);
    EXPECT_EQ(seen, std::vector<ScreenOrientation>{
                        ScreenOrientation::Portrait});  // 0.35 s in, 0.2 s after the last
    // Brings the time since the Phone change to 0.35 s, past the delay, so exactly one new entry
    // is due.
    record(3);
    EXPECT_EQ(seen, (std::vector<ScreenOrientation>{ScreenOrientation::Portrait,
                                                    ScreenOrientation::LandscapeLeft}));
}

TEST_F(ViewModeTest, ScreenRotationWaitsForItsPairingAndIgnoresTimeScale) {
    SceneObject::Create("ScreenRotation")->AddComponent<app::ScreenRotation>();
    SetMode(ExperienceControlType::Goggles);
    Advance(0.5f);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);  // not subscribed yet

    SceneObject::FindObjectOfType<app::ScreenRotation>()->OnPairingLoaded(app::LevelPairing{});
    // Stops scaled time, so the delayed change can arrive only if the wait runs on unscaled time.
    Time::SetTimeScale(0.f);
    // The mode is already Goggles from above, so the test passes through Phone to make the final
    // call a real change.
    SetMode(ExperienceControlType::Phone);
    SetMode(ExperienceControlType::Goggles);
    Advance(0.3f);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::AutoRotation);
}

TEST_F(ViewModeTest, OrientationObserverAnnouncesEachChangeOnceAfterAPollingPeriod) {
    std::vector<ScreenOrientation> changes;
    app::DeviceOrientationObserver::OnOrientationChanged().Add(
        this, [&](ScreenOrientation o) { changes.push_back(o); });
    auto* observer =
        SceneObject::Create("Observer")->AddComponent<app::DeviceOrientationObserver>();
    Step();
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    Advance(0.3f);
    EXPECT_TRUE(changes.empty());
    // The change is still unannounced after 0.3 s and must be announced by 0.6 s, which brackets
    // the polling period.
    Advance(0.3f);
    EXPECT_EQ(changes, std::vector<ScreenOrientation>{ScreenOrientation::LandscapeRight});
    EXPECT_EQ(observer->Orientation(), ScreenOrientation::LandscapeRight);
    Advance(1.f);
    EXPECT_EQ(changes.size(), 1u);
    // The event is static and outlives the test, while the listener captures a local vector, so it
    // must be removed before returning.
    app::DeviceOrientationObserver::OnOrientationChanged().Remove(this);
}

TEST_F(ViewModeTest, DeviceScalerScalesOutsideTheEditorOnly) {
    for (bool editor : {false, true}) {
        editor_ = editor;
        RestartEngine();
        SceneObject* model = SceneObject::Create("Model");
        model->AddComponent<app::MobileDeviceScaler>();
        // Comparing with !editor checks both directions: a scale of 0.01 is required outside the
        // editor and must not appear inside it.
        EXPECT_EQ(Math::ApproxEqual(model->transform().localScale(), Vector3(0.01f)), !editor);
    }
}

TEST_F(ViewModeTest, FocusPanelButtonsReplaceTheirListenersAndSetTheFocusMode) {
    std::vector<Ref<Button>> buttons;
    for (const char* name : {"Normal", "Trigger", "Continuous", "Infinity", "Macro"})
        buttons.emplace_back(SceneObject::Create(name)->AddComponent<Button>());
    bool oldListenerRan = false;
    // Added before the panel exists, so it stands for a listener that the panel has to throw away
    // when it takes over the button.
    buttons[0]->onClick.Add(this, [&] { oldListenerRan = true; });
    SceneObject::Create("FocusTest")->AddConfigured<app::FocusTest>([&](app::FocusTest& f) {
        f.normal = buttons[0];
        f.trigger = buttons[1];
        f.continuous = buttons[2];
        f.infinity = buttons[3];
        f.macro = buttons[4];
    });
    const ar::FocusMode modes[] = {ar::FocusMode::Normal, ar::FocusMode::TriggerAuto,
                                   ar::FocusMode::ContinuousAuto, ar::FocusMode::Infinity,
                                   ar::FocusMode::Macro};
    // Normal comes last, when the mode is known to be TriggerAuto, so its check cannot pass merely
    // because the mode was never touched.
    for (int i : {4, 3, 2, 1, 0}) {
        buttons[i]->onClick.Invoke();
        EXPECT_EQ(ar::focusMode(), modes[i]);
    }
    EXPECT_FALSE(oldListenerRan);
}

}  // namespace

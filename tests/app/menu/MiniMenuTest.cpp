// The gutter: shown for Phone mode outside full-screen experiences after its delay, its two
// layouts, the settings slide and the mode buttons; and the per-experience exit buttons.
#include "app/camera/DeviceOrientationObserver.h"
#include "app/menu/ExperienceUIController.h"
#include "app/menu/GutterController.h"
#include "app/menu/MiniMenuController.h"
#include "app/menu/ViewerModeSwitch.h"
#include "tests/app/camera/CameraRigFixture.h"
#include "VantorelUtils/PersistentId.h"
#include "tests/app/core/TestExperience.h"

namespace {

using app::ExperienceControlType;
using app::MiniMenuController;
using Layout = MiniMenuController::GutterOrientation;

class MiniMenu : public app_test::CameraRigFixture {
protected:
    void SetUp() override {
        // The quiz lives in a scene of its own, so opening it means loading that scene and finding
        // its controller by id. The id given here has to match the one set on the manager's
        // quizReference.
        engine::SceneManager::RegisterScene(app::AppManager::kQuizScene, [](engine::Scene&) {
            engine::SceneObject* quiz = engine::SceneObject::Create("QuizController");
            quiz->AddConfigured<Vantorel::Utils::PersistentId>([](auto& id) { id.guid = "quiz-controller"; });
            quiz->AddConfigured<app_test::TestExperience>([](auto& t) { t.experience = app::Experience::Quiz; });
        });
        CameraRigFixture::SetUp();
        manager_->quizReference.guid = "quiz-controller";
        gutter_ = engine::SceneObject::Create("Gutter");
        // The menu stays inactive until its parent and layouts are assigned. It must exist before
        // MakeLayout runs, because the mode buttons built there store a pointer to it.
        menu_ = engine::SceneObject::CreateInactive("MiniMenu")->AddComponent<MiniMenuController>();
        menu_->gutterParent = gutter_;
        // LayoutShown uses the orientation's enum value as an index into this list, so portrait
        // has to come first and landscape second.
        menu_->gutterControllers = {MakeLayout("Portrait"), MakeLayout("Landscape")};
        menu_->sceneObject()->SetActive(true);
        OpenExperience(app::Experience::Menu);
    }
    // Builds one gutter layout under the shared parent: a default and a settings panel, the two
    // buttons that move between them, and a button for each control type.
    app::GutterController* MakeLayout(const std::string& name) {
        engine::SceneObject* o = engine::SceneObject::CreateInactive(name, &gutter_->transform());
        o->AddComponent<engine::InterfaceRect>();
        engine::SceneObject* defaults = engine::SceneObject::Create("Default", &o->transform());
        engine::SceneObject* settings = engine::SceneObject::Create("Settings", &o->transform());
        settings->AddComponent<engine::InterfaceRect>();
        auto* gutter = o->AddComponent<app::GutterController>();
        gutter->UI_Panels = {defaults, settings};
        gutter->offScreenPosition = -300;
        gutter->SwitchToSettingsUIButton = engine::SceneObject::Create("SettingsButton", &o->transform())->AddComponent<engine::Button>();
        gutter->SwitchToDefaultUIButton = engine::SceneObject::Create("BackButton", &o->transform())->AddComponent<engine::Button>();
        // The order of this list fixes the indices the tests use: viewModes[0] is Phone and
        // viewModes[1] is Goggles.
        for (ExperienceControlType type : {ExperienceControlType::Phone, ExperienceControlType::Goggles}) {
            auto* mode = engine::SceneObject::Create("Mode", &o->transform())->AddComponent<app::ViewerModeSwitch>();
            mode->miniMenuController = menu_;
            mode->desiredControlType = type;
            mode->backgroundImage = mode->sceneObject()->AddComponent<engine::Image>();
            mode->buttonSprites = {notSelected_, selected_};
            gutter->viewModes.emplace_back(mode);
        }
        return gutter;
    }
    // Opens an experience through the manager, creating its test object on first use and reusing
    // it from the map later. The quiz is left out because its object arrives with its scene.
    void OpenExperience(app::Experience e) {
        if (e != app::Experience::Quiz && !experiences_[e]) {
            experiences_[e] = engine::SceneObject::Create("Experience")->AddConfigured<app_test::TestExperience>(
                [e](app_test::TestExperience& t) { t.experience = e; });
        }
        manager_->OpenExperience(e);
    }
    bool GutterShown() const { return gutter_->activeSelf(); }
    // Looks at the layout's own active flag, so it can tell which layout is chosen even while the
    // gutter around it is hidden.
    bool LayoutShown(Layout l) const {
        return menu_->gutterControllers[static_cast<std::size_t>(l)]->sceneObject()->activeSelf();
    }

    engine::SceneObject* gutter_ = nullptr;
    MiniMenuController* menu_ = nullptr;
    std::map<app::Experience, app_test::TestExperience*> experiences_;
    // The two sprites carry no content; being separate objects is enough, since the tests compare
    // the pointers.
    std::shared_ptr<engine::Sprite> notSelected_ = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> selected_ = std::make_shared<engine::Sprite>();
};

TEST_F(MiniMenu, Gutter_ShowsHalfASecondAfterSwitchingToPhoneOnlyOutsideVideoAndQuiz) {
    struct Case {
        app::Experience open;
        bool shown;
    } cases[] = {{app::Experience::Menu, true},
                 {app::Experience::VRVideoPlayer, false},
                 {app::Experience::Quiz, false},
                 {app::Experience::Anatomy_Humpback, true}};
    for (const Case& c : cases) {
        // Starting from Goggles makes the later switch to Phone a real change, and 0.6 s lets a
        // pending gutter update run out before the next experience opens.
        SetMode(ExperienceControlType::Goggles);
        Advance(0.6f);
        EXPECT_FALSE(GutterShown());
        OpenExperience(c.open);
        Step();  // the quiz scene comes in
        // Without this check, a quiz or video that failed to open could make a hidden gutter mean
        // nothing.
        ASSERT_EQ(manager_->CurrentExperience(), c.open);
        SetMode(ExperienceControlType::Phone);
        // At 0.4 s the half-second delay is still running; 0.2 s more makes 0.6 s, when the gutter
        // must have made its choice.
        Advance(0.4f);
        EXPECT_FALSE(GutterShown()) << static_cast<int>(c.open);
        Advance(0.2f);
        EXPECT_EQ(GutterShown(), c.shown) << static_cast<int>(c.open);
    }
}

TEST_F(MiniMenu, Gutter_EnableUIShowsOnlyInPhoneModeInTheLayoutOfTheScreen) {
    // The orientation is set first because enabling the gutter has to pick its layout from the
    // screen as it is then. No time is advanced, so EnableUI is expected to act without the delay.
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    menu_->EnableUI();
    EXPECT_TRUE(GutterShown());
    EXPECT_TRUE(LayoutShown(Layout::landscape));
    EXPECT_FALSE(LayoutShown(Layout::portrait));
    menu_->DisableUI();
    SetMode(ExperienceControlType::Goggles);
    menu_->EnableUI();
    EXPECT_FALSE(GutterShown());
}

TEST_F(MiniMenu, Gutter_OrientationPicksTheLayoutAndAnUndeterminedOneKeepsIt) {
    struct Case {
        engine::ScreenOrientation orientation;
        Layout expected;
    } cases[] = {
        {engine::ScreenOrientation::LandscapeRight, Layout::landscape},
        {engine::ScreenOrientation::AutoRotation, Layout::landscape},  // flat on a table: no change
        {engine::ScreenOrientation::PortraitUpsideDown, Layout::portrait},
        {engine::ScreenOrientation::AutoRotation, Layout::portrait},
        {engine::ScreenOrientation::LandscapeLeft, Layout::landscape},
        {engine::ScreenOrientation::Portrait, Layout::portrait},
    };
    for (const Case& c : cases) {
        // The event is raised directly and the screen itself is left alone, so the layout has to
        // follow the value passed to the handler.
        app::DeviceOrientationObserver::OnOrientationChanged().Invoke(c.orientation);
        EXPECT_TRUE(LayoutShown(c.expected)) << static_cast<int>(c.orientation);
        EXPECT_FALSE(LayoutShown(c.expected == Layout::portrait ? Layout::landscape : Layout::portrait));
    }
}

TEST_F(MiniMenu, Gutter_SettingsPanelSlidesInAndOutFromItsButtons) {
    menu_->EnableUI();
    app::GutterController* gutter = menu_->gutterControllers[0].get();
    // The fixture does not set settingsRect, so the gutter must have found it by itself; a null
    // one would be dereferenced on the next line.
    ASSERT_TRUE(gutter->settingsRect);
    // The panel waits at the offScreenPosition of -300 that MakeLayout assigned; sliding in takes
    // it to 0 and sliding out returns it to -300.
    EXPECT_EQ(gutter->settingsRect->anchoredPosition().y, -300.f);
    gutter->SwitchToSettingsUIButton->onClick.Invoke();
    // The slide moves over time, so the end position is read only after 0.3 s and with a small
    // tolerance.
    Advance(0.3f);
    EXPECT_NEAR(gutter->settingsRect->anchoredPosition().y, 0.f, 1e-3f);
    gutter->SwitchToDefaultUIButton->onClick.Invoke();
    Advance(0.3f);
    EXPECT_NEAR(gutter->settingsRect->anchoredPosition().y, -300.f, 1e-3f);
}

TEST_F(MiniMenu, ModeButtons_SwitchTheControlTypeAndShowTheSelectedOneAfterTheDelay) {
    menu_->EnableUI();
    // The sprites are refreshed after a delay, so both checks wait 0.6 s, here and again after the
    // switch.
    Advance(0.6f);
    app::GutterController* gutter = menu_->gutterControllers[0].get();
    EXPECT_EQ(gutter->viewModes[0]->backgroundImage->sprite, selected_);
    EXPECT_EQ(gutter->viewModes[1]->backgroundImage->sprite, notSelected_);
    gutter->viewModes[1]->SwitchToModeType();
    // The control type must change inside the call itself, before any time passes; only the look
    // of the buttons lags behind.
    EXPECT_EQ(build_->controlType(), ExperienceControlType::Goggles);
    Advance(0.6f);
    EXPECT_EQ(gutter->viewModes[0]->backgroundImage->sprite, notSelected_);
    EXPECT_EQ(gutter->viewModes[1]->backgroundImage->sprite, selected_);
}

TEST_F(MiniMenu, ExitButtons_FollowTheControlType) {
    engine::SceneObject* phoneExit = engine::SceneObject::Create("PhoneExit");
    engine::SceneObject* gogglesExit = engine::SceneObject::Create("GogglesExit");
    auto* exits = engine::SceneObject::CreateInactive("Exits")->AddComponent<app::ExperienceUIController>();
    // The list is ordered Phone first, then Goggles, and is filled while the controller is
    // inactive so that it is complete on activation.
    exits->exitGOs = {phoneExit, gogglesExit};
    exits->sceneObject()->SetActive(true);
    exits->SetInitialUI();
    EXPECT_TRUE(phoneExit->activeSelf());
    EXPECT_FALSE(gogglesExit->activeSelf());
    // The exits swap as soon as the mode changes, unlike the gutter, so no time is advanced before
    // the checks.
    SetMode(ExperienceControlType::Goggles);
    EXPECT_FALSE(phoneExit->activeSelf());
    EXPECT_TRUE(gogglesExit->activeSelf());
    // The Phone exit is already hidden at this point, so only the Goggles exit can show that
    // DisableUI did something.
    exits->DisableUI();
    EXPECT_FALSE(gogglesExit->activeSelf());
}

}  // namespace

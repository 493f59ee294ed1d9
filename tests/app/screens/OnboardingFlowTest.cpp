// The first-run flow: the start-up decision, the permission screens, the server check at
// start, the display-mode choice and the junction point.
#include "app/gaze/GazeInputManager.h"
#include "app/screens/OnboardingScreens.h"
#include "app/screens/Screen_AccountDisplay.h"
#include "platform/gallery.h"
#include "platform/mobile.h"
#include "tests/app/screens/OnboardingFixture.h"

namespace app::test {
namespace {

// The setting in which the start-up decision finds the camera's earlier result. The table below
// writes 0 for a refusal and 1 for a grant.
constexpr const char* kCameraSetting = "Permission:android.permission.CAMERA";

using Flow = OnboardingTest;

// Takes each screen's own way forward, so it tests the links between the screens and not just the
// start-up decision.
TEST_F(Flow, FirstStartShowsTermsThenCubeThenCameraThenPhotos) {
    controller_->OpeningVideoFinished();
    EXPECT_TRUE(Active(ScreenID::baseBackground));
    EXPECT_TRUE(Active(ScreenID::termsconditions));

    Click(Screen<Screen_PermissionsTermsConditions>(ScreenID::termsconditions)->_acceptTerms);
    EXPECT_EQ(engine::Settings::GetInt("acceptedTerms"), 1);
    EXPECT_FALSE(Active(ScreenID::termsconditions));
    EXPECT_TRUE(Active(ScreenID::cubeRequired));

    Click(Screen<Screen_PermissionsExplorerCube>(ScreenID::cubeRequired)->hasCubeButton);
    EXPECT_FALSE(Active(ScreenID::cubeRequired));
    EXPECT_TRUE(Active(ScreenID::cameraAccess));

    Screen<Screen_CameraRequest>(ScreenID::cameraAccess)->RequestCameraAccess();
    // The screen closes only after its tweens and the wait that follows. Half a second is too
    // early and a full second is enough.
    Advance(0.5f);
    EXPECT_TRUE(Active(ScreenID::cameraAccess)) << "the screen waits 0.4 s after its tweens";
    Advance(0.5f);
    EXPECT_FALSE(Active(ScreenID::cameraAccess));
    EXPECT_TRUE(Active(ScreenID::photoLibraryAccess));
    EXPECT_TRUE(platform::MobilePermissions::Current().HasUserAuthorizedPermission(platform::kCameraPermission));

    Screen<Screen_PhotoLibraryRequest>(ScreenID::photoLibraryAccess)->RequestLibraryAccess();
    // No time has to pass here: the gallery request is answered within the call and the next
    // screen is up at once.
    EXPECT_TRUE(Active(ScreenID::accountWelcome));
    EXPECT_EQ(platform::GallerySaver::Current().CheckPermission(), platform::GalleryPermission::Granted);
}

TEST_F(Flow, QuittingOnTheCubeScreenStillSkipsItNextStart) {
    engine::Settings::SetInt("acceptedTerms", 1);
    controller_->OpeningVideoFinished();
    ASSERT_TRUE(Active(ScreenID::cubeRequired));
    // No button has been clicked yet. The flag is there already, which is why quitting now still
    // skips the screen at the next start.
    EXPECT_EQ(engine::Settings::GetInt("hasCube"), 1) << "stored when the screen is created";

    // The restart keeps the data folder, so both settings survive it. The camera and the gallery
    // were never asked for, and that alone does not hold up the start: it goes on to the server.
    RestartApp();
    controller_->OpeningVideoFinished();
    EXPECT_FALSE(Active(ScreenID::cubeRequired));
    AwaitChain(1);
    // Nobody is signed in: the server refuses the empty key, which ends on the login screen.
    EXPECT_EQ(ActiveScreens(), "1000000001000000000") << "background and login";
}

TEST_F(Flow, StartUpDecisionStopsAtTheFirstStepNotDone) {
    struct Case {
        const char* what;
        // A value of -1 leaves the setting unwritten, which the start-up treats differently from a
        // stored 0: a camera refused before brings its screen back.
        int terms, cube, camera, gallery;  // -1: never stored
        ScreenID shown;
    };
    const int denied = static_cast<int>(platform::GalleryPermission::Denied);
    const int shouldAsk = static_cast<int>(platform::GalleryPermission::ShouldAsk);
    const Case cases[] = {
        {"first start", -1, -1, -1, -1, ScreenID::termsconditions},
        {"terms accepted", 1, -1, -1, -1, ScreenID::cubeRequired},
        {"camera refused before", 1, 1, 0, -1, ScreenID::cameraAccess},
        {"gallery refused before", 1, 1, 1, denied, ScreenID::photoLibraryAccess},
        {"gallery still to ask goes on to the server", 1, 1, 1, shouldAsk, ScreenID::loginPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartApp();
        // Cleared after the restart, so that nothing stored by earlier cases or while the app was
        // built reaches this one, and before OpeningVideoFinished, which makes the decision.
        engine::Settings::DeleteAll();
        const std::pair<const char*, int> stored[] = {{"acceptedTerms", c.terms},
                                                      {"hasCube", c.cube},
                                                      {kCameraSetting, c.camera},
                                                      {platform::GallerySaver::kPermissionSetting, c.gallery}};
        for (const auto& [key, value] : stored)
            if (value >= 0) engine::Settings::SetInt(key, value);
        controller_->OpeningVideoFinished();
        // Needed for the last row, the one that gets as far as the server. Its empty key is
        // refused there, which leads to the login screen.
        AwaitChain(1);
        EXPECT_TRUE(Active(c.shown));
        EXPECT_TRUE(Active(ScreenID::baseBackground));
    }
}

TEST_F(Flow, RefusedCameraShowsTheDeniedScreenWhoseButtonEndsTheApp) {
    // Set before the opening video ends, because the start-up decision already asks whether the
    // camera is held.
    platform::MobilePermissions::Current().SetRefuseRequests(true);
    engine::Settings::SetInt("acceptedTerms", 1);
    engine::Settings::SetInt("hasCube", 1);
    controller_->OpeningVideoFinished();
    ASSERT_TRUE(Active(ScreenID::cameraAccess)) << "a refusing platform counts the camera as not held";

    Screen<Screen_CameraRequest>(ScreenID::cameraAccess)->RequestCameraAccess();
    // One second covers the tweens and the wait, after which the refusal leads to the denied
    // screen instead of the photo request.
    Advance(1.f);
    EXPECT_TRUE(Active(ScreenID::cameraDenied));
    EXPECT_FALSE(Active(ScreenID::photoLibraryAccess));
    EXPECT_FALSE(engine::Application::isQuitting());
    Screen<Screen_CameraDenied>(ScreenID::cameraDenied)->OpenSettings();
    EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(Flow, RefusedGalleryShowsItsDeniedScreen) {
    platform::GallerySaver::Current().SetRefuseRequests(true);
    // Shows the photo screen directly, as only the step from refusal to its denied screen matters
    // here.
    controller_->ToggleScreenVisibility(ScreenID::photoLibraryAccess, true);
    Screen<Screen_PhotoLibraryRequest>(ScreenID::photoLibraryAccess)->RequestLibraryAccess();
    EXPECT_FALSE(Active(ScreenID::photoLibraryAccess));
    EXPECT_TRUE(Active(ScreenID::photoLibraryDenied));
}

// Marks the terms and the cube as done, so that OpeningVideoFinished goes on to ask the server
// about the stored key. The tests differ in what account is stored and how the server responds.
class StartUpCheck : public OnboardingTest {
protected:
    void SetUp() override {
        OnboardingTest::SetUp();
        engine::Settings::SetInt("acceptedTerms", 1);
        engine::Settings::SetInt("hasCube", 1);
    }
};

TEST_F(StartUpCheck, ReadableRecordWithoutTheLoggedInFlagShowsWelcome) {
    CreateServerAccount("Ann Diver", "ann@example.org", "correct-horse-9");
    // Stores only the key. The server then accepts it and returns the record, but without the
    // logged-in flag the user still has to go through the welcome screen.
    TidewanderServer::UserLogin("ann@example.org", "correct-horse-9",
                                [this](auto&, bool, auto&, auto& token, int) { account_->SetAuthKey(token); });
    // The key is stored by the login's callback, so the answer must be in before the start-up
    // check reads the account.
    AwaitAnswers();
    controller_->OpeningVideoFinished();
    AwaitChain(1);
    EXPECT_EQ(ActiveScreens(), "1100000000000000000") << "background and welcome";
}

TEST_F(StartUpCheck, SignedInUserGoesStraightToDisplayModeWithTheBadge) {
    CreateServerAccount("Ann Diver", "ann@example.org", "correct-horse-9");
    TidewanderServer::UserLogin("ann@example.org", "correct-horse-9", [this](auto&, bool, auto& name, auto& token, int) {
        // The name comes from the server's answer, so the badge text below also shows that
        // registration and login agree on it.
        account_->SetAccountDetails(name, "ann@example.org", token);
        account_->SetIsLoggedIn(true);
    });
    AwaitAnswers();

    controller_->OpeningVideoFinished();
    AwaitChain(1);
    EXPECT_EQ(ActiveScreens(), "1000000100000000000") << "background and display mode";
    auto* badge = Screen<Screen_DisplayMode>(ScreenID::displayMode)->accountIcon.get();
    EXPECT_EQ(badge->labelAccountName->text, "Hi Ann Diver");
    EXPECT_EQ(badge->labelEmailAccount->text, "ann@example.org");
    EXPECT_FALSE(badge->CallOutVisibility());
    // The badge starts closed: its labels are filled in while its panel is still hidden.
    EXPECT_FALSE(badge->accountPanel->activeSelf());
}

// A silent server and a refused key both clear the account, but they end on different screens:
// welcome here, login in the next test.
TEST_F(StartUpCheck, ServerThatDoesNotAnswerClearsTheAccountAndShowsWelcome) {
    account_->SetAccountDetails("Ann", "ann@example.org", "some-key");
    account_->SetIsLoggedIn(true);
    // Redirected before the opening video ends, since that call sends the request.
    TidewanderServer::CreateServerURLs(ClosedServerBase());
    controller_->OpeningVideoFinished();
    AwaitChain(1);
    EXPECT_EQ(ActiveScreens(), "1100000000000000000");
    EXPECT_EQ(account_->Username(), "");
    EXPECT_FALSE(account_->IsLoggedIn());
}

TEST_F(StartUpCheck, RefusedKeyEndsOnTheLoginScreen) {
    // The key was never issued by the running server, so the server does answer, with a refusal.
    account_->SetAccountDetails("Ann", "ann@example.org", "stale-key");
    account_->SetIsLoggedIn(true);
    controller_->OpeningVideoFinished();
    AwaitChain(1);
    EXPECT_EQ(ActiveScreens(), "1000000001000000000") << "background and login";
    EXPECT_EQ(account_->AuthKey(), "");
    EXPECT_FALSE(account_->IsLoggedIn());
}

// No AddMenu here, so nobody can take the choice. The display mode is hidden all the same, and the
// viewer instructions are not shown.
TEST_F(Flow, GogglesWithoutALiveMenuHidesTheDisplayModeAndShowsNothing) {
    controller_->ReturnToDisplayMenu();
    Screen<Screen_DisplayMode>(ScreenID::displayMode)->ChooseGogglesExperience();
    EXPECT_EQ(ActiveScreens(), "0000000000000000000");
}

TEST_F(Flow, DisplayModeChoicesStartTheMenuInThatMode) {
    // The menu has to exist before a choice is made; it records the last control type it is given.
    RecordingMenu* menu = AddMenu();
    controller_->ReturnToDisplayMenu();
    Screen<Screen_DisplayMode>(ScreenID::displayMode)->ChooseGogglesExperience();
    EXPECT_EQ(ActiveScreens(), "0000000010000000000") << "the viewer instructions alone";
    // Choosing goggles only opens the instructions. The menu hears of the choice once they are
    // tapped, while the phone choice below reaches it directly.
    EXPECT_FALSE(menu->chosen.has_value());
    Screen<Screen_VRInstructions>(ScreenID::VRInstructions)->ScreenTapped();
    EXPECT_EQ(ActiveScreens(), "0000000000000000000");
    EXPECT_EQ(menu->chosen, ExperienceControlType::Goggles);

    controller_->ReturnToDisplayMenu();
    Screen<Screen_DisplayMode>(ScreenID::displayMode)->ChoosePhoneExperience();
    EXPECT_EQ(ActiveScreens(), "0000000000000000000");
    // The same menu object held Goggles until now, so reading Phone proves a second call.
    EXPECT_EQ(menu->chosen, ExperienceControlType::Phone);
}

TEST_F(Flow, JunctionPointRerunsTheDisplayModeEnableSteps) {
    account_->SetUsername("Ann");
    controller_->ReturnToDisplayMenu();
    auto* badge = Screen<Screen_DisplayMode>(ScreenID::displayMode)->accountIcon.get();
    ASSERT_EQ(badge->labelAccountName->text, "Hi Ann");

    // The name changes while the display mode is open. The badge takes it over when its screen is
    // enabled again, which is what the junction brings about.
    account_->SetUsername("Ann Diver");
    controller_->ToggleScreenVisibility(ScreenID::junctionPoint, true);
    Step();  // the junction acts on its first frame
    EXPECT_FALSE(Active(ScreenID::junctionPoint));
    EXPECT_TRUE(Active(ScreenID::displayMode));
    EXPECT_EQ(badge->labelAccountName->text, "Hi Ann Diver");
}

TEST_F(Flow, ARWarningBlocksGazeInputWhileShown) {
    auto* gaze = engine::SceneObject::Create("Gaze")->AddComponent<GazeInputManager>();
    engine::SceneObject* black = engine::SceneObject::Create("Black");
    black->SetActive(false);
    // Created inactive so that the button and the background are set before the warning is enabled
    // for the first time. Activating it below is what blocks the gaze input.
    engine::SceneObject* warningObject = engine::SceneObject::CreateInactive("ARWarning");
    auto* button = engine::SceneObject::Create("Continue")->AddComponent<engine::Button>();
    auto* warning = warningObject->AddConfigured<Screen_ARWarning>([&](Screen_ARWarning& w) {
        w.continueButton = button;
        w.blackBackground = black;
    });

    warningObject->SetActive(true);
    EXPECT_FALSE(gaze->AllowInput());
    EXPECT_TRUE(black->activeSelf());
    Click(button);
    EXPECT_FALSE(warning->sceneObject()->activeSelf());
    EXPECT_TRUE(gaze->AllowInput());
    EXPECT_FALSE(black->activeSelf());
    // The warning takes its listener off the button when it closes, so showing it again would not
    // leave two of them there.
    EXPECT_TRUE(button->onClick.Empty());
}

}  // namespace
}  // namespace app::test

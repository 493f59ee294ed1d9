// The server-error dialog: message, icon and continue button by error code, and the store
// link of the upgrade error.
#include "app/core/popups/ErrorUIController.h"
#include "app/server/ErrorHandler.h"
#include "tests/support/EngineTest.h"

namespace {

using app::ErrorUIController;

class ErrorDialog : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The host stays inactive while its fields are filled in, so the component finds its
        // canvas, icons and links in place when SetActive(true) starts it.
        engine::SceneObject* host = engine::SceneObject::CreateInactive("ErrorDialog");
        engine::SceneObject* canvas = engine::SceneObject::Create("DialogCanvas", &host->transform());
        dialog_ = host->AddComponent<ErrorUIController>();
        dialog_->uiCanvas = canvas->AddComponent<engine::Canvas>();
        dialog_->errorImage = engine::SceneObject::Create("Icon", &canvas->transform())->AddComponent<engine::Image>();
        dialog_->errorDisplayLabel = engine::SceneObject::Create("Message", &canvas->transform())->AddComponent<engine::Text>();
        dialog_->dialogConfirmButton = engine::SceneObject::Create("Continue", &canvas->transform())->AddComponent<engine::Button>();
        upgradeIcon_ = std::make_shared<engine::Sprite>();
        serverIcon_ = std::make_shared<engine::Sprite>();
        // Each entry is a code, its icon and whether the continue button shows: 410 shows the
        // button, 500 hides it.
        dialog_->errorDisplayInformation = {{410, upgradeIcon_, true}, {500, serverIcon_, false}};
        // The order matters: the desktop run opens the first link and the Android run opens the
        // second.
        dialog_->appLinks = {"https://store.example/desktop", "https://store.example/android"};
        host->SetActive(true);
        // Start hidden, so that a later Shown() proves the error itself opened the dialog.
        dialog_->HideErrorDialog();
    }
    // Reads the canvas object, not the host: the host stays active while the dialog is hidden, and
    // so can still receive errors.
    bool Shown() const { return dialog_->uiCanvas->sceneObject()->activeSelf(); }
    bool ContinueShown() const { return dialog_->dialogConfirmButton->sceneObject()->activeSelf(); }

    ErrorUIController* dialog_ = nullptr;
    std::shared_ptr<engine::Sprite> upgradeIcon_, serverIcon_;
};

TEST_F(ErrorDialog, ErrorDialog_ShowsTheMessageWithItsCodesIconAndButton) {
    // Raised through the static event instead of a direct call, so the dialog's subscription is
    // tested as well as its handler.
    app::ErrorHandler::OnShowErrorEvent().Invoke(500, "Something went wrong on the server.");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(dialog_->errorDisplayLabel->text, "Something went wrong on the server.");
    EXPECT_EQ(dialog_->errorImage->sprite, serverIcon_);
    EXPECT_FALSE(ContinueShown());
    EXPECT_EQ(dialog_->storedErrorCode, 500);
}

TEST_F(ErrorDialog, ErrorDialog_CodeWithoutAnEntryKeepsThePreviousIconAndButton) {
    dialog_->HandleErrorDialog(410, "Please update");
    // 12002 has no entry in the table. The text changes, but icon, button and storedErrorCode all
    // stay as 410 left them.
    dialog_->HandleErrorDialog(12002, "No connection");
    EXPECT_EQ(dialog_->errorDisplayLabel->text, "No connection");
    EXPECT_EQ(dialog_->errorImage->sprite, upgradeIcon_);
    EXPECT_TRUE(ContinueShown());
    EXPECT_EQ(dialog_->storedErrorCode, 410);
}

TEST_F(ErrorDialog, ErrorDialog_UpgradeContinueOpensTheStorePageAndKeepsTheDialog) {
    dialog_->HandleErrorDialog(410, "Please update");
    // Fires the button's own event, which also proves that the dialog attached its dismiss handler
    // to it.
    dialog_->dialogConfirmButton->onClick.Invoke();
    EXPECT_TRUE(Shown());
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Application::openedUrls().back(), "https://store.example/desktop");
}

TEST_F(ErrorDialog, ErrorDialog_OtherCodesContinueHidesTheDialog) {
    dialog_->HandleErrorDialog(500, "Server");
    // Calls the handler directly because code 500 hides the continue button.
    dialog_->HandleDismissButton();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(engine::Application::openedUrls().empty());
}

TEST_F(ErrorDialog, ErrorDialog_StopsListeningOnlyWhenDestroyed) {
    dialog_->SetEnabled(false);
    dialog_->SetEnabled(true);  // enabling again does not subscribe twice
    EXPECT_EQ(app::ErrorHandler::OnShowErrorEvent().Count(), 1);
    // The immediate form tears the object down within the call, so the count can be checked
    // without stepping a frame.
    engine::DestroyImmediate(dialog_->sceneObject());
    EXPECT_EQ(app::ErrorHandler::OnShowErrorEvent().Count(), 0);
}

class AndroidErrorDialog : public ErrorDialog {
protected:
    engine::EngineConfig Config() override {
        // Takes the parent's configuration and changes the platform alone, so the same dialog and
        // links serve both platforms.
        engine::EngineConfig c = ErrorDialog::Config();
        c.platform = engine::RuntimePlatform::Android;
        return c;
    }
};

TEST_F(AndroidErrorDialog, ErrorDialog_UpgradeOnAndroidOpensTheSecondStorePage) {
    dialog_->HandleErrorDialog(410, "Please update");
    dialog_->HandleDismissButton();
    EXPECT_EQ(engine::Application::openedUrls().back(), "https://store.example/android");
}

}  // namespace

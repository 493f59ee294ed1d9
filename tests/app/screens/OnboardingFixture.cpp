#include "tests/app/screens/OnboardingFixture.h"

#include "app/server/TidewanderServer.h"
#include "content/OnboardingScreens.h"
#include "platform/mobile.h"

namespace app::test {

void OnboardingTest::SetUp() {
    ServerClientTest::SetUp();
    StartStandInServer(server_, serverData_.path());
    platform::RegisterDesktopDatePicker();
    BuildApp();
}

void OnboardingTest::TearDown() {
    ServerClientTest::TearDown();
    TidewanderServer::SetLocalServerOutbox("");
    server_.Stop();
}

void OnboardingTest::BuildApp() {
    TidewanderServer::SetLocalServerURL(server_.BaseUrl());
    TidewanderServer::SetLocalServerOutbox(server_.OutboxFolder().string());
    engine::SceneObject::Create("Server")->AddConfigured<TidewanderServer>(
        [](TidewanderServer& s) { s.buildSettings = AppBuildSettings{}; });
    TidewanderServer::CreateServerURLs(server_.BaseUrl());
    controller_ = content::BuildOnboardingScreens(nullptr);
}

void OnboardingTest::RestartApp() {
    RestartEngine();
    account_ = engine::SceneObject::Create("Account")->AddComponent<AccountManager>();
    BuildApp();
}

RecordingMenu* OnboardingTest::AddMenu() {
    return engine::SceneObject::Create("Menu")->AddConfigured<RecordingMenu>(
        [](RecordingMenu& m) { m.experience = Experience::Menu; });
}

std::string OnboardingTest::ActiveScreens() const {
    std::string flags;
    for (int i = 0; i < kScreenCount; ++i) flags += Active(static_cast<ScreenID>(i)) ? '1' : '0';
    return flags;
}

void OnboardingTest::Click(const engine::Ref<engine::Button>& button) {
    // Each assertion leaves Click only; the calling test continues without the click having been
    // made.
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->IsInteractable()) << button->sceneObject()->name() << " is not interactable";
    button->onClick.Invoke();
}

void OnboardingTest::AwaitChain(int links) {
    // Each round covers the answers now in flight; the next covers requests those answers sent,
    // such as the user record after a login.
    for (int i = 0; i < links; ++i) AwaitAnswers();
}

void OnboardingTest::CreateServerAccount(const std::string& name, const std::string& email,
                                         const std::string& password) {
    Answer registered = Await([&](ServerCallback d) {
        TidewanderServer::UserRegister(name, email, password, "19990101", std::move(d));
    });
    ASSERT_TRUE(registered.success);
    const std::string code = LatestCode();
    Answer activated = Await([&](ServerCallback d) { TidewanderServer::UserRegisterConfirm(email, code, std::move(d)); });
    ASSERT_TRUE(activated.success);
}

}  // namespace app::test

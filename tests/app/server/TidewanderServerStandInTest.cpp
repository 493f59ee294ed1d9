// The client against the real stand-in server on an ephemeral loopback port: an account's
// whole life, signed video addresses, the upgrade signal and a refused key at start.
#include "app/server/ErrorHandler.h"
#include "server/StandInServer.h"
#include "tests/app/server/ServerClientTest.h"

#include <fstream>

namespace app::test {
namespace {

// Runs the client against a complete server, so tests here depend on accounts, codes and keys that
// the server really issued. A test that needs a signed-in account calls SignUp first, which leaves
// the key in account_ for later requests.
class AppServerStandIn : public ServerClientTest {
protected:
    void SetUp() override {
        ServerClientTest::SetUp();
        // The server must start before its address is read, because the port is chosen at the
        // start.
        StartStandInServer(server_, serverData_.path());
        TidewanderServer::CreateServerURLs(server_.BaseUrl());
    }
    void TearDown() override {
        // The client goes first, so that the server has no kept-alive connection to wait for.
        ServerClientTest::TearDown();
        server_.Stop();
    }

    std::string LatestCode() const { return LatestOutboxCode(server_.OutboxFolder()); }

    // Registers, activates with the e-mailed code and signs in; the key goes to the account.
    void SignUp(const std::string& name, const std::string& email, const std::string& password) {
        Answer registered = Await([&](ServerCallback d) {
            TidewanderServer::UserRegister(name, email, password, "20000131", std::move(d));
        });
        // A failed assertion returns from SignUp only, so the test that called it goes on without
        // a signed-in account.
        ASSERT_TRUE(registered.success) << registered.Text();
        EXPECT_EQ(registered.errorCode, 201);

        // Read as soon as registration has been answered, so the server must have put the mail in
        // its outbox by then.
        std::string code = LatestCode();
        ASSERT_FALSE(code.empty());
        Answer activated = Await([&](ServerCallback d) {
            TidewanderServer::UserRegisterConfirm(email, code, std::move(d));
        });
        ASSERT_TRUE(activated.success);
        EXPECT_FALSE(activated.Text().empty());

        std::optional<std::pair<std::string, std::string>> signedIn;
        TidewanderServer::UserLogin(email, password,
                                    [&](auto&, bool success, auto& userName, auto& token, int) {
                                        // signedIn stays empty on a refusal, where the token
                                        // argument would hold an error text instead of a key.
                                        if (success) signedIn.emplace(userName, token);
                                    });
        AwaitAnswers();
        ASSERT_TRUE(signedIn.has_value());
        EXPECT_EQ(signedIn->first, name);
        // From here on, requests that send the key header carry this key, which GetUserInfo and
        // GetVideoURL do.
        account_->SetAuthKey(signedIn->second);
    }

    // Declared before server_ and so destroyed after it: the folder outlives the server that keeps
    // its data there.
    testing_support::TempFolder serverData_;
    tidewander::server::StandInServer server_;
};

TEST_F(AppServerStandIn, RegisterActivateSignInAndReadTheUserRecord) {
    SignUp("Ann Diver", "ann@example.org", "correct-horse-9");
    Answer user = Await([](ServerCallback d) { TidewanderServer::GetUserInfo(std::move(d)); });
    ASSERT_TRUE(std::holds_alternative<UserInfo>(user.data));
    EXPECT_EQ(std::get<UserInfo>(user.data).name, "Ann Diver");
}

TEST_F(AppServerStandIn, RefusedRegistrationGivesTheFirstFieldMessage) {
    Answer refused = Await([](ServerCallback d) {
        TidewanderServer::UserRegister("Ann", "not-an-address", "correct-horse-9", "20000131",
                                       std::move(d));
    });
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.errorCode, 400);
    // The wording belongs to the server, so the test asks only that some text arrives.
    EXPECT_FALSE(refused.Text().empty());
}

TEST_F(AppServerStandIn, VideoAddressIsSignedAndTheUpgradeMarkerGives410) {
    SignUp("Ann Diver", "ann@example.org", "correct-horse-9");
    std::filesystem::create_directories(server_.MediaFolder());
    // A line of text is enough, since the test looks at the address and the status and does not
    // play the file.
    std::ofstream(server_.MediaFolder() / "Reef.mp4") << "not really a video";

    Answer video = Await(
        [](ServerCallback d) { TidewanderServer::GetVideoURL("Reef.mp4", 600, std::move(d)); });
    ASSERT_TRUE(std::holds_alternative<URLData>(video.data));
    EXPECT_NE(std::get<URLData>(video.data).url.find("Reef.mp4"), std::string::npos);

    Answer probe = Await(
        [](ServerCallback d) { TidewanderServer::GetServerTest("Reef.mp4", false, std::move(d)); });
    EXPECT_TRUE(probe.success);
    // The file and the account are the same as in the probe before, so the upgrade flag alone
    // turns success into 410.
    Answer outdated = Await(
        [](ServerCallback d) { TidewanderServer::GetServerTest("Reef.mp4", true, std::move(d)); });
    EXPECT_FALSE(outdated.success);
    EXPECT_EQ(outdated.errorCode, 410);
}

TEST_F(AppServerStandIn, RefusedKeyAtStartSignsTheStoredAccountOut) {
    // This key was not issued by the server just started, so the start-up check is refused.
    account_->SetAccountDetails("Ann", "ann@example.org", "expired-token");
    account_->SetIsLoggedIn(true);
    std::vector<int> raised;
    ErrorHandler::OnShowErrorEvent().Add(this, [&raised](int code, std::string) { raised.push_back(code); });

    auto* client = engine::SceneObject::Create("Server")->AddComponent<TidewanderServer>();
    client->InitServerCredentials();
    AwaitAnswers();
    // The listener refers to the local vector, so it has to go before the test returns.
    ErrorHandler::OnShowErrorEvent().Remove(this);

    EXPECT_EQ(account_->Username(), "");
    EXPECT_EQ(account_->AuthKey(), "");
    EXPECT_FALSE(account_->IsLoggedIn());
    // The sign-out is silent: name, key and signed-in state are cleared without an error event.
    EXPECT_TRUE(raised.empty());
}

TEST_F(AppServerStandIn, NoAnswerAtStartKeepsTheStoredAccount) {
    account_->SetAccountDetails("Ann", "ann@example.org", "some-token");
    // The address table still names the stopped server, so the check gets no response. That says
    // nothing about whether the key is valid, so the stored account is kept, unlike after a
    // refusal.
    server_.Stop();
    engine::SceneObject::Create("Server")->AddComponent<TidewanderServer>()->InitServerCredentials();
    AwaitAnswers();
    EXPECT_EQ(account_->Username(), "Ann");
    EXPECT_EQ(account_->AuthKey(), "some-token");
}

}  // namespace
}  // namespace app::test

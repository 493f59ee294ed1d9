/*
 * Checks what the account manager keeps across runs and where it puts it. Name and signed-in flag
 * go to the settings, while the key goes to the secure store, a separate file in the data folder.
 * A restart over that folder followed by a new manager stands for the next launch of the app.
 * Other tests write to the settings directly and check when the manager reads them again.
 */
#include "app/server/AccountManager.h"
#include "app/server/AppPlatformServices.h"
#include "tests/support/EngineTest.h"

#include <fstream>
#include <iterator>

namespace app::test {
namespace {

class AppServerAccountManager : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        account_ = Create();
    }
    static AccountManager* Create() {
        return engine::SceneObject::Create("Account")->AddComponent<AccountManager>();
    }
    // A fresh run over the same data folder.
    AccountManager* Reload() {
        // The restart drops the old scene, so account_ must not be used after this call; tests go
        // on with the returned manager.
        RestartEngine();
        return Create();
    }
    std::string StoreFileBytes() const {
        // A file that cannot be opened reads as an empty string, so the caller checks for that
        // first.
        std::ifstream in(data_ / platform::SecureStore::kStoreFileName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    AccountManager* account_ = nullptr;
};

TEST_F(AppServerAccountManager, StartsSignedOutWhenNothingIsStored) {
    EXPECT_EQ(account_->Username(), "");
    EXPECT_EQ(account_->EmailAccount(), "");
    EXPECT_EQ(account_->AuthKey(), "");
    EXPECT_FALSE(account_->IsLoggedIn());
}

TEST_F(AppServerAccountManager, EveryValueSurvivesARestart) {
    EXPECT_TRUE(account_->SetAccountDetails("Ann", "ann@example.org", "token-abc"));
    account_->SetIsLoggedIn(true);
    AccountManager* next = Reload();
    EXPECT_EQ(next->Username(), "Ann");
    EXPECT_EQ(next->EmailAccount(), "ann@example.org");
    EXPECT_EQ(next->AuthKey(), "token-abc");
    EXPECT_TRUE(next->IsLoggedIn());
}

TEST_F(AppServerAccountManager, SettersWriteThroughWithoutWaitingForShutdown) {
    account_->SetUsername("Ann");
    account_->SetIsLoggedIn(true);
    // A second store on the same database sees only what was flushed.
    engine::SettingsStore other(engine::Engine::Current().settings().path());
    EXPECT_EQ(other.GetString(AccountManager::KEY_USERNAME), "Ann");
    EXPECT_EQ(other.GetInt(AccountManager::KEY_LOGGED_IN), 1);
}

TEST_F(AppServerAccountManager, TheAccountKeyIsNeverInTheSettingsOrInPlainText) {
    account_->SetAuthKey("token-plaintext-check");
    EXPECT_FALSE(engine::Settings::HasKey(AccountManager::KEY_AUTHKEY));
    std::string sealed = StoreFileBytes();
    // Rules out an empty file, in which the two searches below would trivially find nothing. The
    // name of the entry must be unreadable as well as its value.
    EXPECT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find("token-plaintext-check"), std::string::npos);
    EXPECT_EQ(sealed.find("authKey"), std::string::npos);
}

TEST_F(AppServerAccountManager, StoredLoggedInOtherThanOneReadsAsSignedOut) {
    // Written past the manager, so it has to be told to read again. Only 1 means signed in; 2 does
    // not count as true.
    engine::Settings::SetInt(AccountManager::KEY_LOGGED_IN, 2);
    account_->RetrieveAccountValues();
    EXPECT_FALSE(account_->IsLoggedIn());
    engine::Settings::SetInt(AccountManager::KEY_LOGGED_IN, 1);
    account_->RetrieveAccountValues();
    EXPECT_TRUE(account_->IsLoggedIn());
}

TEST_F(AppServerAccountManager, NameEmailPairingChangesOnlyTheNonEmptyValues) {
    account_->SetAccountDetails("Ann", "ann@example.org", "k");
    account_->SetNameEmailPairing("", "new@example.org");
    EXPECT_EQ(account_->Username(), "Ann");
    EXPECT_EQ(account_->EmailAccount(), "new@example.org");
    account_->SetNameEmailPairing("Bo", "");
    EXPECT_EQ(account_->Username(), "Bo");
    EXPECT_EQ(account_->EmailAccount(), "new@example.org");
}

TEST_F(AppServerAccountManager, ClearValuesSignsOutAndKeepsTheRememberedPassword) {
    account_->SetAccountDetails("Ann", "ann@example.org", "token-abc");
    account_->SetIsLoggedIn(true);
    // Shares the secure store with the key, so signing out must clear the key and leave this
    // entry. Checking after a reload shows that the stored copies are gone, not just the values in
    // memory.
    AppPlatformServices::SecureStore().Set("password", "remembered");
    account_->LogOut();
    AccountManager* next = Reload();
    EXPECT_EQ(next->Username(), "");
    EXPECT_EQ(next->EmailAccount(), "");
    EXPECT_EQ(next->AuthKey(), "");
    EXPECT_FALSE(next->IsLoggedIn());
    EXPECT_EQ(AppPlatformServices::SecureStore().Get("password"), "remembered");
}

TEST_F(AppServerAccountManager, ValuesStoredWhileDisabledAreReadWhenEnabledAgain) {
    account_->SetEnabled(false);
    // The manager is disabled and is not told of this write; enabling it must trigger the read.
    engine::Settings::SetString(AccountManager::KEY_USERNAME, "Stored Later");
    account_->SetEnabled(true);
    EXPECT_EQ(account_->Username(), "Stored Later");
}

}  // namespace
}  // namespace app::test

/*
 * Keeps the account in four members and mirrors them in storage. Getters read the members alone,
 * while a setter changes its member first and then the store. Init loads the members, and signing
 * out or taking new details goes through the same setters, so no second write path has to be kept
 * in step.
 */
#include "app/server/AccountManager.h"

#include "app/server/AppPlatformServices.h"

namespace app {

void AccountManager::SetUsername(std::string value) {
    username = std::move(value);
    engine::Settings::SetString(KEY_USERNAME, username);
    engine::Settings::Flush();
}

void AccountManager::SetEmailAccount(std::string value) {
    emailAccount = std::move(value);
    engine::Settings::SetString(KEY_EMAIL, emailAccount);
    engine::Settings::Flush();
}

void AccountManager::SetAuthKey(std::string value) {
    authKey = std::move(value);
    // The secure store writes through on every change; an empty key leaves nothing behind.
    auto& store = AppPlatformServices::SecureStore();
    bool stored = authKey.empty() ? store.Delete(KEY_AUTHKEY) : store.Set(KEY_AUTHKEY, authKey);
    // The member already holds the new key, so a failed write does not undo it for this run.
    if (!stored) engine::Log::Warning("The account key could not be stored.");
}

void AccountManager::SetIsLoggedIn(bool value) {
    isLoggedIn = value;
    engine::Settings::SetInt(KEY_LOGGED_IN, value ? 1 : 0);
    engine::Settings::Flush();
}

void AccountManager::Init() {
    MonoSingleton::Init();
    RetrieveAccountValues();
}

void AccountManager::RetrieveAccountValues() {
    username = engine::Settings::GetString(KEY_USERNAME);
    emailAccount = engine::Settings::GetString(KEY_EMAIL);
    // A missing key reads as empty, the same state that signing out leaves.
    authKey = AppPlatformServices::SecureStore().Get(KEY_AUTHKEY).value_or("");
    isLoggedIn = engine::Settings::GetInt(KEY_LOGGED_IN) == 1;
}

void AccountManager::ClearValues() {
    SetUsername("");
    SetEmailAccount("");
    SetAuthKey("");
    SetIsLoggedIn(false);
}

void AccountManager::LogOut() { ClearValues(); }

bool AccountManager::SetAccountDetails(std::string_view name, std::string_view email,
                                       std::string_view key) {
    // Empty arguments overwrite here, unlike in SetNameEmailPairing, and the logged-in flag is
    // left to the caller.
    SetUsername(std::string(name));
    SetEmailAccount(std::string(email));
    SetAuthKey(std::string(key));
    return true;
}

bool AccountManager::SetNameEmailPairing(std::string_view name, std::string_view email) {
    if (!name.empty()) SetUsername(std::string(name));
    if (!email.empty()) SetEmailAccount(std::string(email));
    return true;
}

}  // namespace app

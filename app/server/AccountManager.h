#pragma once
// The signed-in user's account: name, e-mail address, account key and logged-in flag. Every
// change is written through to storage at once (the key to the secure credential store, the
// rest to the settings store) and everything is read back whenever the singleton initialises.
#include "VantorelUtils/MonoSingleton.h"

#include <string>
#include <string_view>

namespace app {

class AccountManager : public Vantorel::Utils::MonoSingleton<AccountManager> {
public:
    static constexpr const char* KEY_USERNAME = "username";
    static constexpr const char* KEY_EMAIL = "email";
    static constexpr const char* KEY_AUTHKEY = "authKey";
    static constexpr const char* KEY_LOGGED_IN = "loggedIn";

    const std::string& Username() const { return username; }
    void SetUsername(std::string value);
    const std::string& EmailAccount() const { return emailAccount; }
    void SetEmailAccount(std::string value);
    // The key every request with the account header sends; empty when nobody is signed in.
    const std::string& AuthKey() const { return authKey; }
    void SetAuthKey(std::string value);
    bool IsLoggedIn() const { return isLoggedIn; }
    void SetIsLoggedIn(bool value);

    void Init() override;
    void RetrieveAccountValues();
    // Signs out: every value empty. The remembered password is not an account value and stays.
    void ClearValues();
    void LogOut();
    bool SetAccountDetails(std::string_view name, std::string_view email, std::string_view key);
    // Only the non-empty ones change.
    bool SetNameEmailPairing(std::string_view name, std::string_view email);

private:
    std::string username;
    std::string emailAccount;
    std::string authKey;
    bool isLoggedIn = false;
};

}  // namespace app

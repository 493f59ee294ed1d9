#pragma once
// The account paths: login, registration and activation, codes by e-mail, password reset,
// and the signed-in user's record.
#include "server/AccessKeys.h"
#include "server/AccountStore.h"
#include "server/Credentials.h"
#include "server/FormErrors.h"
#include "server/MailOutbox.h"
#include "server/RateLimiter.h"
#include "server/ServerConfig.h"

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tidewander::server {

class AccountRoutes {
public:
    using Clock = std::function<std::int64_t()>;

    AccountRoutes(const ServerConfig& config, Clock clock, AccountStore& store,
                  Credentials& credentials, AccessKeys& keys, MailOutbox& outbox);

    void Register(httplib::Server& server);

private:
    void Login(const httplib::Request& req, httplib::Response& res);
    void Registration(const httplib::Request& req, httplib::Response& res);
    void ConfirmRegistration(const httplib::Request& req, httplib::Response& res);
    void ResendRegistrationCode(const httplib::Request& req, httplib::Response& res);
    void ForgotPassword(const httplib::Request& req, httplib::Response& res);
    void ResetPassword(const httplib::Request& req, httplib::Response& res);
    void ResendEmailChangeCode(const httplib::Request& req, httplib::Response& res);
    void ConfirmEmailChange(const httplib::Request& req, httplib::Response& res);
    void GetUser(const httplib::Request& req, httplib::Response& res);
    void PatchUser(const httplib::Request& req, httplib::Response& res);

    void ChangeProfile(const httplib::Request& req, httplib::Response& res, const Account& account);
    void ChangePassword(const httplib::Request& req, httplib::Response& res,
                        const Account& account);

    // The account named by an {"email"} body that a code is to be mailed to, or a 400, 429 or
    // 404 answer; the request counts against the mail limits before the account is looked up.
    std::optional<Account> AccountToMail(const httplib::Request& req, httplib::Response& res,
                                         FormErrors& form);
    // The signed-in account of the request, or a 403 answer.
    std::optional<Account> Authenticate(const httplib::Request& req, httplib::Response& res);
    // Counts one attempt against the client address and the account; a 429 answer past either
    // limit.
    bool WithinLimits(RateLimiter& byAddress, RateLimiter& byAccount, const httplib::Request& req,
                      const std::string& email, httplib::Response& res);
    void TooManyAttempts(const httplib::Request& req, httplib::Response& res);
    // The address limits count against: the sender, or the client a trusted balancer names.
    std::string ClientAddress(const httplib::Request& req) const;
    void SendCode(const Account& account, CodePurpose purpose, const std::string& to);
    // Answers the failure of a code check on the "code" field; true when the code was accepted.
    bool AcceptCode(CodeCheck check, FormErrors& form, httplib::Response& res);

    const ServerConfig& config_;
    Clock clock_;
    AccountStore& store_;
    Credentials& credentials_;
    AccessKeys& keys_;
    MailOutbox& outbox_;
    RateLimiter loginByAddress_;
    RateLimiter loginFailuresByAccountAndAddress_;
    RateLimiter loginFailuresByAccount_;
    RateLimiter codeByAddress_;
    RateLimiter codeByAccount_;
    RateLimiter registrationByAddress_;
    RateLimiter mailByAddress_;
    RateLimiter mailByAccount_;
};

}  // namespace tidewander::server

/*
 * Answers the account requests: Register ties each path to a handler, and the handlers work
 * through the store, the credentials, the access keys and the mail outbox. The usual order is to
 * read the body, check its fields, count the request against the rate limits, and only then touch
 * accounts. A helper that returns false or nothing has already written the answer, so its caller
 * just returns. Codes span two requests: SendCode stores a hash and mails the code, and a later
 * request brings the code back for CheckCode, whose result AcceptCode turns into an answer.
 * Handlers keep no request state in the object.
 */
#include "server/AccountRoutes.h"

#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "server/AccountValidation.h"
#include "server/JsonAnswer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace tidewander::server {
namespace {

// ReadBody fills one of these records per request. Their member names are also the field names
// that the forms report problems on, so a rename has to be made in the handler too.
struct LoginBody {
    std::string username, password;
};
TW_RECORD(LoginBody, username, password)

struct RegistrationBody {
    std::string name, email, password, birthDate;
};
TW_RECORD(RegistrationBody, name, email, password, birthDate)

struct CodeBody {
    // Shared by ConfirmRegistration and ConfirmEmailChange; in the second, the address is the new
    // one.
    std::string email, code;
};
TW_RECORD(CodeBody, email, code)

struct EmailBody {
    std::string email;
};
TW_RECORD(EmailBody, email)

struct ResetPasswordBody {
    std::string email, code, password;
};
TW_RECORD(ResetPasswordBody, email, code, password)

struct ProfileBody {
    std::string name, email;
};
TW_RECORD(ProfileBody, name, email)

struct PasswordBody {
    std::string password;
};
TW_RECORD(PasswordBody, password)

const char* kNoAccount = "No account matches these details.";
const char* kEmailTaken = "This e-mail address is already registered.";
const char* kAlreadyActivated = "This account is already activated.";

// Reads the body as the record, or answers 400 naming the member that is not a string.
template <typename T>
std::optional<T> ReadBody(const httplib::Request& req, httplib::Response& res, FormErrors& form) {
    // A failed result either names the offending member or leaves the field empty, in which case
    // the problem is reported on "body".
    auto result = engine::JsonUtility::FromJson<T>(req.body);
    if (result) return std::move(*result.value);
    if (!result.field.empty())
        form.Add(result.field, "This value should be of type string.");
    else
        form.Add("body", "The request body must be a JSON object.");
    JsonAnswer::Send(res, 400, form.ToJson());
    return std::nullopt;
}

// Adds a problem without answering, so a handler can run all its checks and report every bad field
// in one 400 answer.
void Check(FormErrors& form, const char* field, const std::optional<std::string>& problem) {
    if (problem) form.Add(field, *problem);
}

// Answers 400 with the form when any check failed.
bool Refused(const FormErrors& form, httplib::Response& res) {
    // An empty form leaves the response untouched, and the handler goes on to build its own
    // answer.
    if (form.Empty()) return false;
    JsonAnswer::Send(res, 400, form.ToJson());
    return true;
}

// Answers 400 with the form, `message` added on `field`.
void Refuse(FormErrors& form, const char* field, const char* message, httplib::Response& res) {
    // With this entry added the form is no longer empty, so Refused sends the answer.
    form.Add(field, message);
    Refused(form, res);
}

std::string Lowered(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return text;
}

// ChangeProfile uses this to tell a new address, which needs a code, from the same one in other
// letter case.
bool SameAddress(const std::string& a, const std::string& b) {
    return Lowered(a) == Lowered(b);
}

// Lists the members a client may see. The password hash, id and activation flag stay out, and a
// member added to Account is not sent until it is named here.
engine::Json UserRecord(const Account& account) {
    return {{"name", account.name}, {"email", account.email}, {"birthDate", account.birthDate}};
}

engine::Json Message(const char* text) {
    return {{"message", text}};
}

}  // namespace

// Limits and the window length are read from the configuration here, once. The configuration
// itself is kept by reference, as are the store and the other services, so all of them must
// outlive this object.
AccountRoutes::AccountRoutes(const ServerConfig& config, Clock clock, AccountStore& store,
                             Credentials& credentials, AccessKeys& keys, MailOutbox& outbox)
    : config_(config),
      clock_(std::move(clock)),
      store_(store),
      credentials_(credentials),
      keys_(keys),
      outbox_(outbox),
      loginByAddress_(store, "login/address", config.loginAttemptsPerAddress, config.rateWindowSeconds),
      loginFailuresByAccountAndAddress_(store, "login-failures/account+address",
                                        config.loginFailuresPerAccountAndAddress, config.rateWindowSeconds),
      loginFailuresByAccount_(store, "login-failures/account", config.loginFailuresPerAccount,
                              config.rateWindowSeconds),
      codeByAddress_(store, "code/address", config.codeAttemptsPerAddress, config.rateWindowSeconds),
      codeByAccount_(store, "code/account", config.codeAttemptsPerAccount, config.rateWindowSeconds),
      registrationByAddress_(store, "registration/address", config.registrationsPerAddress,
                             config.rateWindowSeconds),
      mailByAddress_(store, "mail/address", config.mailRequestsPerAddress, config.rateWindowSeconds),
      mailByAccount_(store, "mail/account", config.mailRequestsPerAccount, config.rateWindowSeconds) {}

std::string AccountRoutes::ClientAddress(const httplib::Request& req) const {
    // The forwarded header counts only when the direct peer is the configured proxy; from any
    // other sender it is ignored, since a client can write anything into it.
    if (config_.trustedProxy.empty() || req.remote_addr != config_.trustedProxy) return req.remote_addr;
    // The balancer appends the address it saw last; what comes before may be made up.
    const std::string forwarded = req.get_header_value("X-Forwarded-For");
    // Takes the text after the last comma: "a, b" gives " b", trimmed below to "b". Without a
    // comma the whole header is used.
    const auto comma = forwarded.rfind(',');
    std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
    // A value of spaces only is erased whole here, because find_first_not_of returns npos. The
    // next line then computes npos + 1, which wraps to 0, and erases nothing more.
    last.erase(0, last.find_first_not_of(' '));
    last.erase(last.find_last_not_of(' ') + 1);
    // A missing or blank header falls back to the proxy's own address, so such requests share one
    // counter.
    return last.empty() ? req.remote_addr : last;
}

void AccountRoutes::Register(httplib::Server& server) {
    // Turns a member function into a callback for the server. The callback captures `this`, so
    // this object must live as long as the server can call it; the handler pointer is copied, so
    // `bind` itself may go out of scope.
    auto bind =
        [this](void (AccountRoutes::*handler)(const httplib::Request&, httplib::Response&)) {
            return [this, handler](const httplib::Request& req, httplib::Response& res) {
                (this->*handler)(req, res);
            };
        };
    server.Post("/auth/login", bind(&AccountRoutes::Login));
    server.Post("/auth/register", bind(&AccountRoutes::Registration));
    server.Post("/auth/register/confirm", bind(&AccountRoutes::ConfirmRegistration));
    server.Post("/auth/register/resend-code", bind(&AccountRoutes::ResendRegistrationCode));
    server.Post("/auth/forgot-password", bind(&AccountRoutes::ForgotPassword));
    server.Post("/auth/reset-password", bind(&AccountRoutes::ResetPassword));
    server.Post("/auth/user/resend-code", bind(&AccountRoutes::ResendEmailChangeCode));
    server.Post("/auth/user/confirm-email", bind(&AccountRoutes::ConfirmEmailChange));
    server.Get("/user", bind(&AccountRoutes::GetUser));
    server.Patch("/user", bind(&AccountRoutes::PatchUser));
}

// Counts every well-formed request by client address, but counts failures separately, per account
// and per account with address.
void AccountRoutes::Login(const httplib::Request& req, httplib::Response& res) {
    FormErrors form{"username", "password"};
    auto body = ReadBody<LoginBody>(req, res, form);
    if (!body) return;
    auto now = clock_();
    // Lowered so that changing the letter case of the name does not open a fresh failure counter;
    // the store ignores case in its lookup as well.
    std::string account = Lowered(body->username);
    const std::string client = ClientAddress(req);
    // The line break separates the two parts, so that "ab" with "c" and "a" with "bc" give
    // different keys.
    std::string accountAndAddress = account + '\n' + client;
    // Runs before the password check, so an exhausted counter refuses even the right password
    // until its window ends. Only the first test counts this request; the failure counters are
    // recorded further down.
    if (!loginByAddress_.Allow(client, now) ||
        loginFailuresByAccountAndAddress_.IsExhausted(accountAndAddress, now) ||
        loginFailuresByAccount_.IsExhausted(account, now))
        return TooManyAttempts(req, res);
    auto found = store_.FindByEmail(body->username);
    // An unknown address and a wrong password share this branch, so both give the same answer and
    // both count as failures.
    if (!found || !credentials_.VerifyPassword(body->password, found->passwordHash)) {
        loginFailuresByAccountAndAddress_.Record(accountAndAddress, now);
        loginFailuresByAccount_.Record(account, now);
        return JsonAnswer::Error(res, 401, "Invalid credentials.");
    }
    // Clears only this client's failures. Those counted for the account as a whole stay, so a
    // success here does not wipe out failures made from other addresses.
    loginFailuresByAccountAndAddress_.Reset(accountAndAddress);
    // Tested after the password, so only someone who knows the password learns that the account is
    // not activated.
    if (!found->activated)
        return JsonAnswer::Error(res, 401, "This account has not been activated yet.");
    JsonAnswer::Send(res, 200, {{"name", found->name}, {"token", keys_.Issue(found->id, now)}});
}

void AccountRoutes::Registration(const httplib::Request& req, httplib::Response& res) {
    FormErrors form{"name", "email", "password", "birthDate"};
    auto body = ReadBody<RegistrationBody>(req, res, form);
    if (!body) return;
    Check(form, "name", AccountValidation::CheckName(body->name));
    Check(form, "email", AccountValidation::CheckEmail(body->email));
    Check(form, "password", AccountValidation::CheckPassword(body->password));
    Check(form, "birthDate", AccountValidation::CheckBirthDate(body->birthDate, clock_()));
    if (Refused(form, res)) return;
    // Counted after the field checks, so a mistyped form does not use up a registration, while a
    // try with a taken address does.
    if (!registrationByAddress_.Allow(ClientAddress(req), clock_())) return TooManyAttempts(req, res);
    // Hashing is costly in memory and time, so a taken address is refused before it.
    if (store_.FindByEmail(body->email)) return Refuse(form, "email", kEmailTaken, res);

    // Follows the member order of Account: the id is 0 until the store assigns one, and the
    // account starts out not activated.
    Account account{
        0,    body->name, body->email, credentials_.HashPassword(body->password), body->birthDate,
        false};
    auto id = store_.CreateAccount(account, clock_());
    // Another request may register the address between the lookup above and this insert, so the
    // store's refusal gets the same answer.
    if (!id) return Refuse(form, "email", kEmailTaken, res);
    account.id = *id;
    // Needs the id assigned just above, because the code is stored under it.
    SendCode(account, CodePurpose::Activation, account.email);
    JsonAnswer::Send(res, 201, UserRecord(account));
}

void AccountRoutes::ConfirmRegistration(const httplib::Request& req, httplib::Response& res) {
    FormErrors form{"email", "code"};
    auto body = ReadBody<CodeBody>(req, res, form);
    if (!body) return;
    Check(form, "email", AccountValidation::CheckEmail(body->email));
    Check(form, "code", AccountValidation::CheckCode(body->code));
    if (Refused(form, res)) return;
    // Counted before the lookup, so tries with addresses that have no account use up the limits
    // too.
    if (!WithinLimits(codeByAddress_, codeByAccount_, req, body->email, res)) return;

    auto account = store_.FindByEmail(body->email);
    if (!account) return JsonAnswer::Error(res, 404, kNoAccount);
    // Comes before CheckCode, so a repeated confirmation gets this answer instead of one about a
    // missing code.
    if (account->activated) return Refuse(form, "email", kAlreadyActivated, res);
    auto now = clock_();
    if (!AcceptCode(store_.CheckCode(account->id, CodePurpose::Activation,
                                     credentials_.HashCode(body->code), now),
                    form, res))
        return;
    store_.SetActivated(account->id);
    // Confirming also signs the user in: the answer carries a token, and no separate login is
    // needed.
    JsonAnswer::Send(res, 200, {{"token", keys_.Issue(account->id, now)}});
}

void AccountRoutes::ResendRegistrationCode(const httplib::Request& req, httplib::Response& res) {
    FormErrors form{"email"};
    auto account = AccountToMail(req, res, form);
    if (!account) return;
    // An activated account has no use for an activation code, so the request ends here without a
    // mail.
    if (account->activated) return Refuse(form, "email", kAlreadyActivated, res);
    SendCode(*account, CodePurpose::Activation, account->email);
    JsonAnswer::Send(res, 200, Message("A new code has been sent."));
}

void AccountRoutes::ForgotPassword(const httplib::Request& req, httplib::Response& res) {
    FormErrors form{"email"};
    auto account = AccountToMail(req, res, form);
    if (!account) return;
    // Works for an account that is not activated yet as well, since ResetPassword completes the
    // activation.
    SendCode(*account, CodePurpose::PasswordReset, account->email);
    JsonAnswer::Send(res, 200, Message("A password reset code has been sent."));
}

void AccountRoutes::ResetPassword(const httplib::Request& req, httplib::Response& res) {
    FormErrors form{"email", "code", "password"};
    auto body = ReadBody<ResetPasswordBody>(req, res, form);
    if (!body) return;
    Check(form, "email", AccountValidation::CheckEmail(body->email));
    Check(form, "code", AccountValidation::CheckCode(body->code));
    // Checked before the code is tried: an accepted code is used up, and a password refused
    // afterwards would cost the user a new mail.
    Check(form, "password", AccountValidation::CheckPassword(body->password));
    if (Refused(form, res)) return;
    if (!WithinLimits(codeByAddress_, codeByAccount_, req, body->email, res)) return;

    auto account = store_.FindByEmail(body->email);
    if (!account) return JsonAnswer::Error(res, 404, kNoAccount);
    auto check = store_.CheckCode(account->id, CodePurpose::PasswordReset,
                                  credentials_.HashCode(body->code), clock_());
    if (!AcceptCode(check, form, res)) return;
    store_.SetPasswordHash(account->id, credentials_.HashPassword(body->password));
    // The code proved the address, so a reset also completes an unfinished activation.
    store_.SetActivated(account->id);
    // Ends the sessions opened with the old password. It follows the new hash, so a token obtained
    // with the old password in between goes too. No new token is issued; the user logs in again.
    keys_.RevokeAll(account->id);
    JsonAnswer::Send(res, 200, Message("Your password has been changed."));
}

void AccountRoutes::ResendEmailChangeCode(const httplib::Request& req, httplib::Response& res) {
    FormErrors form{"email"};
    auto body = ReadBody<EmailBody>(req, res, form);
    if (!body) return;
    Check(form, "email", AccountValidation::CheckEmail(body->email));
    if (Refused(form, res)) return;
    if (!WithinLimits(mailByAddress_, mailByAccount_, req, body->email, res)) return;
    // Looks for the address among the pending changes, not among the accounts, since it does not
    // belong to this account yet. The pair holds the account id and the pending address.
    auto pending = store_.FindPendingEmailChange(body->email);
    auto account = pending ? store_.FindById(pending->first) : std::nullopt;
    if (!account) return JsonAnswer::Error(res, 404, kNoAccount);
    // Storing the new code replaces the pending one, so the pending address is passed along again
    // to be kept with it.
    SendCode(*account, CodePurpose::EmailChange, pending->second);
    JsonAnswer::Send(res, 200, Message("A new code has been sent."));
}

void AccountRoutes::ConfirmEmailChange(const httplib::Request& req, httplib::Response& res) {
    FormErrors form{"email", "code"};
    auto body = ReadBody<CodeBody>(req, res, form);
    if (!body) return;
    Check(form, "email", AccountValidation::CheckEmail(body->email));
    Check(form, "code", AccountValidation::CheckCode(body->code));
    if (Refused(form, res)) return;
    if (!WithinLimits(codeByAddress_, codeByAccount_, req, body->email, res)) return;

    std::string codeHash = credentials_.HashCode(body->code);
    // Several accounts may be waiting for the same address. The hash makes the lookup prefer the
    // one whose code was entered; without it the right code could be tested against another
    // account.
    auto pending = store_.FindPendingEmailChange(body->email, codeHash);
    if (!pending) return JsonAnswer::Error(res, 404, kNoAccount);
    auto now = clock_();
    // The lookup only picks the account. This call decides whether the code is right and
    // unexpired, and uses up an attempt when it is wrong.
    auto check = store_.CheckCode(pending->first, CodePurpose::EmailChange, codeHash, now);
    if (!AcceptCode(check, form, res)) return;
    // Another account may have taken the address since the code was mailed. The code is already
    // used up by then, so the change has to be requested again.
    if (!store_.SetEmail(pending->first, pending->second))
        return Refuse(form, "email", kEmailTaken, res);
    JsonAnswer::Send(res, 200, {{"token", keys_.Issue(pending->first, now)}});
}

void AccountRoutes::GetUser(const httplib::Request& req, httplib::Response& res) {
    auto account = Authenticate(req, res);
    if (!account) return;
    JsonAnswer::Send(res, 200, UserRecord(*account));
}

void AccountRoutes::PatchUser(const httplib::Request& req, httplib::Response& res) {
    auto account = Authenticate(req, res);
    if (!account) return;
    // A body with a "password" member changes the password; any other changes name and e-mail.
    engine::Json parsed = engine::Json::parse(req.body, nullptr, false);
    // Parsing without exceptions gives a non-object for a malformed body. That goes to
    // ChangeProfile, where ReadBody answers 400.
    if (parsed.is_object() && parsed.contains("password"))
        ChangePassword(req, res, *account);
    else
        ChangeProfile(req, res, *account);
}

void AccountRoutes::ChangeProfile(const httplib::Request& req, httplib::Response& res,
                                  const Account& account) {
    FormErrors form{"name", "email"};
    auto body = ReadBody<ProfileBody>(req, res, form);
    if (!body) return;
    Check(form, "name", AccountValidation::CheckName(body->name));
    Check(form, "email", AccountValidation::CheckEmail(body->email));
    if (Refused(form, res)) return;

    // Only a really new address is looked up; for the same one in other letter case the lookup
    // would find this very account and refuse it.
    bool newAddress = !SameAddress(body->email, account.email);
    if (newAddress && store_.FindByEmail(body->email))
        return Refuse(form, "email", kEmailTaken, res);
    // The name is saved at once, even when the address has to wait for its code.
    store_.SetName(account.id, body->name);
    // A copy to answer with, since the stored record changes but `account` does not. While a new
    // address is pending, the answer still shows the old one.
    Account updated = account;
    updated.name = body->name;
    if (newAddress) {
        // The address changes only once the code sent to it comes back.
        SendCode(updated, CodePurpose::EmailChange, body->email);
    } else if (body->email != account.email) {
        // Only the letter case differs, so the new spelling is saved without a code.
        store_.SetEmail(account.id, body->email);
        updated.email = body->email;
    }
    JsonAnswer::Send(res, 200, UserRecord(updated));
}

void AccountRoutes::ChangePassword(const httplib::Request& req, httplib::Response& res,
                                   const Account& account) {
    FormErrors form{"password"};
    auto body = ReadBody<PasswordBody>(req, res, form);
    if (!body) return;
    Check(form, "password", AccountValidation::CheckPassword(body->password));
    if (Refused(form, res)) return;
    store_.SetPasswordHash(account.id, credentials_.HashPassword(body->password));
    // The request's own key stays valid, so the user remains signed in here while other sessions
    // end. Authenticate has already resolved this key.
    keys_.RevokeAllExcept(account.id, req.get_header_value(kKeyHeader));
    JsonAnswer::Send(res, 200, UserRecord(account));
}

std::optional<Account> AccountRoutes::AccountToMail(const httplib::Request& req,
                                                    httplib::Response& res, FormErrors& form) {
    auto body = ReadBody<EmailBody>(req, res, form);
    if (!body) return std::nullopt;
    Check(form, "email", AccountValidation::CheckEmail(body->email));
    if (Refused(form, res)) return std::nullopt;
    if (!WithinLimits(mailByAddress_, mailByAccount_, req, body->email, res)) return std::nullopt;
    auto account = store_.FindByEmail(body->email);
    // The empty result goes back to the caller along with this answer, so the caller must not send
    // another.
    if (!account) JsonAnswer::Error(res, 404, kNoAccount);
    return account;
}

std::optional<Account> AccountRoutes::Authenticate(const httplib::Request& req,
                                                   httplib::Response& res) {
    auto account = keys_.Resolve(req.get_header_value(kKeyHeader), clock_());
    if (!account) JsonAnswer::Error(res, 403, kKeyRefused);
    return account;
}

bool AccountRoutes::WithinLimits(RateLimiter& byAddress, RateLimiter& byAccount,
                                 const httplib::Request& req, const std::string& email,
                                 httplib::Response& res) {
    auto now = clock_();
    // Both calls are made before either result is tested. Joined in one condition, a refusal by
    // address would skip the second call and leave the account's counter without this attempt.
    bool addressAllowed = byAddress.Allow(ClientAddress(req), now);
    // Keyed by the lowered address as typed, not by an account id, so it works before any lookup.
    bool accountAllowed = byAccount.Allow(Lowered(email), now);
    if (addressAllowed && accountAllowed) return true;
    TooManyAttempts(req, res);
    return false;
}

void AccountRoutes::TooManyAttempts(const httplib::Request& req, httplib::Response& res) {
    engine::Log::Warning("too many attempts from {} on {}", ClientAddress(req), req.path);
    JsonAnswer::Error(res, 429, "Too many attempts. Please wait a few minutes and try again.");
}

void AccountRoutes::SendCode(const Account& account, CodePurpose purpose, const std::string& to) {
    // One time serves both the expiry and the mail.
    auto now = clock_();
    std::string code = Credentials::NewCode();
    // Stored before the mail goes out, so the code can be checked as soon as it arrives. Only an
    // e-mail change keeps the address with the code, for FindPendingEmailChange to return later.
    store_.StoreCode(account.id, purpose, credentials_.HashCode(code),
                     purpose == CodePurpose::EmailChange ? to : "",
                     now + config_.codeLifetimeSeconds, config_.codeAttempts);
    // The activation texts are the defaults; the other two purposes replace them below. A new
    // purpose needs its own branch, or its mail will speak of activation.
    const char* subject = "Your Tidewander activation code";
    const char* intent = "activate your account";
    if (purpose == CodePurpose::PasswordReset) {
        subject = "Your Tidewander password reset code";
        intent = "choose a new password";
    } else if (purpose == CodePurpose::EmailChange) {
        subject = "Confirm your new Tidewander e-mail address";
        intent = "confirm this e-mail address";
    }
    // The lifetime is rounded up to whole minutes: 90 seconds gives (90 + 59) / 60 = 2, and 600
    // gives 659 / 60 = 10.
    std::string body = fmt::format(
        "Hello {},\r\n\r\nTo {}, enter this code in the app.\r\n\r\nYour code is: {}\r\n\r\n"
        "It expires in {} minutes.\r\n",
        account.name, intent, code, (config_.codeLifetimeSeconds + 59) / 60);
    outbox_.Send(to, subject, body, now);
}

// An accepted code leaves the response alone, so the caller can go on and answer. The other
// results each add one message to the form and share the 400 answer after the switch.
bool AccountRoutes::AcceptCode(CodeCheck check, FormErrors& form, httplib::Response& res) {
    switch (check) {
        case CodeCheck::Accepted:
            return true;
        case CodeCheck::Wrong:
            form.Add("code", "This code is not valid.");
            break;
        case CodeCheck::Expired:
            form.Add("code", "This code has expired. Please request a new one.");
            break;
        case CodeCheck::Missing:
            form.Add("code", "No code is waiting for this account. Please request a new one.");
            break;
    }
    Refused(form, res);
    return false;
}

}  // namespace tidewander::server

// The account paths end to end over HTTP: exact answers, the whole account cycle, codes,
// tokens and rate limits.
#include "tests/server/ServerTestFixture.h"

#include <gmock/gmock.h>

#include <sodium.h>

#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace tidewander::server::test {
namespace {

using engine::Json;

// Builds the JSON text of an object whose values are all strings. The values are plain C strings,
// so callers holding a std::string pass c_str(); the text is copied into the result before the
// call returns, and the source need not live longer than that.
std::string Body(std::initializer_list<std::pair<const char*, const char*>> members) {
    Json body = Json::object();
    for (const auto& [name, value] : members) body[name] = value;
    return body.dump();
}

class ServerAccountRoutes : public ServerTestFixture {
protected:
    // Logs in through a new client that uses the given source address, so one test can act as
    // several machines when limits are counted per address. Linux answers on the whole 127/8
    // block, which is why several loopback addresses work without any setup. Just the status is
    // returned; tests that need the token use Login instead.
    int LoginFrom(const std::string& from, const char* email, const char* password) const {
        return static_cast<int>(HttpTestClient(server_.BaseUrl(), from)
                                    .Send("POST", "/auth/login",
                                          Body({{"username", email}, {"password", password}}),
                                          HttpTestClient::AppHeaders())
                                    .status);
    }
};

TEST_F(ServerAccountRoutes, Login_AnswersNameThenTokenOfAnActivatedAccount) {
    CreateAccount("Ann Reef", "ann@example.com", "correct-horse");
    HttpAnswer answer =
        Post("/auth/login", Body({{"username", "ann@example.com"}, {"password", "correct-horse"}}));
    ASSERT_EQ(answer.status, 200);
    // MatchesRegex has to match the whole body, so this fixes the member order and rules out extra
    // members. The token is new at each login, so its form is checked, 64 lowercase hex digits,
    // and not its value.
    EXPECT_THAT(answer.body,
                ::testing::MatchesRegex(R"(\{"name":"Ann Reef","token":"[0-9a-f]{64}"\})"));
    EXPECT_EQ(answer.headers["content-type"], "application/json");
}

TEST_F(ServerAccountRoutes, Login_RefusesBadCredentialsWith401AndAnError) {
    CreateAccount("Ann", "ann@example.com", "correct-horse");
    // This account is registered but its code is never confirmed, which leaves it in the state the
    // third case needs.
    Post("/auth/register", Body({{"name", "Bo"},
                                 {"email", "bo@example.com"},
                                 {"password", "battery-staple"},
                                 {"birthDate", "19991231"}}));
    // A wrong password and an unknown address get the same text, so the answer does not tell them
    // apart. The third case sends the right password, which is what brings out the separate
    // message about activation.
    struct Case {
        const char* username;
        const char* password;
        const char* answer;
    } cases[] = {
        {"ann@example.com", "wrong-horse", R"({"error":"Invalid credentials."})"},
        {"nobody@example.com", "correct-horse", R"({"error":"Invalid credentials."})"},
        {"bo@example.com", "battery-staple",
         R"({"error":"This account has not been activated yet."})"},
    };
    for (const auto& c : cases) {
        HttpAnswer answer =
            Post("/auth/login", Body({{"username", c.username}, {"password", c.password}}));
        EXPECT_EQ(answer.status, 401) << c.username;
        EXPECT_EQ(answer.body, c.answer) << c.username;
    }
}

TEST_F(ServerAccountRoutes, Register_AnswersEveryInvalidFieldInTheErrorsForm) {
    // Each field breaks a different rule: a name of one blank, text without an @, five characters
    // where eight are needed, and today's date by the test clock. All four errors come back
    // together, so checking does not stop at the first bad field.
    HttpAnswer answer = Post("/auth/register", Body({{"name", " "},
                                                     {"email", "not-an-address"},
                                                     {"password", "short"},
                                                     {"birthDate", "20231114"}}));
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.body,
              R"({"errors":{"children":{"name":{"errors":["Please enter your name."]},)"
              R"("email":{"errors":["Please enter a valid e-mail address."]},)"
              R"("password":{"errors":["The password must be at least 8 characters long."]},)"
              R"("birthDate":{"errors":["The birth date must be in the past."]}}}})");
}

TEST_F(ServerAccountRoutes, Register_ChecksTheBirthDateAgainstTodayAndTheCalendar) {
    // The test clock stands on 14 November 2023, so the first three rows sit on both sides of the
    // limit: yesterday passes, today does not. The last row lies one day before 1900. "2023111" is
    // a digit short, while "2023-1-1" is exactly eight characters long and would get past a check
    // of length alone.
    struct Case {
        const char* birthDate;
        int status;
    } cases[] = {
        {"20231113", 201},  // yesterday
        {"20231114", 400},  // today
        {"20240101", 400},  // the future
        {"20230230", 400},  // no such day
        {"2023111", 400},  {"2023-1-1", 400}, {"18991231", 400},
    };
    // A new e-mail address for each row keeps a 400 from meaning that the address is already
    // registered, so the status depends on the date alone.
    int n = 0;
    for (const auto& c : cases) {
        std::string email = "user" + std::to_string(n++) + "@example.com";
        HttpAnswer answer = Post("/auth/register", Body({{"name", "Kai"},
                                                         {"email", email.c_str()},
                                                         {"password", "long-enough"},
                                                         {"birthDate", c.birthDate}}));
        EXPECT_EQ(answer.status, c.status) << c.birthDate << " " << answer.body;
    }
}

TEST_F(ServerAccountRoutes, Register_SecondAccountForAnAddressInAnyLetterCaseIsRefused) {
    const std::string body = Body({{"name", "Ann"},
                                   {"email", "ann@example.com"},
                                   {"password", "long-enough"},
                                   {"birthDate", "19900101"}});
    HttpAnswer first = Post("/auth/register", body);
    EXPECT_EQ(first.status, 201);
    // The answer repeats the stored details but carries no token, because the account still has to
    // be activated.
    EXPECT_EQ(first.body, R"({"name":"Ann","email":"ann@example.com","birthDate":"19900101"})");
    // Same mailbox in other letters. The other fields stay valid, so the e-mail address is the one
    // thing left to refuse.
    HttpAnswer again = Post("/auth/register", Body({{"name", "Ann"},
                                                    {"email", "ANN@Example.com"},
                                                    {"password", "long-enough"},
                                                    {"birthDate", "19900101"}}));
    EXPECT_EQ(again.status, 400);
    // Fields without an error still appear, as empty objects. The form keeps one entry for each
    // field of the request, whether it failed or not.
    EXPECT_EQ(again.body,
              R"({"errors":{"children":{"name":{},"email":{"errors":["This e-mail address is )"
              R"(already registered."]},"password":{},"birthDate":{}}}})");
}

// Takes one account through its life in order, and each stage needs the state left by the one
// before. The variable key holds the session in use and is replaced after some logins; codes are
// read from the mail just after the request that sends them.
TEST_F(ServerAccountRoutes, AccountCycle_RegisterActivateLoginEditChangeEmailAndResetPassword) {
    // Registration sends the activation code by e-mail.
    ASSERT_EQ(Post("/auth/register", Body({{"name", "Mara"},
                                           {"email", "mara@example.com"},
                                           {"password", "first-password"},
                                           {"birthDate", "19850704"}}))
                  .status,
              201);
    std::string code = LatestCode("mara@example.com");
    // An assertion that stops the test, since the later stages mean nothing without a usable code.
    ASSERT_EQ(code.size(), 6u);
    HttpAnswer activated = Post("/auth/register/confirm",
                                Body({{"email", "mara@example.com"}, {"code", code.c_str()}}));
    ASSERT_EQ(activated.status, 200);
    EXPECT_THAT(activated.body, ::testing::MatchesRegex(R"(\{"token":"[0-9a-f]{64}"\})"));
    // The token from activation already opens the user record, so a new account needs no separate
    // login.
    EXPECT_EQ(Get("/user", Parse(activated)["token"].get<std::string>()).status, 200);

    // Login and the user record.
    std::string key = Login("mara@example.com", "first-password");
    HttpAnswer user = Get("/user", key);
    EXPECT_EQ(user.status, 200);
    EXPECT_EQ(user.body, R"({"name":"Mara","email":"mara@example.com","birthDate":"19850704"})");

    // A new name applies at once.
    HttpAnswer renamed =
        Patch("/user", Body({{"name", "Mara Deep"}, {"email", "mara@example.com"}}), key);
    EXPECT_EQ(renamed.status, 200);
    EXPECT_EQ(renamed.body,
              R"({"name":"Mara Deep","email":"mara@example.com","birthDate":"19850704"})");

    // A new address waits for the code sent to it.
    int mails = MailCount();
    // The answer still shows the old address although the request was accepted: the new one is
    // only pending. The name is sent again unchanged, so the address is the only difference in
    // this request.
    EXPECT_EQ(
        Patch("/user", Body({{"name", "Mara Deep"}, {"email", "mara@sea.example"}}), key).body,
        R"({"name":"Mara Deep","email":"mara@example.com","birthDate":"19850704"})");
    EXPECT_EQ(MailCount(), mails + 1);
    // Reads the record back, so that the old address is checked in what is stored and not just in
    // the answer to the change.
    EXPECT_EQ(Parse(Get("/user", key))["email"], "mara@example.com");
    // The pending change is found by the new address, not by the one the account still has, and no
    // access key is sent with the request.
    HttpAnswer resent = Post("/auth/user/resend-code", Body({{"email", "mara@sea.example"}}));
    ASSERT_EQ(resent.status, 200);
    EXPECT_EQ(resent.body, R"({"message":"A new code has been sent."})");
    // Read after the resend, so the confirmation below runs on the second code and not on the
    // first.
    std::string emailCode = LatestCode("mara@sea.example");
    HttpAnswer confirmed = Post("/auth/user/confirm-email",
                                Body({{"email", "mara@sea.example"}, {"code", emailCode.c_str()}}));
    ASSERT_EQ(confirmed.status, 200);
    EXPECT_THAT(confirmed.body, ::testing::MatchesRegex(R"(\{"token":"[0-9a-f]{64}"\})"));
    // This is still the key from before the change, so confirming a new address does not end the
    // session that asked for it.
    EXPECT_EQ(Parse(Get("/user", key))["email"], "mara@sea.example");
    // Login gives an empty string when it is refused. The old address stops working as a user name
    // as soon as the new one is confirmed.
    EXPECT_EQ(Login("mara@example.com", "first-password"), "");
    key = Login("mara@sea.example", "first-password");
    ASSERT_FALSE(key.empty());

    // A password change keeps the key that made it.
    EXPECT_EQ(Patch("/user", Body({{"password", "second-password"}}), key).status, 200);
    EXPECT_EQ(Get("/user", key).status, 200);
    // Logging in again proves the new password works, and gives the reset below a recent session
    // to end.
    key = Login("mara@sea.example", "second-password");
    ASSERT_FALSE(key.empty());

    // A reset by e-mailed code ends every session.
    HttpAnswer forgot = Post("/auth/forgot-password", Body({{"email", "mara@sea.example"}}));
    EXPECT_EQ(forgot.status, 200);
    EXPECT_EQ(forgot.body, R"({"message":"A password reset code has been sent."})");
    std::string resetCode = LatestCode("mara@sea.example");
    HttpAnswer reset = Post("/auth/reset-password", Body({{"email", "mara@sea.example"},
                                                          {"code", resetCode.c_str()},
                                                          {"password", "third-password"}}));
    EXPECT_EQ(reset.status, 200);
    EXPECT_EQ(reset.body, R"({"message":"Your password has been changed."})");
    // The key came from the latest login and was valid until now, so the 403 can only come from
    // the reset. A password change through the user record spares the session that made it; a
    // reset has no such session to spare.
    EXPECT_EQ(Get("/user", key).status, 403);
    EXPECT_EQ(Login("mara@sea.example", "second-password"), "");
    EXPECT_FALSE(Login("mara@sea.example", "third-password").empty());
}

TEST_F(ServerAccountRoutes, Mail_IsWrittenToTheOutboxAsAnEmlFile) {
    Post("/auth/register", Body({{"name", "Ann"},
                                 {"email", "ann@example.com"},
                                 {"password", "long-enough"},
                                 {"birthDate", "19900101"}}));
    ASSERT_EQ(MailCount(), 1);
    // Dereferencing the iterator needs at least one file in the folder, and directory order is
    // unspecified, so the count of exactly one asserted above is what makes this the right mail.
    auto entry = *std::filesystem::directory_iterator(server_.OutboxFolder());
    std::ifstream in(entry.path());
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header lines are compared from the first byte on, with their order and their CRLF line
    // ends as the mail format requires.
    EXPECT_THAT(text,
                ::testing::StartsWith("From: no-reply@tidewander.invalid\r\nTo: ann@example.com\r\n"
                                      "Subject: Your Tidewander activation code\r\n"));
    // An empty line ends the headers, so finding it directly before the greeting shows that the
    // greeting opens the body.
    EXPECT_THAT(text, ::testing::HasSubstr("\r\n\r\nHello Ann,\r\n"));
    EXPECT_THAT(text, ::testing::HasSubstr("Your code is: " + LatestCode("ann@example.com")));
}

TEST_F(ServerAccountRoutes, Code_WrongTriesUseUpItsAttemptsThenItIsGone) {
    Post("/auth/register", Body({{"name", "Ann"},
                                 {"email", "ann@example.com"},
                                 {"password", "long-enough"},
                                 {"birthDate", "19900101"}}));
    std::string code = LatestCode("ann@example.com");
    // Picks a six-digit code that is sure to be wrong: all zeros, unless that happens to be the
    // real code, in which case the last digit becomes 1. The form stays valid, so the tries are
    // refused for their value.
    std::string wrong = code == "000000" ? "000001" : "000000";
    // Even the last permitted try gets the ordinary "not valid" answer. That the code is used up
    // shows only in the request after the loop.
    for (int attempt = 0; attempt < config_.codeAttempts; ++attempt) {
        HttpAnswer answer = Post("/auth/register/confirm",
                                 Body({{"email", "ann@example.com"}, {"code", wrong.c_str()}}));
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(
            answer.body,
            R"({"errors":{"children":{"email":{},"code":{"errors":["This code is not valid."]}}}})");
    }
    // Sends the right code, to show that it is gone and not merely wrong: the message changes from
    // "not valid" to "no code is waiting".
    HttpAnswer late = Post("/auth/register/confirm",
                           Body({{"email", "ann@example.com"}, {"code", code.c_str()}}));
    EXPECT_EQ(late.status, 400);
    EXPECT_EQ(late.body,
              R"({"errors":{"children":{"email":{},"code":{"errors":["No code is waiting for this )"
              R"(account. Please request a new one."]}}}})");
}

TEST_F(ServerAccountRoutes, Code_ExpiresAfterItsLifetimeAndAResentCodeWorks) {
    Post("/auth/register", Body({{"name", "Ann"},
                                 {"email", "ann@example.com"},
                                 {"password", "long-enough"},
                                 {"birthDate", "19900101"}}));
    std::string code = LatestCode("ann@example.com");
    // The end of the lifetime is exclusive. At exactly this many seconds the code has expired,
    // while the resent code further down still works one second earlier.
    now_ += config_.codeLifetimeSeconds;
    HttpAnswer expired = Post("/auth/register/confirm",
                              Body({{"email", "ann@example.com"}, {"code", code.c_str()}}));
    EXPECT_EQ(expired.status, 400);
    EXPECT_EQ(expired.body,
              R"({"errors":{"children":{"email":{},"code":{"errors":["This code has expired. )"
              R"(Please request a new one."]}}}})");

    // An expired code does not block the account: a new one can be requested at once, without
    // registering again.
    HttpAnswer resent = Post("/auth/register/resend-code", Body({{"email", "ann@example.com"}}));
    EXPECT_EQ(resent.status, 200);
    EXPECT_EQ(resent.body, R"({"message":"A new code has been sent."})");
    // The new code's lifetime runs from the resend. Counted from registration, the clock now
    // stands at twice the lifetime less one second, so the first code's deadline cannot be the one
    // in force.
    now_ += config_.codeLifetimeSeconds - 1;
    std::string fresh = LatestCode("ann@example.com");
    EXPECT_EQ(Post("/auth/register/confirm",
                   Body({{"email", "ann@example.com"}, {"code", fresh.c_str()}}))
                  .status,
              200);
}

TEST_F(ServerAccountRoutes, CodeRequests_ForUnknownOrFinishedAccountsAreRefused) {
    CreateAccount("Ann", "ann@example.com", "long-enough");
    // An address without a matching account gives 404, while an account in the wrong state gives
    // 400 with the error under the field at fault. "12345a" has the right length but a letter in
    // it, and is refused for its form although no code is waiting either, so the form is checked
    // first. The activated account gets 404 from the resend for address changes because it has no
    // change pending.
    struct Case {
        const char* path;
        std::string body;
        int status;
        const char* answer;
    } cases[] = {
        {"/auth/register/resend-code", Body({{"email", "nobody@example.com"}}), 404,
         R"({"error":"No account matches these details."})"},
        {"/auth/register/resend-code", Body({{"email", "ann@example.com"}}), 400,
         R"({"errors":{"children":{"email":{"errors":["This account is already activated."]}}}})"},
        {"/auth/register/confirm", Body({{"email", "nobody@example.com"}, {"code", "123456"}}), 404,
         R"({"error":"No account matches these details."})"},
        {"/auth/register/confirm", Body({{"email", "ann@example.com"}, {"code", "12345a"}}), 400,
         R"({"errors":{"children":{"email":{},"code":{"errors":["The code must be six digits."]}}}})"},
        {"/auth/forgot-password", Body({{"email", "nobody@example.com"}}), 404,
         R"({"error":"No account matches these details."})"},
        {"/auth/reset-password",
         Body({{"email", "ann@example.com"}, {"code", "123456"}, {"password", "long-enough"}}), 400,
         R"({"errors":{"children":{"email":{},"code":{"errors":["No code is waiting for this account. )"
         R"(Please request a new one."]},"password":{}}}})"},
        {"/auth/user/resend-code", Body({{"email", "ann@example.com"}}), 404,
         R"({"error":"No account matches these details."})"},
        {"/auth/user/confirm-email", Body({{"email", "new@example.com"}, {"code", "123456"}}), 404,
         R"({"error":"No account matches these details."})"},
    };
    for (const auto& c : cases) {
        HttpAnswer answer = Post(c.path, c.body);
        EXPECT_EQ(answer.status, c.status) << c.path << " " << c.body;
        EXPECT_EQ(answer.body, c.answer) << c.path << " " << c.body;
    }
}

TEST_F(ServerAccountRoutes, User_AnswersForbiddenForAMissingUnknownOrExpiredKey) {
    std::string key = CreateAccount("Ann", "ann@example.com", "long-enough");
    const char* forbidden = R"({"error":"The access key is missing or has expired."})";
    // Three ways to have no valid key: no key sent at all, an empty one, and one of the right
    // length and alphabet that was never issued. All must give the same answer.
    for (const std::optional<std::string>& sent :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>(std::string(64, 'a'))}) {
        HttpAnswer get = Get("/user", sent);
        EXPECT_EQ(get.status, 403);
        EXPECT_EQ(get.body, forbidden);
        // Patch takes a plain string, so the missing key is sent here as an empty one. The request
        // must be refused before its otherwise valid change is applied.
        EXPECT_EQ(
            Patch("/user", Body({{"name", "Eve"}, {"email", "eve@example.com"}}), sent.value_or(""))
                .status,
            403);
    }
    // Shows that the key works before the clock moves, so the 403 that follows is due to its age.
    // As with codes, a key is already expired at exactly its lifetime.
    EXPECT_EQ(Get("/user", key).status, 200);
    now_ += config_.tokenLifetimeSeconds;
    HttpAnswer expired = Get("/user", key);
    EXPECT_EQ(expired.status, 403);
    EXPECT_EQ(expired.body, forbidden);
}

TEST_F(ServerAccountRoutes, PasswordChange_EndsTheAccountsOtherSessions) {
    std::string first = CreateAccount("Ann", "ann@example.com", "long-enough");
    std::string second = Login("ann@example.com", "long-enough");
    // The change is made with the second session. The first one ends although it had nothing to do
    // with the request, and the second stays usable.
    EXPECT_EQ(Patch("/user", Body({{"password", "changed-password"}}), second).body,
              R"({"name":"Ann","email":"ann@example.com","birthDate":"19900215"})");
    EXPECT_EQ(Get("/user", first).status, 403);
    EXPECT_EQ(Get("/user", second).status, 200);
}

TEST_F(ServerAccountRoutes, ProfileChange_OfLetterCaseOnlyNeedsNoCode) {
    std::string key = CreateAccount("Ann", "ann@example.com", "long-enough");
    int mails = MailCount();
    // Addresses are compared without regard to letter case, so this counts as the account's own
    // address. The new spelling is stored at once, and the unchanged mail count shows that no code
    // was sent.
    HttpAnswer answer = Patch("/user", Body({{"name", "Ann"}, {"email", "Ann@Example.com"}}), key);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(Parse(answer)["email"], "Ann@Example.com");
    EXPECT_EQ(MailCount(), mails);
}

TEST_F(ServerAccountRoutes, ProfileChange_ToAnAddressInUseIsRefused) {
    CreateAccount("Bo", "bo@example.com", "long-enough");
    std::string key = CreateAccount("Ann", "ann@example.com", "long-enough");
    // The other account's address in different letters. The refusal comes in the answer to the
    // change itself, not later when a code is confirmed.
    HttpAnswer answer = Patch("/user", Body({{"name", "Ann"}, {"email", "BO@example.com"}}), key);
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(
        answer.body,
        R"({"errors":{"children":{"name":{},"email":{"errors":["This e-mail address is already registered."]}}}})");
}

TEST_F(ServerAccountRoutes, EmailChange_ToAnAddressTwoAccountsAskForGoesToTheOneWithTheCode) {
    std::string ann = CreateAccount("Ann", "ann@example.com", "long-enough");
    std::string bo = CreateAccount("Bo", "bo@example.com", "long-enough");
    // A pending change reserves nothing: both accounts may ask for the same free address, and each
    // is sent a code of its own.
    Patch("/user", Body({{"name", "Ann"}, {"email", "shared@example.com"}}), ann);
    // Has to be read before the second account asks, because the next mail to this address carries
    // the other account's code.
    std::string annCode = LatestCode("shared@example.com");
    Patch("/user", Body({{"name", "Bo"}, {"email", "shared@example.com"}}), bo);
    std::string boCode = LatestCode("shared@example.com");

    // The request names only the address and a code, so the code alone decides which of the two
    // pending changes is completed.
    EXPECT_EQ(Post("/auth/user/confirm-email",
                   Body({{"email", "shared@example.com"}, {"code", boCode.c_str()}}))
                  .status,
              200);
    EXPECT_EQ(Parse(Get("/user", bo))["email"], "shared@example.com");
    HttpAnswer late = Post("/auth/user/confirm-email",
                           Body({{"email", "shared@example.com"}, {"code", annCode.c_str()}}));
    // The first account's code was never used, but the address now belongs to someone else.
    // Whether it is free is therefore checked again at confirmation, and the account keeps its old
    // address.
    EXPECT_EQ(late.status, 400);
    EXPECT_THAT(late.body, ::testing::HasSubstr("This e-mail address is already registered."));
    EXPECT_EQ(Parse(Get("/user", ann))["email"], "ann@example.com");
}

TEST_F(ServerAccountRoutes, RateLimit_LoginAttemptsPerAccountAnswer429UntilTheWindowEnds) {
    CreateAccount("Ann", "ann@example.com", "long-enough");
    // Uses up the allowance exactly. These tries still get 401; the refusal begins with the next
    // one.
    for (int i = 0; i < config_.loginFailuresPerAccountAndAddress; ++i)
        EXPECT_EQ(
            Post("/auth/login", Body({{"username", "ann@example.com"}, {"password", "wrong-one"}}))
                .status,
            401);
    // The password is right this time, and still the answer is 429: once the limit is reached,
    // correct credentials do not help. The capitals show that another spelling of the address does
    // not start a new count.
    HttpAnswer limited =
        Post("/auth/login", Body({{"username", "ANN@example.com"}, {"password", "long-enough"}}));
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body,
              R"({"error":"Too many attempts. Please wait a few minutes and try again."})");
    EXPECT_FALSE(Login("ann@example.com", "long-enough").size());

    // One full window after the failures they no longer count, and the same login succeeds.
    now_ += config_.rateWindowSeconds;
    EXPECT_FALSE(Login("ann@example.com", "long-enough").empty());
}

TEST_F(ServerAccountRoutes, RateLimit_LoginAttemptsPerAddressCoverEveryAccount) {
    Restart([](ServerConfig& c) { c.loginAttemptsPerAddress = 3; });
    // A different user name each time keeps the counts per account at one, so only the total for
    // the client's address can reach three.
    for (int i = 0; i < 3; ++i) {
        std::string email = "user" + std::to_string(i) + "@example.com";
        EXPECT_EQ(
            Post("/auth/login", Body({{"username", email.c_str()}, {"password", "whatever-1"}}))
                .status,
            401);
    }
    EXPECT_EQ(
        Post("/auth/login", Body({{"username", "other@example.com"}, {"password", "whatever-1"}}))
            .status,
        429);
}

TEST_F(ServerAccountRoutes, RateLimit_CodeAttemptsPerAccountAnswer429) {
    // A code normally dies after its own number of wrong tries. Raising that to 10 keeps the code
    // alive, so the account's limit of 2 is the one that is reached.
    Restart([](ServerConfig& c) {
        c.codeAttemptsPerAccount = 2;
        c.codeAttempts = 10;
    });
    Post("/auth/register", Body({{"name", "Ann"},
                                 {"email", "ann@example.com"},
                                 {"password", "long-enough"},
                                 {"birthDate", "19900101"}}));
    std::string code = LatestCode("ann@example.com");
    std::string wrong = code == "000000" ? "000001" : "000000";
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Post("/auth/register/confirm",
                       Body({{"email", "ann@example.com"}, {"code", wrong.c_str()}}))
                      .status,
                  400);
    // The right code is refused here because of the limit, but it is not used up: the same code
    // succeeds after the window. That needs a rate window shorter than the code's lifetime, or the
    // last request would find it expired.
    EXPECT_EQ(
        Post("/auth/register/confirm", Body({{"email", "ann@example.com"}, {"code", code.c_str()}}))
            .status,
        429);
    now_ += config_.rateWindowSeconds;
    EXPECT_EQ(
        Post("/auth/register/confirm", Body({{"email", "ann@example.com"}, {"code", code.c_str()}}))
            .status,
        200);
}

TEST_F(ServerAccountRoutes, RateLimit_WrongLoginsCountPerAccountAndAddress) {
    CreateAccount("Ann", "ann@example.com", "long-enough");
    // Someone else's wrong guesses lock out only their own address.
    for (int i = 0; i < config_.loginFailuresPerAccountAndAddress; ++i)
        EXPECT_EQ(LoginFrom("127.0.0.2", "ann@example.com", "wrong-one"), 401);
    // The right password from the locked address is refused, while the same login from another
    // address goes through. The count belongs to the pair of account and client address.
    EXPECT_EQ(LoginFrom("127.0.0.2", "ann@example.com", "long-enough"), 429);
    EXPECT_EQ(LoginFrom("127.0.0.1", "ann@example.com", "long-enough"), 200);

    // A correct login clears its own count: nine wrong, one right, nine wrong stay 401.
    for (int round = 0; round < 2; ++round) {
        // Stops one short of the limit in each round. Without the reset by a correct login the
        // second round would pass the limit on its second wrong try and get 429 in place of 401.
        for (int i = 0; i < config_.loginFailuresPerAccountAndAddress - 1; ++i)
            EXPECT_EQ(LoginFrom("127.0.0.3", "ann@example.com", "wrong-one"), 401);
        EXPECT_EQ(LoginFrom("127.0.0.3", "ann@example.com", "long-enough"), 200);
    }
}

TEST_F(ServerAccountRoutes, RateLimit_WrongLoginsFromManyAddressesReachTheAccountCeiling) {
    // Two addresses with three failures each use up their own allowance and together reach the
    // account's ceiling of six.
    Restart([](ServerConfig& c) {
        c.loginFailuresPerAccountAndAddress = 3;
        c.loginFailuresPerAccount = 6;
    });
    CreateAccount("Ann", "ann@example.com", "long-enough");
    for (const char* from : {"127.0.0.2", "127.0.0.3"})
        for (int i = 0; i < 3; ++i) EXPECT_EQ(LoginFrom(from, "ann@example.com", "wrong-one"), 401);
    // This address has no failure of its own and the password is right, so only the ceiling for
    // the whole account can explain the 429.
    EXPECT_EQ(LoginFrom("127.0.0.1", "ann@example.com", "long-enough"), 429);
    now_ += config_.rateWindowSeconds;
    EXPECT_EQ(LoginFrom("127.0.0.1", "ann@example.com", "long-enough"), 200);
}

TEST_F(ServerAccountRoutes, RateLimit_RegistrationsPerAddressAnswer429) {
    Restart([](ServerConfig& c) { c.registrationsPerAddress = 2; });
    auto registration = [](const std::string& email) {
        return Json{{"name", "Ann"},
                    {"email", email},
                    {"password", "long-enough"},
                    {"birthDate", "19900101"}}
            .dump();
    };
    EXPECT_EQ(Post("/auth/register", registration("a@example.com")).status, 201);
    EXPECT_EQ(Post("/auth/register", registration("b@example.com")).status, 201);
    // The third registration is turned away before anything is mailed, so the outbox still holds
    // the two codes from the registrations that went through.
    EXPECT_EQ(Post("/auth/register", registration("c@example.com")).status, 429);
    EXPECT_EQ(MailCount(), 2);
    // The same registration succeeds from another address. The limit follows the sender, and the
    // refused try left no account behind that would now be in the way.
    HttpAnswer elsewhere = HttpTestClient(server_.BaseUrl(), "127.0.0.2")
                               .Send("POST", "/auth/register", registration("c@example.com"),
                                     HttpTestClient::AppHeaders());
    EXPECT_EQ(elsewhere.status, 201);
}

TEST_F(ServerAccountRoutes, RateLimit_ClientsBehindATrustedBalancerCountByTheAddressItNames) {
    const std::string wrong = Json{{"username", "nobody@example.com"}, {"password", "wrong"}}.dump();
    // Sends the same failing login with a chosen forwarding header over the fixture's own
    // connection. The checks ask only whether the status is 429, since the login fails either way.
    auto login = [&](const std::string& forwardedFor) {
        auto headers = HttpTestClient::AppHeaders();
        headers.push_back("X-Forwarded-For: " + forwardedFor);
        return client_->Send("POST", "/auth/login", wrong, headers).status;
    };
    // Untrusted senders cannot pick the address they are counted under.
    Restart([](ServerConfig& c) { c.loginAttemptsPerAddress = 2; });
    // Three different header values come from one connection. With a limit of two the third is
    // refused, so the header was ignored and the connection's own address was counted.
    EXPECT_NE(login("10.0.0.1"), 429);
    EXPECT_NE(login("10.0.0.2"), 429);
    EXPECT_EQ(login("10.0.0.3"), 429);
    // Behind the balancer each client has its own count; only the last hop is believed.
    Restart([](ServerConfig& c) {
        // Naming the test client's own loopback address as the proxy makes the server read the
        // forwarding header from it.
        c.loginAttemptsPerAddress = 2;
        c.trustedProxy = "127.0.0.1";
        c.rateWindowSeconds = 1;
    });
    // Steps well past the one-second window, so that nothing counted in the first half can weigh
    // on the second. The clock then stands still between the logins, so even so short a window
    // holds them together.
    now_ += 10;
    EXPECT_NE(login("10.0.0.1"), 429);
    // The last entry is the one the proxy itself adds; what stands before it comes from the
    // client. This therefore counts as the second try of the same client, and the next one is
    // refused.
    EXPECT_NE(login("1.2.3.4, 10.0.0.1"), 429);
    EXPECT_EQ(login("10.0.0.1"), 429);
    EXPECT_NE(login("10.0.0.2"), 429);
}

TEST_F(ServerAccountRoutes, Register_ATakenAddressIsRefusedBeforeThePasswordIsHashed) {
    // Created before the restart because making the account needs a working password hash. The
    // account outlives the restart, which is what makes the address taken below.
    CreateAccount("Ann", "ann@example.com", "long-enough");
    // A cost libsodium cannot meet makes any hash fail, so a refusal proves none was tried.
    Restart([](ServerConfig& c) {
        // One byte above the most that libsodium accepts, so crypto_pwhash fails straight away.
        // The cast comes before the addition so that the sum is a signed 64-bit value like the
        // setting.
        c.passwordMemLimit = static_cast<std::int64_t>(crypto_pwhash_MEMLIMIT_MAX) + 1;
    });
    HttpAnswer taken = Post("/auth/register", Body({{"name", "Ann"},
                                                    {"email", "ANN@example.com"},
                                                    {"password", "long-enough"},
                                                    {"birthDate", "19900101"}}));
    EXPECT_EQ(taken.status, 400);
    EXPECT_THAT(taken.body, ::testing::HasSubstr("This e-mail address is already registered."));
}

TEST_F(ServerAccountRoutes, RateLimit_MailedCodeRequestsPerAccountAndAddressAnswer429) {
    // The two limits are set apart so that each is met on its own: two requests for each case
    // below, ten for the client's address over the whole test.
    Restart([](ServerConfig& c) {
        c.mailRequestsPerAccount = 2;
        c.mailRequestsPerAddress = 10;
    });
    std::string ann = CreateAccount("Ann", "ann@example.com", "long-enough");
    EXPECT_EQ(Post("/auth/register", Body({{"name", "Bo"},
                                           {"email", "bo@example.com"},
                                           {"password", "long-enough"},
                                           {"birthDate", "19900101"}}))
                  .status,
              201);
    // Leaves an address change pending for the third case. Registration and this change send codes
    // too but do not count here, since both resend routes still allow their full two requests.
    EXPECT_EQ(Patch("/user", Body({{"name", "Ann"}, {"email", "new@example.com"}}), ann).status,
              200);
    // One row for each route that mails a code on request. The first and third belong to the same
    // account, yet the third still gets its two, so they do not share a count.
    struct Case {
        const char* path;
        const char* email;
    } cases[] = {{"/auth/forgot-password", "ann@example.com"},
                 {"/auth/register/resend-code", "bo@example.com"},
                 {"/auth/user/resend-code", "new@example.com"}};
    for (const auto& c : cases) {
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Post(c.path, Body({{"email", c.email}})).status, 200) << c.path;
        // Taken after the permitted requests, so an unchanged count shows that the refused one
        // sent nothing.
        int mails = MailCount();
        EXPECT_EQ(Post(c.path, Body({{"email", c.email}})).status, 429) << c.path;
        EXPECT_EQ(MailCount(), mails) << c.path;
    }
    // Nine counted against this address so far, refused ones too; the tenth is its last.
    EXPECT_EQ(Post("/auth/forgot-password", Body({{"email", "nobody@example.com"}})).status, 404);
    // The eleventh request. The address is unknown and would otherwise give 404, so the 429 shows
    // that the limit is checked before the account is looked up.
    EXPECT_EQ(Post("/auth/forgot-password", Body({{"email", "other@example.com"}})).status, 429);
}

TEST_F(ServerAccountRoutes, PasswordHashes_RunAtMostTheConfiguredNumberAtOnce) {
    constexpr std::int64_t kHashBytes = 32 << 20;
    // With 16 workers for 12 clients, no request has to wait for a thread. The limit on hashes is
    // then the one thing that keeps twelve of them from running together.
    Restart([&](ServerConfig& c) {
        c.workerThreads = 16;
        c.passwordMemLimit = kHashBytes;
        c.passwordHashesAtOnce = 1;
    });
    // Reads the process's peak resident memory, which Linux gives in KiB. stoll skips the blanks
    // before the number and stops at the unit after it. The result is 0 if the line is not found,
    // written as 0LL so that both returns have the same type.
    auto peakKiB = [] {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with("VmHWM:")) return std::stoll(line.substr(6));
        return 0LL;
    };
    // The temporary stream is closed at the end of this statement, so the reset has reached the
    // kernel before the peak is read. The measure covers this process alone, and so depends on the
    // server running inside it.
    std::ofstream("/proc/self/clear_refs") << "5";  // restarts the peak from here
    long long before = peakKiB();
    std::vector<std::thread> clients;
    for (int i = 0; i < 12; ++i)
        clients.emplace_back([this, i] {
            // One address each, so that no address share holds the registrations back.
            HttpTestClient client(server_.BaseUrl(), "127.0.2." + std::to_string(i + 1));
            // Valid and different for each thread, so that each registration goes all the way to
            // hashing its password.
            Json body{{"name", "Ann"},
                      {"email", "user" + std::to_string(i) + "@example.com"},
                      {"password", "long-enough"},
                      {"birthDate", "19900101"}};
            EXPECT_EQ(client.Send("POST", "/auth/register", body.dump(),
                                  HttpTestClient::AppHeaders())
                          .status,
                      201);
        });
    // Waits for all registrations before the peak is read, so that no hash is left out. The bound
    // is three hashes' worth, 3 * 32 MiB = 98304 KiB, which leaves room for the threads and
    // connections beside the single hash allowed at a time.
    for (auto& client : clients) client.join();
    // Twelve hashes at once would take 384 MiB; one at a time stays near one hash's worth.
    EXPECT_LT(peakKiB() - before, 3 * kHashBytes / 1024);
}

}  // namespace
}  // namespace tidewander::server::test

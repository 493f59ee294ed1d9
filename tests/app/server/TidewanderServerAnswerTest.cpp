// What each answer path hands its caller on success, failure and no response.
#include "app/server/ErrorHandler.h"
#include "tests/app/server/ServerClientTest.h"
#include "tests/platform/http/RawLoopbackServer.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <vector>

namespace app::test {
namespace {

// Content-Length counts the bytes of the body, so "{}" gives 2. Connection: close tells the client
// not to keep the connection for a later request, since the server behind it lives for one call.
std::string Reply(int status, const std::string& body) {
    return fmt::format("HTTP/1.1 {} Status\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
                       status, body.size(), body);
}

struct Raised {
    int code = 0;
    std::string message;
};

// Adds a record of raised errors to the client fixture, so a test can check both what the caller
// received and whether the user would have been shown an error.
class AppServerAnswers : public ServerClientTest {
protected:
    void SetUp() override {
        ServerClientTest::SetUp();
        ErrorHandler::OnShowErrorEvent().Add(this, [this](int code, std::string message) {
            raised_.push_back({code, std::move(message)});
        });
    }
    void TearDown() override {
        ErrorHandler::OnShowErrorEvent().Remove(this);
        ServerClientTest::TearDown();
    }

    // Sends through `send` to a server that answers `status` and `body` once.
    Answer Call(int status, const std::string& body,
                const std::function<void(ServerCallback)>& send) {
        // The server lives until Await has returned. After that the address table points at a
        // closed port, so each call fills the table again.
        RawLoopbackServer server(Reply(status, body));
        TidewanderServer::CreateServerURLs(server.Url(""));
        return Await(send);
    }
    Answer CallWithoutServer(const std::function<void(ServerCallback)>& send) {
        TidewanderServer::CreateServerURLs(ClosedServerBase());
        return Await(send);
    }

    std::vector<Raised> raised_;
};

// This and the next three senders each stand for one answer path: text, empty, token and generic.
// They differ in what they put into the data, not in how the status is reported.
const auto kRegister = [](ServerCallback d) {
    TidewanderServer::UserRegister("Ann", "a@b.org", "pw", "2000-01-31", std::move(d));
};
const auto kForgot = [](ServerCallback d) { TidewanderServer::ForgotPassword("a@b.org", std::move(d)); };
const auto kConfirm = [](ServerCallback d) {
    TidewanderServer::UserRegisterConfirm("a@b.org", "123456", std::move(d));
};
const auto kUserInfo = [](ServerCallback d) { TidewanderServer::GetUserInfo(std::move(d)); };

TEST_F(AppServerAnswers, TextPathGivesBodyOnSuccessAndTheMappedMessageOnFailure) {
    Answer ok = Call(201, R"({"name":"Ann"})", kRegister);
    EXPECT_TRUE(ok.success);
    // errorCode carries the status on success as well, so a caller has to test success and not
    // compare the code with zero.
    EXPECT_EQ(ok.errorCode, 201);
    EXPECT_EQ(ok.Text(), R"({"name":"Ann"})");
    ASSERT_NE(ok.response, nullptr);

    Answer refused = Call(401, R"({"error":"Invalid credentials."})", kRegister);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.errorCode, 401);
    // On this path the server's own error text is replaced by ErrorHandler's message for 401, and
    // the event is raised with it.
    EXPECT_EQ(refused.Text(), "Invalid credentials. Please check entries and try again.");
    ASSERT_EQ(raised_.size(), 1u);
    EXPECT_EQ(raised_[0].code, 401);
}

TEST_F(AppServerAnswers, EmptyPathGivesNoTextEitherWay) {
    Answer ok = Call(200, R"({"message":"sent"})", kForgot);
    EXPECT_TRUE(ok.success);
    // Text() also proves that the data holds an empty string and not std::monostate, which would
    // fail the test.
    EXPECT_EQ(ok.Text(), "");
    Answer refused = Call(404, R"({"error":"No account."})", kForgot);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.errorCode, 404);
    EXPECT_EQ(refused.Text(), "");
    // Unlike the text path, a refusal here raises no event, so telling the user is left to the
    // caller.
    EXPECT_TRUE(raised_.empty());
}

TEST_F(AppServerAnswers, TokenPathGivesTheTokenMemberOnSuccess) {
    Answer ok = Call(200, R"({"token":"tok-1","other":3})", kConfirm);
    EXPECT_TRUE(ok.success);
    EXPECT_EQ(ok.Text(), "tok-1");
    // The refused body contains a token on purpose: it must not reach the caller when the status
    // is a failure.
    Answer refused = Call(400, R"({"token":"never"})", kConfirm);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.errorCode, 400);
    EXPECT_EQ(refused.Text(), "");
}

TEST_F(AppServerAnswers, GenericPathReadsTheRecordOfItsDataType) {
    // The operation decides which alternative of ServerData is filled: UserInfo for the user
    // record, URLData for a video address, and std::monostate for a password reset, whose message
    // is dropped.
    Answer user = Call(200, R"({"email":"a@b.org","name":"Ann"})", kUserInfo);
    ASSERT_TRUE(std::holds_alternative<UserInfo>(user.data));
    EXPECT_EQ(std::get<UserInfo>(user.data).name, "Ann");

    Answer video = Call(200, R"({"url":"http://x/v.m3u8?sig=1"})", [](ServerCallback d) {
        TidewanderServer::GetVideoURL("v.m3u8", 600, std::move(d));
    });
    ASSERT_TRUE(std::holds_alternative<URLData>(video.data));
    EXPECT_EQ(std::get<URLData>(video.data).url, "http://x/v.m3u8?sig=1");

    Answer reset = Call(200, R"({"message":"changed"})", [](ServerCallback d) {
        TidewanderServer::ResetPassword("a@b.org", "123456", "pw", std::move(d));
    });
    EXPECT_TRUE(reset.success);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(reset.data));
}

TEST_F(AppServerAnswers, GenericFailureWithAnErrorMemberGivesThatTextAndRaisesNothing) {
    Answer refused = Call(404, R"({"error":"No such media file."})", kUserInfo);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.errorCode, 404);
    // The server's text is passed on unchanged in place of the mapped 404 message, and the caller
    // is the only one to learn of it.
    EXPECT_EQ(refused.Text(), "No such media file.");
    EXPECT_TRUE(raised_.empty());
}

TEST_F(AppServerAnswers, GenericFailureWithAnEmptyBodyGivesTheMappedMessageAndRaisesIt) {
    // With no body there is no error member to pass on, so the generic path falls back to
    // ErrorHandler, which both supplies the text and raises the event.
    Answer refused = Call(500, "", kUserInfo);
    EXPECT_EQ(refused.Text(), "Something went wrong. Please try again.");
    ASSERT_EQ(raised_.size(), 1u);
    EXPECT_EQ(raised_[0].code, 500);
    EXPECT_EQ(raised_[0].message, "Something went wrong. Please try again.");
}

TEST_F(AppServerAnswers, GenericFailureWithAnObjectWithoutErrorGivesNothing) {
    // The body is an object, so the fallback for an empty body does not apply, and without an
    // error member there is no text to give. The caller has just the code to go by.
    Answer refused = Call(500, R"({"detail":"x"})", kUserInfo);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(refused.data));
    EXPECT_TRUE(raised_.empty());
}

TEST_F(AppServerAnswers, NoResponseGivesCode12002AndEmptyValuesOnEveryPath) {
    const std::vector<std::pair<const char*, std::function<void(ServerCallback)>>> calls = {
        {"text", kRegister}, {"empty", kForgot}, {"token", kConfirm}, {"generic", kUserInfo}};
    for (const auto& [path, send] : calls) {
        SCOPED_TRACE(path);
        Answer none = CallWithoutServer(send);
        EXPECT_EQ(none.response, nullptr);
        EXPECT_FALSE(none.success);
        EXPECT_EQ(none.errorCode, NO_RESPONSE_CODE);
        // Without a response the generic path leaves the data unset, while the other three hand
        // over an empty text.
        if (std::string(path) == "generic")
            EXPECT_TRUE(std::holds_alternative<std::monostate>(none.data));
        else
            EXPECT_EQ(none.Text(), "");
    }
    // ErrorHandler raises 12002 when it is given a null response itself, but none of these four
    // calls leads to that event.
    EXPECT_TRUE(raised_.empty());
}

struct LoginAnswer {
    platform::HttpResponsePtr response;
    bool success = false;
    std::string userName;
    std::string token;
    int errorCode = 0;
};

// Sign-in has a callback of its own with five arguments, the name and token apart, so it needs its
// own record and its own way of waiting.
class AppServerLogin : public AppServerAnswers {
protected:
    LoginAnswer Login() {
        // The callback shares ownership of the result, so an answer arriving after a timed-out
        // wait would still have somewhere to write.
        auto answer = std::make_shared<std::optional<LoginAnswer>>();
        TidewanderServer::UserLogin("a@b.org", "pw",
                                    [answer](auto& r, bool s, auto& name, auto& token, int code) {
                                        *answer = LoginAnswer{r, s, name, token, code};
                                    });
        AwaitAnswers();
        EXPECT_TRUE(answer->has_value());
        return answer->value_or(LoginAnswer{});
    }
    LoginAnswer LoginAgainst(int status, const std::string& body) {
        RawLoopbackServer server(Reply(status, body));
        TidewanderServer::CreateServerURLs(server.Url(""));
        return Login();
    }
};

TEST_F(AppServerLogin, SuccessGivesNameAndTokenOfTheSameBody) {
    LoginAnswer ok = LoginAgainst(200, R"({"name":"Ann","token":"tok-9"})");
    EXPECT_TRUE(ok.success);
    EXPECT_EQ(ok.userName, "Ann");
    EXPECT_EQ(ok.token, "tok-9");
    EXPECT_EQ(ok.errorCode, 200);
}

TEST_F(AppServerLogin, FailureGivesTheServersErrorMemberOrNothing) {
    LoginAnswer withError = LoginAgainst(401, R"({"error":"Invalid credentials."})");
    EXPECT_FALSE(withError.success);
    EXPECT_EQ(withError.userName, "");
    // On failure the token argument carries the server's error text, so a caller must check
    // success before keeping it as a key.
    EXPECT_EQ(withError.token, "Invalid credentials.");
    EXPECT_EQ(withError.errorCode, 401);

    // The body is not JSON, which gives an empty text and not a parsing failure; the status still
    // comes through.
    LoginAnswer withoutError = LoginAgainst(502, "<html>bad gateway</html>");
    EXPECT_FALSE(withoutError.success);
    EXPECT_EQ(withoutError.token, "");
    EXPECT_EQ(withoutError.errorCode, 502);
    EXPECT_TRUE(raised_.empty());
}

TEST_F(AppServerLogin, NoResponseGivesCode12002) {
    TidewanderServer::CreateServerURLs(ClosedServerBase());
    LoginAnswer none = Login();
    EXPECT_EQ(none.response, nullptr);
    EXPECT_FALSE(none.success);
    EXPECT_EQ(none.errorCode, NO_RESPONSE_CODE);
}

TEST_F(AppServerAnswers, RequestBeforeTheAddressTableIsFilledFailsWithoutBeingSent) {
    engine::LogCapture log;
    std::optional<Answer> answer;
    // The base fixture leaves the address table empty, so no request can be formed. The failure is
    // still delivered on the next frame and not inside the call, so callers can rely on the
    // callback running after the call has returned.
    TidewanderServer::GetUserInfo(Into(answer));
    EXPECT_FALSE(answer.has_value()) << "answered inside the call";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "before the server address was set"));
    Step();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->response, nullptr);
    EXPECT_EQ(answer->errorCode, NO_RESPONSE_CODE);
}

TEST_F(AppServerAnswers, AnswersInFlightAtQuitNeverReachTheirCallers) {
    TidewanderServer::CreateServerURLs(ClosedServerBase());
    bool called = false;
    TidewanderServer::GetUserInfo([&called](auto&, bool, auto&, int) { called = true; });
    // The first request has an address where nothing listens; emptying the table makes the second
    // fail without being sent. Both kinds of pending answer are thus covered.
    TidewanderServer::CreateServerURLs("");
    TidewanderServer::GetUserInfo([&called](auto&, bool, auto&, int) { called = true; });
    // Waiting without running a frame leaves the finished answers undelivered when the engine
    // quits. The frame after the restart would expose one that had survived.
    ASSERT_TRUE(AppPlatformServices::Http().WaitUntilIdle(std::chrono::seconds(20)));
    engine_->Quit();
    RestartEngine();
    Step();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace app::test

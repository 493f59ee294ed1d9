// What every path does with bad input: malformed and wrong-typed bodies, oversized bodies,
// unknown paths, outdated app versions, hostile text and broken requests; and what is logged.
#include "platform/engine/Log.h"
#include "tests/server/RawConnection.h"
#include "tests/server/ServerTestFixture.h"

#include <gmock/gmock.h>
#include <sys/socket.h>

namespace tidewander::server::test {
namespace {

class ServerRequestHandling : public ServerTestFixture {};

TEST_F(ServerRequestHandling, UnknownPathsAnswer404) {
    for (const char* path :
         {"/", "/auth", "/auth/logout", "/users", "/cdn/other/x.mp4", "/media"}) {
        HttpAnswer answer = Get(path, std::nullopt);
        EXPECT_EQ(answer.status, 404) << path;
        EXPECT_EQ(answer.body, R"({"error":"Not found."})") << path;
    }
}

TEST_F(ServerRequestHandling, BodiesOver64KiBAnswer413) {
    std::string big = R"({"username":")" + std::string(64 * 1024, 'a') + R"(","password":"x"})";
    HttpAnswer answer = Post("/auth/login", big);
    EXPECT_EQ(answer.status, 413);
    EXPECT_EQ(answer.body, R"({"error":"The request body is larger than 64 KiB."})");
    EXPECT_EQ(Post("/auth/login", R"({"username":"a@b.co","password":"x"})").status, 401);
}

TEST_F(ServerRequestHandling, MalformedOrWrongTypedBodiesAnswerTheErrorsForm) {
    const std::string notObject =
        R"({"errors":{"children":{"username":{},"password":{},"body":{"errors":["The request body must be a JSON object."]}}}})";
    struct Case {
        std::string body;
        std::string answer;
    } cases[] = {
        {"", notObject},
        {"not json", notObject},
        {"[]", notObject},
        {R"("text")", notObject},
        {R"({"username":"a@b.co")", notObject},
        {"{\"username\":\"\xff\xfe\",\"password\":\"x\"}", notObject},
        {std::string(20000, '[') + std::string(20000, ']'), notObject},
        {R"({"username":5,"password":"x"})",
         R"({"errors":{"children":{"username":{"errors":["This value should be of type string."]},"password":{}}}})"},
        {R"({"username":"a@b.co","password":["x"]})",
         R"({"errors":{"children":{"username":{},"password":{"errors":["This value should be of type string."]}}}})"},
    };
    for (const auto& c : cases) {
        HttpAnswer answer = Post("/auth/login", c.body);
        EXPECT_EQ(answer.status, 400) << c.body.substr(0, 40);
        EXPECT_EQ(answer.body, c.answer) << c.body.substr(0, 40);
    }
    std::string key = CreateAccount("Ann", "ann@example.com", "long-enough");
    HttpAnswer patch = Patch("/user", R"({"name":{"first":"Ann"},"email":"ann@example.com"})", key);
    EXPECT_EQ(patch.status, 400);
    EXPECT_EQ(
        patch.body,
        R"({"errors":{"children":{"name":{"errors":["This value should be of type string."]},"email":{}}}})");
}

TEST_F(ServerRequestHandling, HostileTextIsStoredAsTextAndChangesNoQuery) {
    std::string hostile = "x'); DROP TABLE accounts; --";
    std::string key = CreateAccount(hostile, "o'hara@example.com", "pass' OR '1'='1");
    EXPECT_EQ(Parse(Get("/user", key))["name"], hostile);
    EXPECT_EQ(Login("o'hara@example.com", "anything' OR '1'='1"), "");
    EXPECT_EQ(Login("%@example.com", "pass' OR '1'='1"), "");
    EXPECT_FALSE(Login("o'hara@example.com", "pass' OR '1'='1").empty());
    EXPECT_FALSE(CreateAccount("Bo", "bo@example.com", "long-enough").empty());
}

TEST_F(ServerRequestHandling, LineBreaksCannotReachMailHeaders) {
    std::string body = engine::Json{
        {"name", "Ann"},
        {"email", "ann@example.com\r\nBcc: all@example.com"},
        {"password", "long-enough"},
        {"birthDate",
         "19900101"}}.dump();
    EXPECT_EQ(Post("/auth/register", body).status, 400);
    EXPECT_EQ(MailCount(), 0);
}

TEST_F(ServerRequestHandling, AppVersionBelowTheMinimumAnswersGone) {
    Restart([](ServerConfig& c) { c.minimumAppVersion = "1.2.0"; });
    const std::string body = R"({"username":"a@b.co","password":"x"})";
    struct Case {
        std::vector<std::string> headers;
        int status;
    } cases[] = {
        {{"X-Vantorel-Version: 1.0.0"}, 410},
        {{"X-Vantorel-Version: 1.1.9"}, 410},
        {{"X-Vantorel-Version: 1.2"}, 401},
        {{"X-Vantorel-Version: 1.10.0"}, 401},
        {{"X-Vantorel-Version: 2"}, 401},
        {{"X-Vantorel-Version: one"}, 410},
        {{}, 410},
    };
    for (const auto& c : cases) {
        HttpAnswer answer = client_->Send("POST", "/auth/login", body, c.headers);
        EXPECT_EQ(answer.status, c.status) << (c.headers.empty() ? "no version" : c.headers[0]);
        if (c.status == 410) {
            EXPECT_EQ(answer.body, R"({"error":"Please update the app to continue."})");
        }
    }
}

TEST_F(ServerRequestHandling, BrokenRequestsAreAnsweredAndLeaveTheServerServing) {
    struct Case {
        const char* bytes;
        int status;  // 0: closed without an answer
    } cases[] = {
        {"GARBAGE\r\n\r\n", 400},
        {"GET /user HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n", 400},
        {"POST /auth/login HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n{", 400},
        {"GET /\x01\x02 HTTP/9.9\r\n\r\n", 400},
        {"POST /auth/login HTTP/1.1\r\nContent-Length: 10\r\n\r\n{", 0},
    };
    for (const auto& c : cases) {
        RawConnection connection(server_.Port());
        ASSERT_TRUE(connection.Send(c.bytes));
        shutdown(connection.Descriptor(), SHUT_WR);
        EXPECT_EQ(RawConnection::StatusOf(connection.ReadAll()), c.status) << c.bytes;
    }
    EXPECT_EQ(Post("/auth/login", R"({"username":"a@b.co","password":"x"})").status, 401);
}

TEST_F(ServerRequestHandling, AgentAndVersionAreLoggedButNeverTheKey) {
    std::string key = CreateAccount("Ann", "ann@example.com", "long-enough");
    engine::LogCapture capture;
    EXPECT_EQ(Get("/user", key).status, 200);
    server_.Stop();  // the log line is written after the answer; stopping waits for it
    EXPECT_TRUE(
        capture.Contains(R"(GET /user 200 from 127.0.0.1 agent="marivelle" version="1.0.0")"));
    for (const auto& line : capture.Lines())
        EXPECT_THAT(line.text, ::testing::Not(::testing::HasSubstr(key)));
}

}  // namespace
}  // namespace tidewander::server::test

// What each operation puts on the wire: method, path, the app's headers in order and the
// exact body bytes, recorded by a bare loopback server.
#include "tests/app/server/ServerClientTest.h"
#include "tests/platform/http/RawLoopbackServer.h"

#include <functional>
#include <sstream>
#include <utility>
#include <vector>

namespace app::test {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// Operations that do not identify the account by key send just these two headers. The lists are
// ordered vectors, so comparing them checks the order as well as the content.
const Headers kAgentVersion = {{"X-Vantorel-Agent", "marivelle"}, {"X-Vantorel-Version", "1.0.0"}};
// The key must match the one the big test stores in the account before sending.
const Headers kFull = {{"X-Vantorel-Agent", "marivelle"},
                       {"X-Vantorel-Version", "1.0.0"},
                       {"X-Vantorel-Key", "key-123"}};

// One recorded request, cut down to the parts the tests compare. Headers outside the app's own
// prefix are left out, as they come from the HTTP layer and may vary.
struct Exchange {
    std::string requestLine;
    Headers appHeaders;  // the X-Vantorel-* headers, in order
    bool hasContentType = false;
    std::string body;
};

// Splits a raw request at the first blank line into head and body. If there is no blank line, the
// whole text is read as the head and the body stays empty.
Exchange ParseRequest(const std::string& raw) {
    Exchange exchange;
    size_t headerEnd = raw.find("\r\n\r\n");
    std::istringstream head(raw.substr(0, headerEnd));
    std::string line;
    std::getline(head, line);
    // getline stops at the newline and leaves the carriage return, so the last character is cut:
    // "GET /user HTTP/1.1\r" loses its "\r".
    exchange.requestLine = line.substr(0, line.size() - 1);
    while (std::getline(head, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        // Removes the one space after the colon, so "X-Vantorel-Key: key-123" gives "key-123" and
        // a header with nothing after that space gives an empty value.
        if (!value.empty() && value.front() == ' ') value.erase(0, 1);
        // Names are compared with upper and lower case as sent, so a change of case on the wire
        // would show up as a missing header.
        if (name.starts_with("X-Vantorel-")) exchange.appHeaders.emplace_back(name, value);
        if (name == "Content-Type") exchange.hasContentType = true;
    }
    // The 4 skips the carriage returns and newlines of the blank line itself; what follows is kept
    // byte for byte.
    exchange.body = headerEnd == std::string::npos ? "" : raw.substr(headerEnd + 4);
    return exchange;
}

// One row of the table below: how to make the call and exactly what the server should receive. The
// operation name serves only to label a failure.
struct WireCase {
    const char* operation;
    std::function<void(ServerCallback)> send;
    std::string requestLine;
    Headers headers;
    std::string body;
};

class AppServerWire : public ServerClientTest {
protected:
    // Sends one call to a fresh server that replies with an empty JSON object, and returns the
    // parsed request. The answer is ignored, but exactly one request must have arrived, so a
    // repeated send would fail here.
    Exchange SendOne(const std::function<void(ServerCallback)>& send) {
        RawLoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
        TidewanderServer::CreateServerURLs(server.Url(""));
        Await(send);
        auto requests = server.Requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? Exchange{} : ParseRequest(requests.front());
    }
};

TEST_F(AppServerWire, EveryOperationSendsItsMethodPathHeadersAndBody) {
    account_->SetAuthKey("key-123");
    // Sign-in has a different callback, so this adapter passes on its response, success and code
    // and fills the data with an empty value. That lets it share the table with the other
    // operations.
    auto login = [](ServerCallback done) {
        TidewanderServer::UserLogin("diver@example.org", "pässwörd",
                                    [done](auto r, bool s, auto&, auto&, int c) { done(r, s, {}, c); });
    };
    // Bodies are compared byte for byte, which fixes the member order and the encoding: the
    // password's ä must arrive as the bytes C3 A4 and not as a JSON escape. An empty argument is
    // still sent, as the empty email of UpdateUser shows, and the birth date goes out as it was
    // given.
    const std::vector<WireCase> cases = {
        {"UserLogin", login, "POST /auth/login HTTP/1.1", kAgentVersion,
         "{\"username\":\"diver@example.org\",\"password\":\"p\xC3\xA4ssw\xC3\xB6rd\"}"},
        {"UserRegister",
         [](ServerCallback d) { TidewanderServer::UserRegister("Ann", "a@b.org", "pw", "2000-01-31", d); },
         "POST /auth/register HTTP/1.1", kFull,
         R"({"name":"Ann","email":"a@b.org","password":"pw","birthDate":"2000-01-31"})"},
        {"RequestNewRegistrationCode",
         [](ServerCallback d) { TidewanderServer::RequestNewRegistrationCode("a@b.org", d); },
         "POST /auth/register/resend-code HTTP/1.1", kFull, R"({"email":"a@b.org"})"},
        {"RequestNewCode", [](ServerCallback d) { TidewanderServer::RequestNewCode("a@b.org", d); },
         "POST /auth/user/resend-code HTTP/1.1", kAgentVersion, R"({"email":"a@b.org"})"},
        {"UserRegisterConfirm",
         [](ServerCallback d) { TidewanderServer::UserRegisterConfirm("a@b.org", "123456", d); },
         "POST /auth/register/confirm HTTP/1.1", kAgentVersion,
         R"({"email":"a@b.org","code":"123456"})"},
        {"ForgotPassword", [](ServerCallback d) { TidewanderServer::ForgotPassword("a@b.org", d); },
         "POST /auth/forgot-password HTTP/1.1", kAgentVersion, R"({"email":"a@b.org"})"},
        {"ResetPassword",
         [](ServerCallback d) { TidewanderServer::ResetPassword("a@b.org", "123456", "new", d); },
         "POST /auth/reset-password HTTP/1.1", kAgentVersion,
         R"({"email":"a@b.org","code":"123456","password":"new"})"},
        {"GetUserInfo", [](ServerCallback d) { TidewanderServer::GetUserInfo(d); },
         "GET /user HTTP/1.1", kFull, ""},
        {"UpdateUser", [](ServerCallback d) { TidewanderServer::UpdateUser("Bo", "", d); },
         "PATCH /user HTTP/1.1", kFull, R"({"name":"Bo","email":""})"},
        {"UpdatePassword", [](ServerCallback d) { TidewanderServer::UpdatePassword("pw2", d); },
         "PATCH /user HTTP/1.1", kFull, R"({"password":"pw2"})"},
        {"ConfirmEmailChange",
         [](ServerCallback d) { TidewanderServer::ConfirmEmailChange("c@d.org", "654321", d); },
         "POST /auth/user/confirm-email HTTP/1.1", kAgentVersion,
         R"({"email":"c@d.org","code":"654321"})"},
        {"GetVideoURL",
         [](ServerCallback d) { TidewanderServer::GetVideoURL("Whale_360.m3u8", 600, d); },
         "GET /cdn/mobile-content/Whale_360.m3u8?expiry=600 HTTP/1.1", kFull, ""},
        {"GetServerTest upgrade",
         [](ServerCallback d) { TidewanderServer::GetServerTest("Probe.mp4", true, d); },
         "GET /cdn/mobile-content/Probe.mp4?expiry=1&gone=1 HTTP/1.1", kFull, ""},
        {"GetServerTest", [](ServerCallback d) { TidewanderServer::GetServerTest("Probe.mp4", false, d); },
         "GET /cdn/mobile-content/Probe.mp4?expiry=1 HTTP/1.1", kFull, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        Exchange sent = SendOne(c.send);
        EXPECT_EQ(sent.requestLine, c.requestLine);
        EXPECT_EQ(sent.appHeaders, c.headers);
        // No Content-Type header is sent, even with the JSON bodies.
        EXPECT_FALSE(sent.hasContentType);
        EXPECT_EQ(sent.body, c.body);
    }
}

TEST_F(AppServerWire, NoAccountKeyIsSentAsAnEmptyKeyHeader) {
    Exchange sent = SendOne([](ServerCallback d) { TidewanderServer::GetUserInfo(d); });
    Headers expected = kAgentVersion;
    // Without a stored key the header is still present with an empty value, so the server sees
    // three app headers in either case.
    expected.emplace_back("X-Vantorel-Key", "");
    EXPECT_EQ(sent.appHeaders, expected);
}

TEST_F(AppServerWire, InvalidUtf8InATextIsSentAsReplacementCharacters) {
    Exchange sent =
        SendOne([](ServerCallback d) { TidewanderServer::ForgotPassword("a\xFF@b.org", d); });
    // The byte FF cannot occur in UTF-8, so it is replaced by U+FFFD, whose encoding is EF BF BD.
    // One bad byte becomes three valid ones and the rest of the text is untouched.
    EXPECT_EQ(sent.body, "{\"email\":\"a\xEF\xBF\xBD@b.org\"}");
}

TEST_F(AppServerWire, FormVideoURLJoinsContentBaseNameExpiryAndUpgradeMarker) {
    TidewanderServer::CreateServerURLs("https://media.example");
    // The address is put together from the table without sending anything. The expiry goes in as
    // given, and gone=1 is appended only when the upgrade flag is set.
    EXPECT_EQ(TidewanderServer::FormVideoURL("Reef_Flat.m3u8", 600, false),
              "https://media.example/cdn/mobile-content/Reef_Flat.m3u8?expiry=600");
    EXPECT_EQ(TidewanderServer::FormVideoURL("Reef_Flat.m3u8", 1, true),
              "https://media.example/cdn/mobile-content/Reef_Flat.m3u8?expiry=1&gone=1");
}

TEST_F(AppServerWire, AddressTableIsTheBaseFollowedByEachPath) {
    // The base has no slash at its end because each path brings its own. The content address alone
    // ends in a slash, since a file name is appended to it.
    TidewanderServer::CreateServerURLs("http://h:1");
    EXPECT_EQ(TidewanderServer::SERVER_URL, "http://h:1");
    EXPECT_EQ(TidewanderServer::SERVER_URL_CONTENT, "http://h:1/cdn/mobile-content/");
    EXPECT_EQ(TidewanderServer::SERVER_URL_LOGIN, "http://h:1/auth/login");
    EXPECT_EQ(TidewanderServer::SERVER_URL_REGISTER, "http://h:1/auth/register");
    EXPECT_EQ(TidewanderServer::SERVER_URL_REGISTER_CONFIRM, "http://h:1/auth/register/confirm");
    EXPECT_EQ(TidewanderServer::SERVER_URL_RESEND_REGCODE, "http://h:1/auth/register/resend-code");
    EXPECT_EQ(TidewanderServer::SERVER_URL_FORGOT_PASSWORD, "http://h:1/auth/forgot-password");
    EXPECT_EQ(TidewanderServer::SERVER_URL_RESET_PASSWORD, "http://h:1/auth/reset-password");
    EXPECT_EQ(TidewanderServer::SERVER_URL_RESEND_CODE, "http://h:1/auth/user/resend-code");
    EXPECT_EQ(TidewanderServer::SERVER_URL_USER_INFO, "http://h:1/user");
    EXPECT_EQ(TidewanderServer::SERVER_URL_CONFIRM_EMAILCHANGE, "http://h:1/auth/user/confirm-email");
}

TEST_F(AppServerWire, DebugHeadersLogsNamesAndValuesButNeverTheKey) {
    platform::HttpRequest request;
    TidewanderServer::AddAgentVersionHeaders(request);
    // The key is added by hand because AddAgentVersionHeaders is meant to supply only the other
    // two headers.
    request.headers.push_back({"X-Vantorel-Key", "secret-key-value"});
    engine::LogCapture log;
    TidewanderServer::DebugHeaders(request);
    EXPECT_TRUE(log.Contains("Searching: X-Vantorel-Agent"));
    EXPECT_TRUE(log.Contains("marivelle"));
    EXPECT_TRUE(log.Contains("Searching: X-Vantorel-Key"));
    // The log may say that a key header was looked for, but its value must not appear there.
    EXPECT_FALSE(log.Contains("secret-key-value"));

    // Clearing first makes the count below cover the second call alone: a request without headers
    // reports a missing value once for each of the three names.
    log.Clear();
    TidewanderServer::DebugHeaders(platform::HttpRequest{});
    EXPECT_EQ(log.Count("Value not found"), 3);
}

}  // namespace
}  // namespace app::test

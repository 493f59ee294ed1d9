/*
 * Gives the server client tests an engine, an account and a way to wait for answers. A call goes
 * out with a callback from Into, AwaitAnswers lets the HTTP service go idle and runs one frame,
 * and Await returns what the callback stored. TearDown empties the static addresses, which would
 * otherwise carry over into the next test.
 */
#include "tests/app/server/ServerClientTest.h"

#include "tests/platform/http/ClosedLoopbackPort.h"

#include <sodium.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <set>

namespace app::test {

void StartStandInServer(tidewander::server::StandInServer& server, const std::string& folder) {
    tidewander::server::ServerConfig config;
    // Port 0 lets the system pick a free port, so the address is known only after the start.
    config.port = 0;
    config.dataFolder = folder;
    config.workerThreads = 4;
    config.passwordOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
    config.passwordMemLimit = crypto_pwhash_MEMLIMIT_MIN;
    server.Start(config);
}

std::string LatestOutboxCode(const std::filesystem::path& outbox) {
    // The set sorts by path and the last entry is taken, so the newest mail is found only if file
    // names sort in the order of writing.
    std::set<std::filesystem::path> mails;
    for (const auto& entry : std::filesystem::directory_iterator(outbox)) mails.insert(entry.path());
    if (mails.empty()) return "";
    std::ifstream in(*mails.rbegin());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch match;
    return std::regex_search(text, match, std::regex("Your code is: ([0-9]+)")) ? match[1].str() : "";
}

std::string Answer::Text() const {
    const auto* text = std::get_if<std::string>(&data);
    EXPECT_NE(text, nullptr) << "the data is not a text";
    return text ? *text : "";
}

void ServerClientTest::SetUp() {
    EngineTest::SetUp();
    account_ = engine::SceneObject::Create("Account")->AddComponent<AccountManager>();
}

void ServerClientTest::TearDown() {
    EngineTest::TearDown();
    TidewanderServer::CreateServerURLs("");
    TidewanderServer::SetLocalServerURL("");
}

void ServerClientTest::AwaitAnswers() {
    // A failed assertion leaves just this function: the frame is skipped, but the caller carries
    // on.
    ASSERT_TRUE(AppPlatformServices::Http().WaitUntilIdle(std::chrono::seconds(20)));
    Step();
}

ServerCallback ServerClientTest::Into(std::optional<Answer>& answer) {
    // The callback keeps a reference, so the caller's optional must outlive the request.
    return [&answer](const platform::HttpResponsePtr& response, bool success,
                     const ServerData& data, int errorCode) {
        EXPECT_FALSE(answer.has_value()) << "answered twice";
        answer = Answer{response, success, data, errorCode};
    };
}

Answer ServerClientTest::Await(const std::function<void(ServerCallback)>& send) {
    std::optional<Answer> answer;
    send(Into(answer));
    AwaitAnswers();
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(Answer{});
}

std::string ServerClientTest::ClosedServerBase() {
    return "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
}

}  // namespace app::test

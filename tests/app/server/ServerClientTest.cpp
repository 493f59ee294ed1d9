#include "tests/app/server/ServerClientTest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace app::test {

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
    ASSERT_TRUE(AppPlatformServices::Http().WaitUntilIdle(std::chrono::seconds(20)));
    Step();
}

ServerCallback ServerClientTest::Into(std::optional<Answer>& answer) {
    return [&answer](const platform::HttpResponsePtr& response, bool success,
                     const ServerData& data, int errorCode) {
        EXPECT_FALSE(answer.has_value()) << "answered twice";
        answer = Answer{response, success, data, errorCode};
    };
}

std::string ServerClientTest::ClosedServerBase() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

}  // namespace app::test

#include "tests/app/server/ServerClientTest.h"

#include "tests/platform/http/ClosedLoopbackPort.h"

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

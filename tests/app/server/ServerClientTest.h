#pragma once
// An engine with the account singleton in place, the server client's address table pointed at
// a test server, and helpers that let answers arrive as a frame would.
#include "app/server/AccountManager.h"
#include "app/server/AppPlatformServices.h"
#include "app/server/ServerRecords.h"
#include "app/server/TidewanderServer.h"
#include "server/StandInServer.h"
#include "tests/support/EngineTest.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace app::test {

// What one ServerCallback received.
struct Answer {
    platform::HttpResponsePtr response;
    bool success = false;
    ServerData data;
    int errorCode = 0;

    std::string Text() const;  // the data as text; fails the test when it is not one
};

// Starts the stand-in server on an ephemeral loopback port with its data in `folder`, with the
// cheapest password hashing.
void StartStandInServer(tidewander::server::StandInServer& server, const std::string& folder);

// The code in the newest e-mail of a stand-in server's outbox, or "" when there is none.
std::string LatestOutboxCode(const std::filesystem::path& outbox);

class ServerClientTest : public testing_support::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets every request in flight finish and runs one frame to deliver the answers.
    void AwaitAnswers();
    // A callback that records into `answer`.
    static ServerCallback Into(std::optional<Answer>& answer);
    // Makes one call through `send` and answers what its callback received.
    Answer Await(const std::function<void(ServerCallback)>& send);
    // A loopback address on which nothing listens.
    static std::string ClosedServerBase();

    AccountManager* account_ = nullptr;
};

}  // namespace app::test

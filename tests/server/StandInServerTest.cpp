// The in-process API: start on a free port, refuse a second start, stop twice.
#include "tests/server/ServerTestFixture.h"

namespace tidewander::server::test {
namespace {

class ServerStandIn : public ServerTestFixture {};

TEST_F(ServerStandIn, StartOnPortZeroBindsAFreeLoopbackPort) {
    EXPECT_TRUE(server_.IsRunning());
    EXPECT_GT(server_.Port(), 0);
    EXPECT_EQ(server_.BaseUrl(), "http://127.0.0.1:" + std::to_string(server_.Port()));
    EXPECT_EQ(server_.OutboxFolder(), folder_ / "outbox");
    EXPECT_EQ(server_.MediaFolder(), folder_ / "media");
    EXPECT_THROW(server_.Start(config_), std::runtime_error);

    server_.Stop();
    server_.Stop();
    EXPECT_FALSE(server_.IsRunning());
    EXPECT_EQ(client_->Send("GET", "/user").status, 0);
}

TEST_F(ServerStandIn, StartFailsForAPortInUse) {
    StandInServer second;
    ServerConfig clash = config_;
    clash.port = server_.Port();
    clash.dataFolder = (folder_ / "second").string();
    EXPECT_THROW(second.Start(clash), std::runtime_error);
}

}  // namespace
}  // namespace tidewander::server::test

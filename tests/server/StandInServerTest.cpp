// The in-process API: start on a free port, refuse a second start, stop twice; the data it
// keeps is private to its user.
#include "tests/server/ServerTestFixture.h"

#include <sys/stat.h>

#include <fstream>

namespace tidewander::server::test {
namespace {

class ServerStandIn : public ServerTestFixture {};

TEST_F(ServerStandIn, StartOnPortZeroBindsAFreeLoopbackPort) {
    EXPECT_TRUE(server_.IsRunning());
    // The settings still say port 0, while the server reports the port it was really given.
    EXPECT_GT(server_.Port(), 0);
    EXPECT_EQ(server_.BaseUrl(), "http://127.0.0.1:" + std::to_string(server_.Port()));
    EXPECT_EQ(server_.OutboxFolder(), folder_ / "outbox");
    EXPECT_EQ(server_.MediaFolder(), folder_ / "media");
    EXPECT_THROW(server_.Start(config_), std::runtime_error);

    server_.Stop();
    // A second stop must do nothing, since TearDown stops the server once more after this test.
    server_.Stop();
    EXPECT_FALSE(server_.IsRunning());
    // The client still holds the old address. Status 0 stands for no HTTP answer at all.
    EXPECT_EQ(client_->Send("GET", "/user").status, 0);
}

TEST_F(ServerStandIn, StartFailsForAPortInUse) {
    StandInServer second;
    ServerConfig clash = config_;
    clash.port = server_.Port();
    // A data folder of its own leaves the port as the only thing the two servers can clash over.
    clash.dataFolder = (folder_ / "second").string();
    EXPECT_THROW(second.Start(clash), std::runtime_error);
}

TEST_F(ServerStandIn, DataFoldersAndTheAccountDatabaseAreOwnerOnly) {
    if (UsesPostgres()) GTEST_SKIP() << "the accounts are in PostgreSQL, not in the data folder";
    using std::filesystem::perms;
    // With this mask, files and folders made with default modes would be readable by everyone, so
    // owner-only modes can't come from a strict mask in the test's surroundings.
    mode_t previous = umask(022);
    std::filesystem::path existing = folder_ / "existing";
    std::filesystem::create_directories(existing);
    std::filesystem::permissions(existing, perms::owner_all | perms::group_read |
                                               perms::group_exec | perms::others_read |
                                               perms::others_exec);
    std::ofstream(existing / "accounts.db").flush();  // empty: SQLite starts it afresh
    // The first folder is missing along with its parent, the second exists with open permissions.
    // The server has to create the one and tighten the other, including the database file already
    // in it.
    for (const auto& data : {folder_ / "fresh" / "data", existing}) {
        Restart([&](ServerConfig& c) { c.dataFolder = data.string(); });
        // Registering writes to the database, so that its write-ahead log exists when the modes
        // are checked.
        CreateAccount("Ann", "ann@example.com", "long-enough");
        // The empty name stands for the data folder itself.
        for (const char* folder : {"", "outbox", "media"})
            EXPECT_EQ(std::filesystem::status(data / folder).permissions(), perms::owner_all)
                << data / folder;
        for (const char* file : {"accounts.db", "accounts.db-wal", "signing.key"})
            EXPECT_EQ(std::filesystem::status(data / file).permissions(),
                      perms::owner_read | perms::owner_write)
                << data / file;
    }
    umask(previous);
}

}  // namespace
}  // namespace tidewander::server::test

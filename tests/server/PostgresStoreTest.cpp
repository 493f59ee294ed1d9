// Several stand-in server nodes on one PostgreSQL database, as behind a load balancer.
#include "server/PostgresAccountStore.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/ServerTestFixture.h"

#include <sodium.h>

#include <atomic>
#include <thread>

namespace tidewander::server::test {
namespace {

engine::Json Json(const HttpAnswer& answer) {
    engine::Json json = engine::Json::parse(answer.body, nullptr, false);
    return json.is_discarded() ? engine::Json::object() : json;
}

class PostgresNodes : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cluster_.Start()) GTEST_SKIP() << "PostgreSQL tests skipped: " << cluster_.error();
        database_ = cluster_.CreateDatabase("accounts");
        for (int i = 0; i < 2; ++i) {
            ServerConfig& c = configs_[i];
            c.address = "127.0.0.1";
            c.port = 0;
            c.dataFolder = (folder_.path() + "/node" + std::to_string(i));
            c.database = database_;
            c.signingKeyFile = folder_.path() + "/signing.key";  // shared: addresses sign alike
            c.workerThreads = 4;
            c.passwordOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
            c.passwordMemLimit = crypto_pwhash_MEMLIMIT_MIN;
            c.loginAttemptsPerAddress = 5;
            nodes_[i].Start(c);
            clients_[i].emplace(nodes_[i].BaseUrl());
        }
    }
    HttpAnswer Post(int node, const std::string& path, const engine::Json& body) {
        return clients_[node]->Send("POST", path, body.dump(), HttpTestClient::AppHeaders());
    }
    std::string Register(int node, const std::string& email) {
        EXPECT_EQ(Post(node, "/auth/register",
                       {{"name", "Kai"}, {"email", email}, {"password", "Sw1mming!"}, {"birthDate", "19900215"}})
                      .status,
                  201);
        return LatestCodeIn(nodes_[node].OutboxFolder(), email);
    }

    struct Folder {
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "tw-nodes-XXXXXX").string();
            path_ = ::mkdtemp(pattern.data());
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
        const std::string& path() const { return path_; }
        std::string path_;
    };

    Folder folder_;
    PostgresCluster cluster_;
    std::string database_;
    ServerConfig configs_[2];
    StandInServer nodes_[2];
    std::optional<HttpTestClient> clients_[2];
};

TEST_F(PostgresNodes, AnAccountMadeOnOneNodeWorksOnTheOther) {
    const std::string code = Register(0, "kai@example.com");
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(Post(1, "/auth/register/confirm", {{"email", "kai@example.com"}, {"code", code}}).status, 200);
    HttpAnswer login = Post(0, "/auth/login", {{"username", "KAI@example.com"}, {"password", "Sw1mming!"}});
    ASSERT_EQ(login.status, 200) << login.body;
    const std::string token = Json(login).value("token", "");
    HttpAnswer user = clients_[1]->Send("GET", "/user", {}, HttpTestClient::AppHeaders(token));
    EXPECT_EQ(user.status, 200) << user.body;
    EXPECT_EQ(Json(user).value("email", ""), "kai@example.com");
}

TEST_F(PostgresNodes, ARateLimitReachedOnOneNodeHoldsOnTheOther) {
    const engine::Json wrong{{"username", "nobody@example.com"}, {"password", "wrong"}};
    for (int i = 0; i < 5; ++i) EXPECT_NE(Post(i % 2, "/auth/login", wrong).status, 429) << i;
    EXPECT_EQ(Post(0, "/auth/login", wrong).status, 429);
    EXPECT_EQ(Post(1, "/auth/login", wrong).status, 429);
}

TEST_F(PostgresNodes, ConcurrentRegistrationsOfOneAddressMakeOneAccount) {
    std::atomic<int> created{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            HttpTestClient client(nodes_[i % 2].BaseUrl());
            engine::Json body{{"name", "Kai"}, {"email", "race@example.com"}, {"password", "Sw1mming!"},
                              {"birthDate", "19900215"}};
            if (client.Send("POST", "/auth/register", body.dump(), HttpTestClient::AppHeaders()).status == 201) ++created;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(created.load(), 1);
}

TEST_F(PostgresNodes, ALostDatabaseIsAnswered503AndServingResumesWhenItIsBack) {
    ASSERT_TRUE(cluster_.Stop());
    HttpAnswer down = Post(0, "/auth/login", {{"username", "kai@example.com"}, {"password", "x"}});
    EXPECT_EQ(down.status, 503) << down.body;
    EXPECT_FALSE(Json(down).value("error", "").empty()) << "the usual error form: " << down.body;
    ASSERT_TRUE(cluster_.Restart());
    HttpAnswer back = Post(1, "/auth/login", {{"username", "kai@example.com"}, {"password", "x"}});
    EXPECT_EQ(back.status, 401) << "an ordinary answer again: " << back.body;
}

TEST(PostgresStart, AnUnreachableDatabaseStopsStartUpWithAClearMessage) {
    ServerConfig c;
    c.address = "127.0.0.1";
    c.port = 0;
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-nodb-XXXXXX").string();
    c.dataFolder = ::mkdtemp(pattern.data());
    c.database = "postgresql://kai:s3cret@127.0.0.1:1/accounts?connect_timeout=2";
    StandInServer server;
    try {
        server.Start(c);
        ADD_FAILURE() << "started without its database";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("cannot reach the database postgresql://kai:***@127.0.0.1:1/accounts"), std::string::npos)
            << message;
        EXPECT_EQ(message.find("s3cret"), std::string::npos) << "the password stays out of messages";
    }
    std::filesystem::remove_all(c.dataFolder);
}

}  // namespace
}  // namespace tidewander::server::test

/*
 * Gives each test a running server over its own temporary folder, with a client that talks to it
 * over HTTP. SetUp fills the settings, optionally adds a PostgreSQL database, starts the server
 * and then points the client at the address it reports. The request helpers go through that
 * client, while the mail and media helpers work directly on the server's folders. Creating an
 * account joins both: it registers over HTTP, reads the code from the outbox and confirms with it.
 * Restart and TearDown stop the server before they change its settings or remove its folder.
 */
#include "tests/server/ServerTestFixture.h"

#include "tests/server/PostgresCluster.h"

#include <sodium.h>

#include <stdlib.h>
#include <fstream>

namespace tidewander::server::test {
namespace {

// TW_TEST_STORE=postgresql runs the suite against a throwaway cluster, one per test program.
bool SuiteUsesPostgres() {
    const char* store = std::getenv("TW_TEST_STORE");
    return store && std::string(store) == "postgresql";
}

// Starts the cluster on first use and hands the same one to later tests; the function keeps
// ownership. On failure it answers null and puts the reason in `why`.
PostgresCluster* SharedCluster(std::string& why) {
    static std::unique_ptr<PostgresCluster> cluster;
    static std::string failure;
    // A remembered failure stops later tests from trying the start again, so they skip at once
    // with the same reason.
    if (!cluster && failure.empty()) {
        cluster = std::make_unique<PostgresCluster>();
        if (!cluster->Start()) {
            failure = cluster->error();
            cluster.reset();
        }
    }
    why = failure;
    return cluster.get();
}

}  // namespace

bool ServerTestFixture::UsesPostgres() const { return SuiteUsesPostgres(); }

void ServerTestFixture::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-server-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so `pattern` holds the real folder name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    config_.address = "127.0.0.1";
    config_.port = 0;
    config_.dataFolder = folder_.string();
    config_.renderedMediaFolder = (folder_ / "rendered-media").string();  // none: test patterns
    config_.workerThreads = 4;
    // The cheapest password hashing libsodium allows keeps tests that register and log in fast.
    config_.passwordOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
    config_.passwordMemLimit = crypto_pwhash_MEMLIMIT_MIN;
    if (SuiteUsesPostgres()) {
        std::string why;
        PostgresCluster* cluster = SharedCluster(why);
        // The skip returns from SetUp, so the server is not started and the client stays empty.
        // TearDown still runs.
        if (!cluster) GTEST_SKIP() << "PostgreSQL run skipped: " << why;
        // The counter outlives the single test, so the shared cluster gets accounts_1, accounts_2
        // and so on, and no test sees another's accounts.
        static int databases = 0;
        config_.database = cluster->CreateDatabase("accounts_" + std::to_string(++databases));
    }
    server_.Start(config_);
    // The client has to come after the start, because port 0 leaves the real port open until then.
    client_.emplace(server_.BaseUrl());
}

void ServerTestFixture::TearDown() {
    server_.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void ServerTestFixture::Restart(const std::function<void(ServerConfig&)>& adjust) {
    server_.Stop();
    // The change is made to the stored settings, so it also holds for later restarts in the same
    // test.
    adjust(config_);
    server_.Start(config_);
    // With port 0 the new start may get another port, so the old client could point at the wrong
    // address.
    client_.emplace(server_.BaseUrl());
}

HttpAnswer ServerTestFixture::Post(const std::string& path, const std::string& body) const {
    return client_->Send("POST", path, body, HttpTestClient::AppHeaders());
}

HttpAnswer ServerTestFixture::Get(const std::string& path,
                                  const std::optional<std::string>& key) const {
    return client_->Send("GET", path, {}, HttpTestClient::AppHeaders(key));
}

HttpAnswer ServerTestFixture::Patch(const std::string& path, const std::string& body,
                                    const std::string& key) const {
    return client_->Send("PATCH", path, body, HttpTestClient::AppHeaders(key));
}

std::string ServerTestFixture::LatestCode(const std::string& email) const {
    return LatestCodeIn(server_.OutboxFolder(), email);
}

int ServerTestFixture::MailCount() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(server_.OutboxFolder()))
        count += entry.path().extension() == ".eml";
    return count;
}

std::string ServerTestFixture::CreateAccount(const std::string& name, const std::string& email,
                                             const std::string& password) {
    // Registration takes two requests: the first must answer 201 and leave a code in the outbox,
    // the second trades that code for the token. The checks don't stop the test, so a failure
    // yields an empty token.
    engine::Json body{
        {"name", name}, {"email", email}, {"password", password}, {"birthDate", "19900215"}};
    EXPECT_EQ(Post("/auth/register", body.dump()).status, 201);
    engine::Json confirm{{"email", email}, {"code", LatestCode(email)}};
    HttpAnswer answer = Post("/auth/register/confirm", confirm.dump());
    EXPECT_EQ(answer.status, 200) << answer.body;
    return Parse(answer).value("token", "");
}

std::string ServerTestFixture::Login(const std::string& email, const std::string& password) const {
    engine::Json body{{"username", email}, {"password", password}};
    return Parse(Post("/auth/login", body.dump())).value("token", "");
}

void ServerTestFixture::WriteMedia(const std::string& name, const std::string& bytes) const {
    std::filesystem::path file = server_.MediaFolder() / name;
    // The name may contain folders, such as hls/show_000.ts, and opening a file does not create
    // them.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

engine::Json ServerTestFixture::Parse(const HttpAnswer& answer) {
    // Parsing without exceptions marks bad text as discarded. It becomes an empty object, so that
    // looking up a member with a default still works on an empty or non-JSON answer.
    engine::Json json = engine::Json::parse(answer.body, nullptr, false);
    return json.is_discarded() ? engine::Json::object() : json;
}

}  // namespace tidewander::server::test

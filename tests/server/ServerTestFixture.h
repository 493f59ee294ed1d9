#pragma once
// Starts a stand-in server on an ephemeral loopback port over a fresh data folder, with a
// clock the test steps by hand, and offers the app's requests to it.
#include "platform/engine/Json.h"
#include "server/MailOutbox.h"
#include "server/ServerConfig.h"
#include "server/StandInServer.h"
#include "tests/server/HttpTestClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tidewander::server::test {

class ServerTestFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stops the server and starts it again over the same data folder with changed settings.
    void Restart(const std::function<void(ServerConfig&)>& adjust);

    HttpAnswer Post(const std::string& path, const std::string& body) const;
    HttpAnswer Get(const std::string& path, const std::optional<std::string>& key) const;
    HttpAnswer Patch(const std::string& path, const std::string& body,
                     const std::string& key) const;

    // The code of the newest e-mail sent to `email`, "" when there is none.
    std::string LatestCode(const std::string& email) const;
    int MailCount() const;
    // Registers and activates an account and answers its access token.
    std::string CreateAccount(const std::string& name, const std::string& email,
                              const std::string& password);
    std::string Login(const std::string& email, const std::string& password) const;
    void WriteMedia(const std::string& name, const std::string& bytes) const;

    static engine::Json Parse(const HttpAnswer& answer);
    // Whether this run keeps accounts in PostgreSQL instead of the data folder's SQLite file.
    bool UsesPostgres() const;

    std::atomic<std::int64_t> now_{1'700'000'000};  // 2023-11-14
    std::filesystem::path folder_;
    ServerConfig config_;
    StandInServer server_{[this] { return now_.load(); }};
    std::optional<HttpTestClient> client_;
};

}  // namespace tidewander::server::test

// The seed step: a demo account that can sign in and sample media served as mp4 and HLS.
#include "server/MediaSeeder.h"
#include "tests/server/ServerTestFixture.h"

#include <gmock/gmock.h>

#include <sstream>

namespace tidewander::server::test {
namespace {

class ServerSeed : public ServerTestFixture {};

TEST_F(ServerSeed, Seed_CreatesTheDemoAccountAndStreamableSampleMedia) {
    ASSERT_TRUE(server_.Seed());
    std::string key = Login(config_.demoEmail, config_.demoPassword);
    ASSERT_FALSE(key.empty());

    for (const auto& base : MediaSeeder::SampleBaseNames()) {
        auto mp4 = std::filesystem::file_size(server_.MediaFolder() / (base + ".mp4"));
        EXPECT_GT(mp4, 10'000u) << base;
        EXPECT_LT(mp4, 2'000'000u) << base;

        std::string url =
            Parse(Get("/cdn/mobile-content/" + base + ".m3u8?expiry=600", key)).value("url", "");
        HttpAnswer playlist = client_->Send("GET", url);
        ASSERT_EQ(playlist.status, 200) << base;
        std::istringstream lines(playlist.body);
        int segments = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line[0] == '#') continue;
            HttpAnswer segment = client_->Send("GET", line);
            EXPECT_EQ(segment.status, 200) << line;
            EXPECT_EQ(segment.body.substr(0, 1), "\x47") << line;  // MPEG-TS sync byte
            ++segments;
        }
        EXPECT_GE(segments, 3) << base;
    }

    // A second seed keeps what is there.
    EXPECT_TRUE(server_.Seed());
    EXPECT_EQ(Login(config_.demoEmail, config_.demoPassword).empty(), false);
}

}  // namespace
}  // namespace tidewander::server::test

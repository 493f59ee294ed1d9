// The seed step: a demo account that can sign in and sample media served as mp4 and as
// adaptive HLS, every playlist and segment address signed.
#include "server/MediaSeeder.h"
#include "tests/server/ServerTestFixture.h"

#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace tidewander::server::test {
namespace {

class ServerSeed : public ServerTestFixture {
protected:
    // The addresses of a playlist's non-tag lines.
    static std::vector<std::string> Addresses(const std::string& playlist) {
        std::vector<std::string> out;
        std::istringstream lines(playlist);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] != '#') out.push_back(line);
        return out;
    }
};

TEST_F(ServerSeed, Seed_CreatesTheDemoAccountAndStreamableSampleMedia) {
    ASSERT_TRUE(server_.Seed());
    std::string key = Login(config_.demoEmail, config_.demoPassword);
    ASSERT_FALSE(key.empty());

    for (const auto& sample : MediaSeeder::Samples()) {
        const std::string& base = sample.base;
        auto mp4 = std::filesystem::file_size(server_.MediaFolder() / (base + ".mp4"));
        EXPECT_GT(mp4, 10'000u) << base;
        EXPECT_LT(mp4, 2'000'000u) << base;

        std::string url =
            Parse(Get("/cdn/mobile-content/" + base + ".m3u8?expiry=600", key)).value("url", "");
        HttpAnswer master = client_->Send("GET", url);
        ASSERT_EQ(master.status, 200) << base;
        // Each variant with its bandwidth and resolution, highest first as the ladder goes.
        std::regex variantTag(R"(#EXT-X-STREAM-INF:BANDWIDTH=(\d+),RESOLUTION=(\d+)x(\d+))");
        std::vector<std::pair<long, std::string>> variants;
        for (auto it = std::sregex_iterator(master.body.begin(), master.body.end(), variantTag);
             it != std::sregex_iterator(); ++it)
            variants.emplace_back(std::stol((*it)[1]), (*it)[2].str() + "x" + (*it)[3].str());
        ASSERT_EQ(variants.size(), sample.ladder.size()) << master.body;
        for (size_t i = 0; i < variants.size(); ++i) {
            const auto& rung = sample.ladder[i];
            EXPECT_EQ(variants[i].second, std::to_string(rung.width) + "x" + std::to_string(rung.height));
            EXPECT_GE(variants[i].first, rung.videoKbps * 1000L) << "video and sound together";
            EXPECT_LE(variants[i].first, (rung.videoKbps + 200) * 1200L);
        }

        std::vector<std::string> playlists = Addresses(master.body);
        ASSERT_EQ(playlists.size(), sample.ladder.size());
        for (const auto& address : playlists) {
            EXPECT_NE(address.find("signature="), std::string::npos) << address;
            HttpAnswer playlist = client_->Send("GET", address);
            ASSERT_EQ(playlist.status, 200) << address;
            std::vector<std::string> segments = Addresses(playlist.body);
            EXPECT_GE(segments.size(), 3u) << address;
            for (const auto& segment : segments) {
                HttpAnswer ts = client_->Send("GET", segment);
                EXPECT_EQ(ts.status, 200) << segment;
                EXPECT_EQ(ts.body.substr(0, 1), "\x47") << segment;  // MPEG-TS sync byte
            }
        }
    }

    // A second seed keeps what is there.
    EXPECT_TRUE(server_.Seed());
    EXPECT_EQ(Login(config_.demoEmail, config_.demoPassword).empty(), false);
}

TEST_F(ServerSeed, RenderedSetReplacesTestPatternsAndItsAbsenceFallsBackToThem) {
    const std::filesystem::path rendered = folder_ / "rendered";
    const std::filesystem::path media = folder_ / "seeded";
    ASSERT_TRUE(MediaSeeder::SeedSamples(media, rendered)) << "no rendered set: test patterns";
    ASSERT_TRUE(MediaSeeder::HoldsSamples(media));

    // A rendered set appears (as after a build with GL): the next seed takes it.
    std::filesystem::create_directories(rendered);
    for (const auto& base : MediaSeeder::SampleBaseNames())
        for (const char* suffix : {".mp4", ".m3u8", "_0.m3u8", "_0_000.ts", ".vtt"})
            std::ofstream(rendered / (base + suffix)) << "rendered " << suffix;
    ASSERT_TRUE(MediaSeeder::SeedSamples(media, rendered));
    for (const auto& base : MediaSeeder::SampleBaseNames()) {
        std::ifstream in(media / (base + ".mp4"));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "rendered .mp4") << base;
        EXPECT_TRUE(std::filesystem::exists(media / (base + "_0_000.ts")));
        EXPECT_FALSE(std::filesystem::exists(media / (base + "_1.m3u8"))) << "the patterns' own variant is gone";
    }
    // Test patterns from before the samples came in variants (a plain playlist, no mark) give way too.
    const std::filesystem::path older = folder_ / "older";
    std::filesystem::create_directories(older);
    for (const auto& base : MediaSeeder::SampleBaseNames())
        for (const char* suffix : {".mp4", ".vtt", "_000.ts"}) std::ofstream(older / (base + suffix)) << "pattern";
    for (const auto& base : MediaSeeder::SampleBaseNames())
        std::ofstream(older / (base + ".m3u8")) << "#EXTM3U\n#EXTINF:1.0,\n" << base << "_000.ts\n";
    ASSERT_TRUE(MediaSeeder::SeedSamples(older, rendered));
    EXPECT_EQ(std::filesystem::file_size(older / "Sample_360.mp4"), std::string("rendered .mp4").size());
    EXPECT_FALSE(std::filesystem::exists(older / "Sample_360_000.ts"));

    // Once rendered media is in place, a seed without the set keeps it.
    std::filesystem::remove_all(rendered);
    ASSERT_TRUE(MediaSeeder::SeedSamples(media, rendered));
    EXPECT_EQ(std::filesystem::file_size(media / "Sample_360.mp4"), std::string("rendered .mp4").size());
}

}  // namespace
}  // namespace tidewander::server::test

// The sample-video filmer: where directions land in the equirectangular picture, and the
// files it writes as ffprobe reads them.
#include "app/art/CubemapCreator.h"
#include "host/EglHeadlessContext.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/PrimitiveMesh.h"
#include "server/MediaSeeder.h"
#include "tests/host/GlEngineTest.h"
#include "tools/scene-video/EquirectProjection.h"
#include "tools/scene-video/SceneVideo.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <regex>

using namespace engine;
using scene_video::EquirectProjection;

namespace {

// Compares three bytes of a pixel with a colour whose channels run from 0 to 1. Each channel may
// be off by the tolerance, in steps of 255.
bool NearRgb(const std::uint8_t* p, const Color& c, int tolerance = 24) {
    return std::abs(p[0] - c.r * 255) <= tolerance && std::abs(p[1] - c.g * 255) <= tolerance &&
           std::abs(p[2] - c.b * 255) <= tolerance;
}

TEST(EquirectProjection, PictureCoordinatesLookWhereThe360PlayerShowsThem) {
    // The middle of the picture looks along +Z, three quarters across along +X, and both side
    // edges along -Z. For u 0.625 and v 0.25 the view is 45 degrees to the right and 45 up: the
    // height is sin 45 = 0.707, and the remaining 0.707 splits into 0.5 sideways and 0.5 ahead. At
    // the top and bottom rows u no longer matters.
    const struct {
        float u, v;
        Vector3 direction;
    } cases[] = {
        {0.5f, 0.5f, {0, 0, 1}},   {0.75f, 0.5f, {1, 0, 0}}, {0.25f, 0.5f, {-1, 0, 0}},
        {0.f, 0.5f, {0, 0, -1}},   {1.f, 0.5f, {0, 0, -1}},  {0.5f, 0.f, {0, 1, 0}},
        {0.3f, 1.f, {0, -1, 0}},   {0.625f, 0.25f, {0.5f, 0.70710678f, 0.5f}},
    };
    for (const auto& c : cases) {
        const Vector3 d = EquirectProjection::Direction(c.u, c.v);
        EXPECT_NEAR(glm::distance(d, c.direction), 0.f, 1e-4f) << c.u << "," << c.v;
    }
}

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class AllAroundCapture : public testing_support::GlEngineTest {};

TEST_F(AllAroundCapture, MarkersInFrontBehindAboveAndBelowLandWhereExpected) {
    const Color front = Color::Red(), behind = Color::Green(), above = Color::Blue(), below = Color(1, 1, 0),
                right = Color(1, 0, 1), left = Color(0, 1, 1);
    // One mark on each half axis, each in its own colour, so a swapped or mirrored direction shows
    // up as a wrong colour.
    const std::pair<Vector3, Color> marks[] = {{{0, 0, 5}, front}, {{0, 0, -5}, behind}, {{0, 5, 0}, above},
                                               {{0, -5, 0}, below}, {{5, 0, 0}, right},   {{-5, 0, 0}, left}};
    for (auto [position, colour] : marks) {
        SceneObject* cube = PrimitiveMesh::CreateObject(PrimitiveType::Cube, "Mark");
        cube->transform().SetPosition(position);
        cube->transform().SetLocalScale(Vector3(2.f));
        // An unlit material shows its colour as set, whatever the light, so the pixels can be
        // compared with it.
        auto material = Material::Create("Unlit/Color");
        material->SetColor(colour);
        cube->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    // The face size of 32 is given again to the projection below, and the two must agree.
    auto cube = std::make_shared<Cubemap>(32);
    auto* creator = SceneObject::Create("Eye")->AddConfigured<app::CubemapCreator>([&](app::CubemapCreator& c) {
        c.targetCubemap = cube;
        // A plain background gives the gaps between the marks a known colour, which the table
        // below expects to be black.
        c.clearFlags = CameraClearFlags::SolidColor;
    });
    Step();
    ASSERT_TRUE(creator->CreateCubemap());
    constexpr int W = 128, H = 64;
    EquirectProjection projection(32, W, H);
    std::vector<std::uint8_t> rgb(W * H * 3);
    projection.Convert(*cube, rgb.data());
    // Rows lie one after another from the top, with three bytes to a pixel: at(64, 32) starts at
    // byte (32 * 128 + 64) * 3 = 12480.
    auto at = [&](int x, int y) { return &rgb[(static_cast<std::size_t>(y) * W + x) * 3]; };

    // With 128 columns for 360 degrees, column 96 lies 90 degrees to the right of the middle and
    // column 16 lies 135 to the left, halfway between left and behind. Row 16 of 64 is 45 degrees
    // up.
    const struct {
        int x, y;
        Color colour;
        const char* where;
    } pixels[] = {
        {W / 2, H / 2, front, "front: the middle"},   {1, H / 2, behind, "behind: the left edge"},
        {W - 2, H / 2, behind, "and the right edge"}, {3 * W / 4, H / 2, right, "right: three quarters across"},
        {W / 4, H / 2, left, "left: a quarter across"}, {5, 0, above, "above: the whole top row"},
        {W / 2 + 7, 0, above, "above"},               {9, H - 1, below, "below: the whole bottom row"},
        {W - 30, H - 1, below, "below"},              {W / 2, H / 4, Color::Black(), "between them: background"},
        {W / 8, H / 2, Color::Black(), "between behind and left"},
    };
    for (const auto& p : pixels)
        EXPECT_TRUE(NearRgb(at(p.x, p.y), p.colour))
            << p.where << " at " << p.x << "," << p.y << ": " << int(at(p.x, p.y)[0]) << " " << int(at(p.x, p.y)[1])
            << " " << int(at(p.x, p.y)[2]);
    // Every pixel is the cube map seen in that pixel's direction.
    for (int y = 0; y < H; y += 7)
        for (int x = 0; x < W; x += 5) {
            // The added half aims at the pixel's centre. Both sides read the same cube map, so the
            // tolerance is only 3 here. The strides pick 260 of the 8192 pixels.
            const Color seen = cube->Sample(EquirectProjection::Direction((x + 0.5f) / W, (y + 0.5f) / H));
            ASSERT_TRUE(NearRgb(at(x, y), seen, 3)) << x << "," << y;
        }
}

// What ffprobe says of a video file.
struct Probe {
    int width = 0, height = 0, frames = 0;
    double duration = 0;
    std::string videoCodec, audioCodec;
};

// Asks ffprobe for JSON and collects the fields the test needs. Frames are counted by decoding the
// file, not taken from its header. Both the frame count and the duration arrive as text and have
// to be converted.
Probe ProbeFile(const std::filesystem::path& file) {
    const std::string command = "ffprobe -v error -count_frames -show_entries "
                                "stream=codec_type,codec_name,width,height,nb_read_frames:format=duration -of json '" +
                                file.string() + "'";
    std::string text;
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, got);
        pclose(out);
    }
    Probe probe;
    // The last argument makes a parse error return a discarded value instead of throwing. With no
    // output from ffprobe the caller gets an empty Probe, and its expectations fail with the
    // film's name.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return probe;
    for (const auto& stream : json.value("streams", nlohmann::json::array())) {
        if (stream.value("codec_type", "") == "video") {
            probe.videoCodec = stream.value("codec_name", "");
            probe.width = stream.value("width", 0);
            probe.height = stream.value("height", 0);
            probe.frames = std::stoi(stream.value("nb_read_frames", "0"));
        } else if (stream.value("codec_type", "") == "audio") {
            probe.audioCodec = stream.value("codec_name", "");
        }
    }
    probe.duration = std::stod(json["format"].value("duration", "0"));
    return probe;
}

TEST(SampleSet, FilmsBothScenesAsMp4AdaptiveHlsAndCaptions) {
    host::EglHeadlessContext context;
    std::string error;
    // Filming needs a working OpenGL ES context, so a machine without one skips the test instead
    // of failing it.
    if (!context.Create(error)) GTEST_SKIP() << "no headless OpenGL ES: " << error;
    testing_support::TempFolder folder;
    scene_video::SampleSet set;
    // 1.5 seconds at 10 frames a second make the 15 frames expected of each film below.
    set.seconds = 1.5f;
    set.framesPerSecond = 10;
    set.scale = 1.f / 16;  // 128x64 and 80x46
    set.sound = std::filesystem::path(TW_GENERATED_DIR) / "Sounds/AmbientOcean.wav";
    // Has to exist before the filming starts, so that errors logged while the scenes load are
    // caught.
    LogCapture log;
    ASSERT_TRUE(scene_video::WriteSampleSet(folder.path(), set));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << "every model of the scenes loaded";
    // Asks the server's own check whether the folder is complete, which keeps the written set and
    // the seeder in agreement.
    EXPECT_TRUE(tidewander::server::MediaSeeder::HoldsSamples(folder.path())) << "what the seeder copies";

    const struct {
        const char* base;
        int width, height;
    } films[] = {{"Sample_360", 128, 64}, {"Sample_Flat", 80, 46}};
    for (const auto& film : films) {
        const Probe mp4 = ProbeFile(std::filesystem::path(folder.path()) / (std::string(film.base) + ".mp4"));
        EXPECT_EQ(mp4.videoCodec, "h264") << film.base;
        EXPECT_EQ(mp4.audioCodec, "aac") << film.base;
        EXPECT_EQ(mp4.width, film.width) << film.base;
        EXPECT_EQ(mp4.height, film.height) << film.base;
        EXPECT_EQ(mp4.frames, 15) << film.base;
        EXPECT_NEAR(mp4.duration, 1.5, 0.1) << film.base;

        std::ifstream in(std::filesystem::path(folder.path()) / (std::string(film.base) + ".m3u8"));
        const std::string master((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Matches one variant of the master playlist: group 1 is the bandwidth, 2 and 3 are the
        // width and height, and 4 is the following line, which names the rendition's own playlist.
        std::regex variant(R"(#EXT-X-STREAM-INF:BANDWIDTH=(\d+),RESOLUTION=(\d+)x(\d+)[^\n]*\n([^\n]+))");
        std::vector<long> bandwidths;
        for (auto it = std::sregex_iterator(master.begin(), master.end(), variant); it != std::sregex_iterator(); ++it) {
            bandwidths.push_back(std::stol((*it)[1]));
            // The name in the playlist is relative, so it is looked up in the folder that holds
            // the master playlist.
            const Probe rendition = ProbeFile(std::filesystem::path(folder.path()) / (*it)[4].str());
            EXPECT_EQ(rendition.width, std::stoi((*it)[2])) << (*it)[4];
            EXPECT_NEAR(rendition.duration, 1.5, 0.25) << (*it)[4];
        }
        // Stops the test on a wrong count, because the next line reads the third element.
        ASSERT_EQ(bandwidths.size(), 3u) << master;
        EXPECT_GT(bandwidths[0], bandwidths[2]) << "highest first";
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder.path()) / (std::string(film.base) + ".vtt")));
    }
}

}  // namespace

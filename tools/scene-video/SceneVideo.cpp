/*
 * Turns the sample scenes into finished videos. WriteSampleSet goes clip by clip: a fresh engine
 * is set up, the scene is built, and Film steps the engine and pipes one picture per step to
 * ffmpeg; then the MP4 is packaged as an HLS ladder and its captions are written beside it. The
 * two ways of filming share Film and give it a callback that fills the picture, from a cube map or
 * from a camera. A failed filming or packaging step ends the whole set.
 */
#include "tools/scene-video/SceneVideo.h"

#include "app/art/CubemapCreator.h"
#include "host/GlRenderBackend.h"
#include "platform/engine/render/RenderPipeline.h"
#include "platform/engine/render/RenderTexture.h"
#include "server/HlsPackager.h"
#include "server/MediaSeeder.h"
#include "tools/scene-video/EquirectProjection.h"
#include "tools/scene-video/FfmpegPipe.h"
#include "tools/scene-video/SampleScenes.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

namespace scene_video {
namespace {

std::vector<std::string> EncoderArguments(const VideoShape& shape, const std::filesystem::path& mp4) {
    // Options placed before an -i apply to that input, so the raw format, size and rate must stay
    // ahead of the first one. Nothing in a raw stream tells ffmpeg these values; they have to
    // match the bytes Film writes.
    std::vector<std::string> args{"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt",
                                  "rgb24", "-s", fmt::format("{}x{}", shape.width, shape.height), "-r",
                                  std::to_string(shape.framesPerSecond), "-i", "-"};
    // A short sound is looped without end and -t below cuts it to the video's length. Without a
    // sound file, silence takes its place, so input 1 exists either way for the mapping.
    if (std::filesystem::is_regular_file(shape.sound))
        args.insert(args.end(), {"-stream_loop", "-1", "-i", shape.sound.string()});
    else
        args.insert(args.end(), {"-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo"});
    // A keyframe interval equal to the frame rate gives at least one keyframe a second, where a
    // segment can begin.
    args.insert(args.end(), {"-map", "0:v", "-map", "1:a", "-t", fmt::format("{:.3f}", shape.seconds), "-c:v",
                             "libx264", "-preset", "veryfast", "-crf", "20", "-pix_fmt", "yuv420p", "-g",
                             std::to_string(shape.framesPerSecond), "-c:a", "aac", "-b:a", "128k", "-movflags",
                             "+faststart", mp4.string()});
    return args;
}

int FrameCount(const VideoShape& shape) {
    return std::max(1, static_cast<int>(std::lround(shape.seconds * shape.framesPerSecond)));
}

// Steps the engine one frame interval, asks `draw` for the picture and hands it to ffmpeg.
bool Film(const VideoShape& shape, const std::filesystem::path& mp4, const std::function<void(std::uint8_t*)>& draw) {
    // Written as !(seconds > 0) so that a NaN is refused too.
    if (shape.width <= 0 || shape.height <= 0 || shape.framesPerSecond <= 0 || !(shape.seconds > 0)) return false;
    std::filesystem::path partial = mp4;
    // Encoding goes to a neighbour such as Sample_360.part.mp4, renamed only on success, so the
    // final name never holds a half-written video. The name still ends in .mp4, from which ffmpeg
    // picks the container.
    partial.replace_extension(".part.mp4");
    FfmpegPipe encoder;
    if (!encoder.Start(EncoderArguments(shape, partial))) return false;
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(shape.width) * shape.height * 3);
    const float dt = 1.f / static_cast<float>(shape.framesPerSecond);
    bool fed = true;
    for (int frame = 0, frames = FrameCount(shape); frame < frames && fed; ++frame) {
        // The engine moves before the picture is taken, so the first frame shows the scene after
        // one step. The buffer is reused: a `draw` that writes nothing sends the previous picture
        // again, or black at the start.
        engine::Engine::Current().Frame(dt);
        draw(picture.data());
        fed = encoder.Write(picture.data(), picture.size());
    }
    // Finish stands first so that ffmpeg is waited for even after a failed write.
    if (!encoder.Finish() || !fed) return false;
    std::error_code error;
    std::filesystem::rename(partial, mp4, error);
    return !error;
}

// Runs `film` in a fresh engine drawing through the GL backend into a small off-screen screen.
bool InOwnEngine(const std::function<bool()>& film) {
    // mkdtemp overwrites the X's in this string, so afterwards `folder` holds the real name.
    std::string folder = (std::filesystem::temp_directory_path() / "tw-scene-video-XXXXXX").string();
    if (!mkdtemp(folder.data())) return false;
    bool ok = false;
    {
        // The inner block ends the engine's life before its data folder is removed below.
        engine::EngineConfig config;
        config.persistentDataPath = folder;
        config.screenWidth = config.screenHeight = 16;
        engine::Engine engine(config);
        std::string error;
        auto backend = host::GlRenderBackend::Create(host::ScreenTarget::Offscreen, error);
        if (backend) {
            engine::RenderPipeline::SetBackend(std::move(backend));
            ok = film();
        } else {
            std::fprintf(stderr, "no GL renderer: %s\n", error.c_str());
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return ok;
}

constexpr const char* kReefCaptions =
    "WEBVTT\n\n"
    "00:00.000 --> 00:05.000\nA reef in the shallows, all around you\n\n"
    "00:05.000 --> 00:10.000\nA humpback whale swims a slow circle\n\n"
    "00:10.000 --> 00:15.000\nSchools of fish turn together against it\n\n"
    "00:15.000 --> 00:20.000\nSunlight falls in shafts and ripples on the sand\n";
constexpr const char* kWhaleCaptions =
    "WEBVTT\n\n"
    "00:00.000 --> 00:05.000\nThe humpback whale, up to 16 metres long\n\n"
    "00:05.000 --> 00:10.000\nLong pectoral fins, a third of its body\n\n"
    "00:10.000 --> 00:15.000\nGrooves under the throat let it gulp whole shoals\n\n"
    "00:15.000 --> 00:20.000\nThe tail fluke is as unique as a fingerprint\n";

// The encoder's yuv420p shares colour between neighbouring pixels and needs even sizes. 854 at
// scale 0.5 is 427; halved it is 213.5, rounded 214, doubled 428.
int Even(float value) { return std::max(2, static_cast<int>(std::lround(value / 2)) * 2); }

}  // namespace

bool FilmAllAround(const engine::Vector3& eye, const VideoShape& shape, const std::filesystem::path& mp4) {
    // A face spans 90 of the picture's 360 degrees, so a quarter of the width keeps about the same
    // detail: 2048 gives 512.
    const int faceSize = std::max(1, shape.width / 4);
    EquirectProjection projection(faceSize, shape.width, shape.height);
    auto cube = std::make_shared<engine::Cubemap>(faceSize, "Panorama");
    engine::SceneObject* point = engine::SceneObject::Create("PanoramaEye");
    point->transform().SetPosition(eye);
    auto* creator = point->AddConfigured<app::CubemapCreator>([&](app::CubemapCreator& c) {
        c.targetCubemap = cube;
        c.nearClip = 0.1f;
        c.farClip = 80.f;
    });
    engine::Ref<app::CubemapCreator> alive(creator);
    const bool ok = Film(shape, mp4, [&](std::uint8_t* rgb) {
        if (alive && alive->CreateCubemap()) projection.Convert(*cube, rgb);
    });
    if (alive) engine::Destroy(point);
    return ok;
}

bool FilmThroughCamera(engine::Camera& camera, const VideoShape& shape, const std::filesystem::path& mp4) {
    engine::RenderTexture target(shape.width, shape.height, 24, "Film");
    engine::Ref<engine::Camera> alive(&camera);
    return Film(shape, mp4, [&](std::uint8_t* rgb) {
        if (!alive) return;
        // The target lives only as long as this function, so the camera holds it just for the
        // render and isn't left pointing at it.
        alive->targetTexture = &target;
        engine::RenderPipeline::RenderCamera(*alive);
        alive->targetTexture = nullptr;
        const auto image = target.ReadPixels();
        // The read-back rows are bottom-up; the encoder takes them top first.
        const std::uint8_t* pixels = image->pixels().data();
        for (int y = 0; y < shape.height; ++y) {
            // The first output row comes from the last one read, height - 1; of each pixel's four
            // bytes, the fourth is dropped.
            const std::uint8_t* row = pixels + static_cast<std::size_t>(shape.height - 1 - y) * shape.width * 4;
            for (int x = 0; x < shape.width; ++x, row += 4, rgb += 3) std::memcpy(rgb, row, 3);
        }
    });
}

bool WriteSampleSet(const std::filesystem::path& folder, const SampleSet& set) {
    std::filesystem::create_directories(folder);
    const float fps = static_cast<float>(set.framesPerSecond);
    struct Clip {
        const char* base;
        int width, height;
        std::vector<tidewander::server::HlsPackager::Rung> ladder;  // at full scale
        const char* captions;
        std::function<bool(const VideoShape&, const std::filesystem::path&)> shoot;
    };
    const Clip clips[] = {
        {"Sample_360", 2048, 1024, {{2048, 1024, 6000}, {1536, 768, 3000}, {1024, 512, 1200}}, kReefCaptions,
         [&](const VideoShape& shape, const std::filesystem::path& mp4) {
             BuildReef(set.seconds);
             return FilmAllAround(kReefEye, shape, mp4);
         }},
        {"Sample_Flat", 1280, 720, {{1280, 720, 3000}, {854, 480, 1400}, {640, 360, 700}}, kWhaleCaptions,
         [&](const VideoShape& shape, const std::filesystem::path& mp4) {
             return FilmThroughCamera(*BuildAnatomyWhale(set.seconds), shape, mp4);
         }},
    };
    for (const Clip& film : clips) {
        const VideoShape shape{Even(film.width * set.scale), Even(film.height * set.scale), set.framesPerSecond,
                               set.seconds, set.sound};
        const std::filesystem::path mp4 = folder / (std::string(film.base) + ".mp4");
        std::fprintf(stderr, "Filming %s (%dx%d, %d frames)\n", mp4.string().c_str(), shape.width, shape.height,
                     FrameCount(shape));
        if (!InOwnEngine([&] { return film.shoot(shape, mp4); })) return false;
        // The clip is const, so a copy is scaled. At scale 0.5 the rung 854 x 480 at 1400 kbps
        // becomes 428 x 240 at 700; tiny scales stop at 50 kbps.
        auto ladder = film.ladder;
        for (auto& rung : ladder) {
            rung.width = Even(rung.width * set.scale);
            rung.height = Even(rung.height * set.scale);
            rung.videoKbps = std::max(50, static_cast<int>(rung.videoKbps * set.scale));
        }
        if (!tidewander::server::HlsPackager::Package(mp4, folder, film.base, ladder, fps, 2)) return false;
        std::ofstream(folder / (std::string(film.base) + ".vtt")) << film.captions;
    }
    return tidewander::server::MediaSeeder::HoldsSamples(folder);
}

}  // namespace scene_video

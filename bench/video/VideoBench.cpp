// The video player against FFmpeg's own command line, in the same run:
// - decode throughput of a 1080p 360-degree H.264 file: the player as the app runs it (every
//   frame decoded, converted to RGBA and shown by the playback clock) and the decoder alone,
//   against `ffmpeg -i F -f null -`;
// - time to first frame of an HLS stream from the stand-in server through a signed address,
//   the first open (cold) and later ones (warm);
// - resident memory through ten minutes of playback, which must stay flat.
#include "platform/video.h"
#include "platform/video/FfmpegDecoder.h"
#include "server/MediaSeeder.h"
#include "server/StandInServer.h"
#include "server/UrlSigner.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

fs::path Folder() {
    static const fs::path folder = fs::temp_directory_path() / fmt::format("tw_bench_video_{}", getpid());
    return folder;
}

// A test video made by the ffmpeg command line (skipped when it exists).
bool Generate(const fs::path& file, const std::string& size, int seconds, int fps, const char* preset) {
    if (fs::exists(file)) return true;
    fs::create_directories(file.parent_path());
    std::string command = fmt::format(
        "ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc2=size={}:rate={}:duration={} -f lavfi -i "
        "sine=frequency=440:duration={} -c:v libx264 -preset {} -pix_fmt yuv420p -g {} -c:a aac -b:a 64k "
        "-shortest '{}'",
        size, fps, seconds, seconds, preset, fps, file.string());
    return std::system(command.c_str()) == 0;
}

const fs::path& Video1080() {
    static const fs::path file = Folder() / "360_1080p.mp4";
    return file;
}

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

engine::EngineConfig Config() {
    engine::EngineConfig c;
    c.persistentDataPath = (Folder() / "data").string();
    return c;
}

std::map<std::string, double> seconds;  // fastest run of each case, for the ratios

void Record(const std::string& name, double s) {
    auto it = seconds.find(name);
    if (it == seconds.end() || s < it->second) seconds[name] = s;
}

void FfmpegCommandLine(benchmark::State& state) {
    std::string command = fmt::format("ffmpeg -nostdin -loglevel error -i '{}' -f null -", Video1080().string());
    for (auto _ : state) {
        auto start = Clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
        Record("ffmpeg", std::chrono::duration<double>(Clock::now() - start).count());
    }
}

// Plays `file` to its end (or a failure) in a running engine, one frame of `dt` each time the
// decoder has caught up, so that every frame is decoded, converted and shown; `eachFrame` runs
// after every frame. Answers the frames shown.
std::int64_t PlayThrough(const std::string& file, float dt,
                         const std::function<void(const video::FfmpegMediaPlayer&)>& eachFrame = {}) {
    engine::Engine engine(Config());
    auto* player = engine::SceneObject::Create("Player")->AddComponent<video::FfmpegMediaPlayer>();
    bool finished = false;
    player->Events().Add(&finished, [&finished](video::MediaPlayer*, video::MediaPlayerEvent e, video::ErrorCode) {
        finished = finished || e == video::MediaPlayerEvent::FinishedPlaying || e == video::MediaPlayerEvent::Error;
    });
    player->OpenVideoFromFile(video::FileLocation::AbsolutePathOrUrl, file, true);
    while (!finished) {
        player->WaitUntilBuffered(10s);
        engine.Frame(dt);
        if (eachFrame) eachFrame(*player);
    }
    return player->framesShown();
}

void PlayerAsTheAppRunsIt(benchmark::State& state) {
    std::int64_t frames = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        frames = PlayThrough(Video1080().string(), 1.f / 30.f);
        Record("player", std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["frames"] = static_cast<double>(frames);
}

// The worker alone, its frames taken as fast as it makes them.
void DecoderAlone(benchmark::State& state) {
    std::int64_t frames = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        video::FfmpegDecoder decoder(Video1080().string(), 4);
        video::DecodedFrame frame;
        frames = 0;
        for (;;) {
            decoder.WaitUntilIdle(10s);
            bool any = false;
            while (decoder.PopFirst(0, frame)) {
                decoder.Recycle(std::move(frame.pixels));
                ++frames;
                any = true;
            }
            decoder.audio()->Clear();
            if (!any && (decoder.Ended(0) || decoder.info().failed)) break;
        }
        Record("decoder", std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["frames"] = static_cast<double>(frames);
}

struct Hls {
    tidewander::server::StandInServer server;
    tidewander::server::ServerConfig config;
    std::string Url() {
        tidewander::server::UrlSigner signer(tidewander::server::UrlSigner::LoadOrCreateKey(config.SigningKeyFile()));
        std::int64_t expires = std::time(nullptr) + 600;
        std::string path = "/media/Sample_360.m3u8";
        return server.BaseUrl() + path + fmt::format("?expires={}&signature={}", expires, signer.Sign(path, expires));
    }
};

Hls& StandIn() {
    static Hls* hls = [] {
        auto* h = new Hls;
        h->config.port = 0;
        h->config.dataFolder = (Folder() / "server").string();
        h->config.workerThreads = 4;
        h->server.Start(h->config);
        tidewander::server::MediaSeeder::WriteSamples(h->server.MediaFolder());
        return h;
    }();
    return *hls;
}

// From the open to the first frame on show, the engine stepping as the app does.
void HlsTimeToFirstFrame(benchmark::State& state, bool cold) {
    Hls& hls = StandIn();
    for (auto _ : state) {
        engine::Engine engine(Config());
        auto* player = engine::SceneObject::Create("Player")->AddComponent<video::FfmpegMediaPlayer>();
        if (!cold) {  // a first open warms the server's and the library's caches
            player->OpenVideoFromFile(video::FileLocation::AbsolutePathOrUrl, hls.Url(), false);
            while (!player->CanPlay()) {
                player->WaitUntilBuffered(1ms);
                engine.Frame(0.001f);
            }
            player->CloseVideo();
        }
        auto start = Clock::now();
        player->OpenVideoFromFile(video::FileLocation::AbsolutePathOrUrl, hls.Url(), false);
        while (player->framesShown() == 0) {
            player->WaitUntilBuffered(1ms);
            engine.Frame(0.001f);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

// Ten minutes of a 640x320 video, stepped in real frame intervals at full speed.
void TenMinutePlaybackMemory(benchmark::State& state) {
    const fs::path file = Folder() / "ten_minutes.mp4";
    if (!Generate(file, "640x320", 600, 24, "ultrafast")) {
        state.SkipWithError("ffmpeg could not write the ten-minute video");
        return;
    }
    for (auto _ : state) {
        // Resident memory after each minute played.
        std::vector<long> perMinute;
        float played = 0;
        PlayThrough(file.string(), 1.f / 24.f, [&](const video::FfmpegMediaPlayer& player) {
            played = player.CurrentTimeMs();
            if (played >= 60000.f * static_cast<float>(perMinute.size() + 1)) perMinute.push_back(ResidentKiB());
        });
        state.counters["played_s"] = played / 1000.0;
        if (perMinute.size() < 10) return;
        state.counters["rss_1min_MiB"] = perMinute[0] / 1024.0;
        state.counters["rss_5min_MiB"] = perMinute[4] / 1024.0;
        state.counters["rss_9min_MiB"] = perMinute[8] / 1024.0;
        state.counters["rss_at_end_MiB"] = perMinute[9] / 1024.0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    engine::LogCapture quiet(/*echo=*/false);
    if (!Generate(Video1080(), "1920x1080", 10, 30, "veryfast")) {
        fmt::print(stderr, "ffmpeg could not write the test video\n");
        return 1;
    }
    benchmark::RegisterBenchmark("Decode1080p/ffmpeg_f_null", FfmpegCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("Decode1080p/Player", PlayerAsTheAppRunsIt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("Decode1080p/DecoderAlone", DecoderAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("HlsFirstFrame/cold", HlsTimeToFirstFrame, true)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
    benchmark::RegisterBenchmark("HlsFirstFrame/warm", HlsTimeToFirstFrame, false)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
    benchmark::RegisterBenchmark("Memory/TenMinutePlayback", TenMinutePlaybackMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();

    auto ratio = [](const char* name) {
        if (!seconds.count(name) || !seconds.count("ffmpeg")) return;
        fmt::print("{}: {:.0f} ms against ffmpeg -f null {:.0f} ms: {:.2f}x its throughput\n", name,
                   seconds[name] * 1000, seconds["ffmpeg"] * 1000, seconds["ffmpeg"] / seconds[name]);
    };
    ratio("player");
    ratio("decoder");
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    return 0;
}

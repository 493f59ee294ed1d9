#include "server/MediaSeeder.h"

#include "platform/engine/Log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>

extern char** environ;

namespace tidewander::server::MediaSeeder {
namespace {
struct Sample {
    const char* base;
    const char* pattern;  // lavfi test source
    const char* size;
    const char* captions;  // WebVTT
};

// 2:1 equirectangular for the 360-degree player, 16:9 for the flat one; four seconds each.
const Sample kSamples[] = {
    {"Sample_360", "testsrc2", "512x256",
     "WEBVTT\n\n00:00.000 --> 00:02.000\nA test card all around you\n\n"
     "00:02.000 --> 00:04.000\nLook around: it follows your view\n"},
    {"Sample_Flat", "testsrc", "320x180",
     "WEBVTT\n\n00:00.000 --> 00:02.000\nA flat test card\n\n"
     "00:02.000 --> 00:04.000\nwith a tone at 440 Hz\n"},
};

// Runs the tool without a shell; its own output goes to /dev/null.
bool Run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        engine::Log::Error("cannot run {}: {}", arguments[0], std::strerror(spawned));
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        engine::Log::Error("{} failed while writing sample media", arguments[0]);
        return false;
    }
    return true;
}

bool WriteSample(const Sample& sample, const std::filesystem::path& folder) {
    std::filesystem::path captions = folder / (std::string(sample.base) + ".vtt");
    if (!std::filesystem::exists(captions)) std::ofstream(captions) << sample.captions;
    std::filesystem::path mp4 = folder / (std::string(sample.base) + ".mp4");
    std::filesystem::path playlist = folder / (std::string(sample.base) + ".m3u8");
    if (!std::filesystem::exists(mp4)) {
        std::filesystem::path partial = folder / (std::string(sample.base) + ".part.mp4");
        std::string source =
            std::string(sample.pattern) + "=size=" + sample.size + ":rate=24:duration=4";
        if (!Run({"ffmpeg",
                  "-nostdin",
                  "-y",
                  "-loglevel",
                  "error",
                  "-f",
                  "lavfi",
                  "-i",
                  source,
                  "-f",
                  "lavfi",
                  "-i",
                  "sine=frequency=440:duration=4",
                  "-c:v",
                  "libx264",
                  "-preset",
                  "veryfast",
                  "-pix_fmt",
                  "yuv420p",
                  "-g",
                  "24",
                  "-c:a",
                  "aac",
                  "-b:a",
                  "64k",
                  "-shortest",
                  "-movflags",
                  "+faststart",
                  partial.string()}))
            return false;
        std::filesystem::rename(partial, mp4);
    }
    if (!std::filesystem::exists(playlist)) {
        std::string segments = (folder / (std::string(sample.base) + "_%03d.ts")).string();
        if (!Run({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", mp4.string(), "-c",
                  "copy", "-f", "hls", "-hls_time", "1", "-hls_list_size", "0",
                  "-hls_segment_filename", segments, playlist.string()}))
            return false;
    }
    return true;
}
}  // namespace

std::vector<std::string> SampleBaseNames() {
    std::vector<std::string> names;
    for (const auto& sample : kSamples) names.emplace_back(sample.base);
    return names;
}

bool WriteSamples(const std::filesystem::path& mediaFolder) {
    std::filesystem::create_directories(mediaFolder);
    bool ok = true;
    for (const auto& sample : kSamples) ok = WriteSample(sample, mediaFolder) && ok;
    if (ok) engine::Log::Info("sample media ready in {}", mediaFolder.string());
    return ok;
}

}  // namespace tidewander::server::MediaSeeder

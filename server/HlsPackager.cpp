/*
 * Turns a bitrate ladder into one long ffmpeg command line and runs it as a child process,
 * blocking the caller until it ends. Package only assembles strings, and its result is whatever
 * Run reports. Rung i keeps index i in the filter labels, the rate options, the output mapping and
 * the variant list, so the loops that build them must go on counting alike.
 */
#include "server/HlsPackager.h"

#include "platform/engine/Log.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstring>

extern char** environ;

namespace tidewander::server::HlsPackager {

bool Run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    // These pointers lead into the strings of `arguments`, which must stay unchanged until the
    // spawn; the closing null marks the end of the list.
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Returns the error number itself, hence strerror(spawned) below.
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        engine::Log::Error("cannot run {}: {}", arguments[0], std::strerror(spawned));
        return false;
    }
    int status = 0;
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal is
    // caught first and counts as failed.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        engine::Log::Error("{} failed while writing sample media", arguments[0]);
        return false;
    }
    return true;
}

bool Package(const std::filesystem::path& mp4, const std::filesystem::path& folder, const std::string& base,
             const std::vector<Rung>& ladder, double frameRate, int segmentSeconds) {
    if (ladder.empty()) return false;
    // One decode of the source, split and scaled once per rung.
    std::string filter = fmt::format("[0:v]split={}", ladder.size());
    for (size_t i = 0; i < ladder.size(); ++i) filter += fmt::format("[s{}]", i);
    std::string streamMap;
    std::vector<std::string> args{"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-i", mp4.string()};
    std::vector<std::string> rates;
    for (size_t i = 0; i < ladder.size(); ++i) {
        const Rung& r = ladder[i];
        // Rungs of 512x256 and 256x128 give
        // "[0:v]split=2[s0][s1];[s0]scale=512:256[v0];[s1]scale=256:128[v1]".
        filter += fmt::format(";[s{0}]scale={1}:{2}[v{0}]", i, r.width, r.height);
        rates.insert(rates.end(), {fmt::format("-b:v:{}", i), fmt::format("{}k", r.videoKbps),
                                   fmt::format("-maxrate:v:{}", i), fmt::format("{}k", r.videoKbps),
                                   fmt::format("-bufsize:v:{}", i), fmt::format("{}k", 2 * r.videoKbps)});
        // Two rungs give "v:0,a:0 v:1,a:1".
        streamMap += fmt::format("{}v:{},a:{}", i ? " " : "", i, i);
    }
    args.insert(args.end(), {"-filter_complex", filter});
    for (size_t i = 0; i < ladder.size(); ++i) args.insert(args.end(), {"-map", fmt::format("[v{}]", i)});
    // Each variant names an audio stream of its own, so the source's sound is mapped once per
    // rung.
    for (size_t i = 0; i < ladder.size(); ++i) args.insert(args.end(), {"-map", "0:a"});
    // In frames: 29.97 fps with 2-second segments is 59.94, rounded to 60. As both -g and
    // -keyint_min, with scene cuts off, it puts key frames where segments should begin.
    const int keyInterval = std::max(1, static_cast<int>(std::lround(frameRate * segmentSeconds)));
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p"});
    args.insert(args.end(), rates.begin(), rates.end());
    args.insert(args.end(), {"-g", std::to_string(keyInterval), "-keyint_min", std::to_string(keyInterval),
                             "-sc_threshold", "0", "-c:a", "aac", "-b:a", "96k", "-f", "hls", "-hls_time",
                             std::to_string(segmentSeconds), "-hls_list_size", "0", "-hls_playlist_type", "vod",
                             "-var_stream_map", streamMap, "-master_pl_name", base + ".m3u8",
                             "-hls_segment_filename", (folder / (base + "_%v_%03d.ts")).string(),
                             (folder / (base + "_%v.m3u8")).string()});
    return Run(std::move(args));
}

}  // namespace tidewander::server::HlsPackager

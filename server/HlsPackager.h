#pragma once
// Runs the ffmpeg command-line tool, and packages an mp4 file as adaptive HLS: one variant
// playlist per rung of a bitrate ladder, each with its own segments, under a master playlist
// that lists every variant with its bandwidth and resolution.
#include <filesystem>
#include <string>
#include <vector>

namespace tidewander::server::HlsPackager {

struct Rung {
    int width = 0, height = 0;
    int videoKbps = 0;
};

// Runs `arguments` (the program first) without a shell, its output to /dev/null; false,
// logged, when it cannot start or does not exit with 0.
bool Run(std::vector<std::string> arguments);

// Writes "<base>.m3u8" (the master), "<base>_<n>.m3u8" and "<base>_<n>_NNN.ts" for rung n into
// `folder`, with segments of `segmentSeconds` that each start on a key frame. The source keeps
// its frame rate and sound (AAC at 96 kbit/s in every variant).
bool Package(const std::filesystem::path& mp4, const std::filesystem::path& folder, const std::string& base,
             const std::vector<Rung>& ladder, double frameRate, int segmentSeconds);

}  // namespace tidewander::server::HlsPackager

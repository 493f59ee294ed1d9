#pragma once
// Generates the sample media with the ffmpeg command-line tool: a short 360-degree test video
// and a flat one, each as an mp4 file and as an HLS playlist with its segments, and a WebVTT
// caption file beside each.
#include <filesystem>
#include <string>
#include <vector>

namespace tidewander::server::MediaSeeder {

// The base names written: "<base>.mp4", "<base>.m3u8", "<base>_NNN.ts" and "<base>.vtt".
std::vector<std::string> SampleBaseNames();
// Skips files that already exist. False when ffmpeg is missing or fails (logged).
bool WriteSamples(const std::filesystem::path& mediaFolder);

}  // namespace tidewander::server::MediaSeeder

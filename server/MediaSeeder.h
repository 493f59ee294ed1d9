#pragma once
// The sample media: a 360-degree video and a flat one, each as an mp4 file, as adaptive HLS
// (a master playlist over variants of several bitrates) and with a WebVTT caption file. The
// app's build renders them from its own scenes; without that set the seeder draws short
// ffmpeg test patterns instead.
#include "server/HlsPackager.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tidewander::server::MediaSeeder {

struct Sample {
    std::string base;  // "<base>.mp4", "<base>.m3u8", "<base>.vtt", variants "<base>_<n>..."
    std::vector<HlsPackager::Rung> ladder;  // highest first
};

// The samples the seeder writes, with the variants of the test-pattern set.
const std::vector<Sample>& Samples();
std::vector<std::string> SampleBaseNames();
// Whether `folder` holds every sample (mp4, master playlist, captions).
bool HoldsSamples(const std::filesystem::path& folder);

// The test-pattern set (four seconds each, 24 frames a second, a key frame every second);
// skips files that already exist. False when ffmpeg is missing or fails (logged).
bool WriteSamples(const std::filesystem::path& mediaFolder);
// Copies the rendered set from `renderedFolder` into `mediaFolder` (replacing test patterns
// seeded earlier); when it is not there, writes the test patterns and says so.
bool SeedSamples(const std::filesystem::path& mediaFolder, const std::filesystem::path& renderedFolder);

}  // namespace tidewander::server::MediaSeeder

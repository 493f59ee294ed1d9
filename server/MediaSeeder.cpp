/*
 * Fills the media folder with the sample clips, either copied from a rendered set or, when that
 * set is incomplete, generated as test patterns with ffmpeg. SeedSamples makes the choice;
 * WriteSamples generates the patterns and HlsPackager cuts them into variants. A mark file in the
 * media folder carries the state between runs: while it's there, the samples count as replaceable.
 */
#include "server/MediaSeeder.h"

#include "platform/engine/Log.h"

#include <fstream>
#include <iterator>

namespace tidewander::server::MediaSeeder {
namespace {
// Left in the media folder when it holds test patterns, so that a rendered set replaces them.
constexpr const char* kPatternMark = "samples-are-test-patterns";

// Paired by index with Samples(), so both lists need the same order and length.
struct Pattern {
    const char* source;  // lavfi test source
    const char* size;
    const char* captions;  // WebVTT
};

// 2:1 equirectangular for the 360-degree player, 16:9 for the flat one, as Samples() lists them.
const Pattern kPatterns[] = {
    {"testsrc2", "512x256",
     "WEBVTT\n\n00:00.000 --> 00:02.000\nA test card all around you\n\n"
     "00:02.000 --> 00:04.000\nLook around: it follows your view\n"},
    {"testsrc", "320x180",
     "WEBVTT\n\n00:00.000 --> 00:02.000\nA flat test card\n\n"
     "00:02.000 --> 00:04.000\nwith a tone at 440 Hz\n"},
};

std::filesystem::path FileOf(const std::filesystem::path& folder, const std::string& base, const char* suffix) {
    return folder / (base + suffix);
}

bool WritePattern(const Sample& sample, const Pattern& pattern, const std::filesystem::path& folder) {
    std::filesystem::path captions = FileOf(folder, sample.base, ".vtt");
    // Each step skips a file that already exists, so a repeated run only adds what is lacking.
    if (!std::filesystem::exists(captions)) std::ofstream(captions) << pattern.captions;
    std::filesystem::path mp4 = FileOf(folder, sample.base, ".mp4");
    if (!std::filesystem::exists(mp4)) {
        // Still ends in .mp4 because ffmpeg picks the container by the extension. The final name
        // appears only after a successful run, so a broken file isn't taken for a finished one.
        std::filesystem::path partial = FileOf(folder, sample.base, ".part.mp4");
        // For the first pattern: "testsrc2=size=512x256:rate=24:duration=4".
        std::string source = std::string(pattern.source) + "=size=" + pattern.size + ":rate=24:duration=4";
        if (!HlsPackager::Run({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i", source, "-f",
                               "lavfi", "-i", "sine=frequency=440:duration=4", "-c:v", "libx264", "-preset",
                               "veryfast", "-pix_fmt", "yuv420p", "-g", "24", "-c:a", "aac", "-b:a", "64k",
                               "-shortest", "-movflags", "+faststart", partial.string()}))
            return false;
        std::filesystem::rename(partial, mp4);
    }
    if (std::filesystem::exists(FileOf(folder, sample.base, ".m3u8"))) return true;
    // The 24 must match rate=24 in the source above; with 1-second segments it gives a key frame
    // every 24 frames.
    return HlsPackager::Package(mp4, folder, sample.base, sample.ladder, 24, 1);
}

// Test patterns seeded before the samples came in variants have a plain media playlist.
bool HoldsSingleRateSamples(const std::filesystem::path& folder) {
    for (const auto& sample : Samples()) {
        std::ifstream in(FileOf(folder, sample.base, ".m3u8"));
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that can't be opened leaves `in` false, so a missing playlist doesn't count as an
        // old one.
        if (in && text.find("#EXT-X-STREAM-INF") == std::string::npos) return true;
    }
    return false;
}

// Every file of a sample in `folder`: its own and its variants'.
std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& folder, const std::string& base) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The separator matters: the bare prefix "Sample_360" would also take in
        // "Sample_3600.mp4".
        if (name.starts_with(base + ".") || name.starts_with(base + "_")) files.push_back(entry.path());
    }
    return files;
}
}  // namespace

const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples{
        {"Sample_360", {{512, 256, 900}, {256, 128, 200}}},
        {"Sample_Flat", {{320, 180, 600}, {160, 90, 150}}},
    };
    return samples;
}

std::vector<std::string> SampleBaseNames() {
    std::vector<std::string> names;
    for (const auto& sample : Samples()) names.push_back(sample.base);
    return names;
}

// Looks at the three main files of each sample only, not at variant playlists or segments.
bool HoldsSamples(const std::filesystem::path& folder) {
    for (const auto& sample : Samples())
        for (const char* suffix : {".mp4", ".m3u8", ".vtt"})
            if (!std::filesystem::exists(FileOf(folder, sample.base, suffix))) return false;
    return true;
}

bool WriteSamples(const std::filesystem::path& mediaFolder) {
    std::filesystem::create_directories(mediaFolder);
    bool ok = true;
    // WritePattern stands before `&& ok`, so one failed sample doesn't keep the next from being
    // tried.
    for (size_t i = 0; i < Samples().size(); ++i) ok = WritePattern(Samples()[i], kPatterns[i], mediaFolder) && ok;
    if (ok) engine::Log::Info("sample media ready in {}", mediaFolder.string());
    return ok;
}

bool SeedSamples(const std::filesystem::path& mediaFolder, const std::filesystem::path& renderedFolder) {
    const std::filesystem::path mark = mediaFolder / kPatternMark;
    if (!HoldsSamples(renderedFolder)) {
        // A full set without the mark isn't test patterns, so it stays even though there is
        // nothing rendered to compare it with.
        if (HoldsSamples(mediaFolder) && !std::filesystem::exists(mark)) return true;
        engine::Log::Info("no rendered sample media in {} (a build without GL): seeding test patterns instead",
                          renderedFolder.string());
        std::filesystem::create_directories(mediaFolder);
        // Set before the first pattern is written, so a run that breaks off halfway still leaves
        // its files marked as replaceable.
        std::ofstream(mark) << "";
        return WriteSamples(mediaFolder);
    }
    const bool replacePatterns = std::filesystem::exists(mark) || HoldsSingleRateSamples(mediaFolder);
    if (HoldsSamples(mediaFolder) && !replacePatterns) return true;
    std::filesystem::create_directories(mediaFolder);
    std::error_code error;
    for (const auto& sample : Samples()) {
        // Copying overwrites only equal names; segments of a longer old set would otherwise stay
        // behind.
        if (replacePatterns)
            for (const auto& old : FilesOf(mediaFolder, sample.base)) std::filesystem::remove(old, error);
        for (const auto& file : FilesOf(renderedFolder, sample.base)) {
            std::filesystem::copy_file(file, mediaFolder / file.filename(),
                                       std::filesystem::copy_options::overwrite_existing, error);
            // Returns with any mark still in place, so the next run replaces the half-copied set.
            if (error) {
                engine::Log::Error("cannot copy {} into {}: {}", file.string(), mediaFolder.string(), error.message());
                return false;
            }
        }
    }
    // Comes last, once every file is copied; from then on the set is kept as it is.
    std::filesystem::remove(mark, error);
    engine::Log::Info("sample media rendered from our scenes copied into {}", mediaFolder.string());
    return true;
}

}  // namespace tidewander::server::MediaSeeder

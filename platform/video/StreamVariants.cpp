/*
 * Reads an HLS master playlist into a list of variants sorted from highest to lowest bandwidth,
 * and picks the one to play. PickVariant depends on that order: it takes the first entry that is
 * within both the bitrate cap and a share of the measured throughput. The cap is one value for the
 * whole process, atomic so that threads can set and read it concurrently.
 */
#include "platform/video.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>

namespace video {
namespace {
// A variant fits when it needs at most this share of the measured throughput: the rest is
// headroom for the measurement's noise and the sound.
constexpr double kThroughputShare = 0.8;

std::atomic<std::int64_t> g_maxBitrate{0};

// Returns the value as written, quotes included, or an empty view when the name is absent. Whole
// keys are compared, so BANDWIDTH does not match AVERAGE-BANDWIDTH.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    // Attributes are NAME=value pairs split by commas (quoted values may hold commas).
    size_t at = 0;
    while (at < tag.size()) {
        size_t eq = tag.find('=', at);
        if (eq == std::string_view::npos) break;
        std::string_view key = tag.substr(at, eq - at);
        size_t end = eq + 1;
        if (end < tag.size() && tag[end] == '"') {
            end = tag.find('"', end + 1);
            end = end == std::string_view::npos ? tag.size() : end + 1;
        } else {
            end = std::min(tag.find(',', end), tag.size());
        }
        if (key == name) return tag.substr(eq + 1, end - eq - 1);
        at = end + 1;
    }
    return {};
}

// Reads the leading digits and ignores what follows them. Zero, negative, overflowing or
// non-numeric text gives 0.
template <typename T>
T Number(std::string_view text) {
    T value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && value > 0 ? value : 0;
}

std::string Resolve(const std::string& base, std::string_view address) {
    if (address.find("://") != std::string_view::npos) return std::string(address);
    // The query goes first, as a slash inside it would be taken for the end of the folder:
    // "videos/main.m3u8?k=a/b" with "low.m3u8" gives "videos/low.m3u8".
    const std::string path = base.substr(0, base.find('?'));
    if (!address.empty() && address.front() == '/') {
        size_t scheme = path.find("://");
        if (scheme == std::string::npos) return std::string(address);
        size_t hostEnd = path.find('/', scheme + 3);
        return path.substr(0, hostEnd) + std::string(address);
    }
    size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + std::string(address);
}
}  // namespace

std::vector<StreamVariant> ParseMasterPlaylist(std::string_view text, const std::string& playlistUrl) {
    std::vector<StreamVariant> variants;
    if (!text.starts_with("#EXTM3U")) return variants;
    bool pending = false;
    StreamVariant next;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        constexpr std::string_view kTag = "#EXT-X-STREAM-INF:";
        if (line.starts_with(kTag)) {
            std::string_view attributes = line.substr(kTag.size());
            next = {};
            next.bandwidth = Number<std::int64_t>(Attribute(attributes, "BANDWIDTH"));
            std::string_view resolution = Attribute(attributes, "RESOLUTION");
            size_t x = resolution.find('x');
            if (x != std::string_view::npos) {
                next.width = std::min(Number<int>(resolution.substr(0, x)), 1 << 16);
                next.height = std::min(Number<int>(resolution.substr(x + 1)), 1 << 16);
            }
            pending = next.bandwidth > 0;  // a variant without its bandwidth cannot be chosen
            continue;
        }
        // Other tags and comments leave pending set, so they may stand between a variant's tag and
        // its address.
        if (line.front() == '#') continue;
        // An address without a usable variant tag before it is skipped, so a playlist of media
        // segments alone gives an empty list.
        if (pending) {
            next.url = Resolve(playlistUrl, line);
            variants.push_back(next);
        }
        pending = false;
    }
    std::stable_sort(variants.begin(), variants.end(),
                     [](const StreamVariant& a, const StreamVariant& b) { return a.bandwidth > b.bandwidth; });
    return variants;
}

int PickVariant(const std::vector<StreamVariant>& variants, double throughputBitsPerSecond, std::int64_t cap) {
    if (variants.empty()) return -1;
    const bool measured = std::isfinite(throughputBitsPerSecond) && throughputBitsPerSecond > 0;
    for (size_t i = 0; i < variants.size(); ++i) {
        const double bandwidth = static_cast<double>(variants[i].bandwidth);
        if (cap > 0 && variants[i].bandwidth > cap) continue;
        // At 5,000,000 bit/s the limit is 4,000,000, so from 6,000,000, 3,000,000 and 1,000,000
        // the second is picked. Without a measurement only the cap counts.
        if (measured && bandwidth > throughputBitsPerSecond * kThroughputShare) continue;
        return static_cast<int>(i);
    }
    // Nothing fits: the lowest bandwidth is used even when it exceeds the cap, so playback still
    // has a variant.
    return static_cast<int>(variants.size()) - 1;
}

// Negative values become 0, which PickVariant takes as no cap.
void SetMaxBitrate(std::int64_t bitsPerSecond) { g_maxBitrate = std::max<std::int64_t>(bitsPerSecond, 0); }

std::int64_t maxBitrate() { return g_maxBitrate; }

}  // namespace video

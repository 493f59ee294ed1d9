/*
 * Checks media names against a whitelist, part by part, and derives the content type from the
 * suffix alone, without opening a file.
 */
#include "server/MediaNames.h"

namespace tidewander::server::MediaNames {
namespace {
bool IsSafeCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}
}  // namespace

bool IsSafe(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.find("..") != std::string_view::npos)
        return false;
    size_t start = 0;
    // One turn per part between slashes. "/a", "a//b" and "a/" each yield an empty part and are
    // refused; "a/b.ts" passes as "a" and "b.ts".
    for (;;) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part.front() == '.') return false;
        for (char c : part)
            if (!IsSafeCharacter(c)) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Suffixes are compared with their case, so "clip.MP4" falls through to the generic type.
std::string ContentType(std::string_view name) {
    if (name.ends_with(".mp4")) return "video/mp4";
    if (name.ends_with(".m3u8")) return "application/vnd.apple.mpegurl";
    if (name.ends_with(".ts")) return "video/mp2t";
    if (name.ends_with(".m4s")) return "video/iso.segment";
    if (name.ends_with(".mp3")) return "audio/mpeg";
    if (name.ends_with(".png")) return "image/png";
    if (name.ends_with(".jpg")) return "image/jpeg";
    return "application/octet-stream";
}

bool IsPlaylist(std::string_view name) {
    return name.ends_with(".m3u8");
}

}  // namespace tidewander::server::MediaNames

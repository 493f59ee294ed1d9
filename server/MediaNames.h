#pragma once
// Which media file names the server will ever open, and what they are served as.
#include <string>
#include <string_view>

namespace tidewander::server::MediaNames {

// Relative names of letters, digits, '_', '-', '.' and '/' between non-empty parts; no part
// starts with a dot, so "..", hidden files and absolute paths are all refused.
bool IsSafe(std::string_view name);
std::string ContentType(std::string_view name);
bool IsPlaylist(std::string_view name);

}  // namespace tidewander::server::MediaNames

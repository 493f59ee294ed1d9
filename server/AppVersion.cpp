/*
 * Splits version texts into numbers and compares them from the left, so that 1.10 ranks above 1.9.
 */
#include "server/AppVersion.h"

#include <algorithm>
#include <charconv>

namespace tidewander::server::AppVersion {

std::optional<std::vector<long>> Parse(std::string_view text) {
    std::vector<long> parts;
    if (text.empty() || text.size() > 64) return std::nullopt;
    size_t start = 0;
    for (;;) {
        size_t dot = text.find('.', start);
        std::string_view piece = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        long value = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // An empty piece covers a leading, doubled or trailing dot; the end check refuses
        // leftovers such as "2b", and the error check a number too large for long.
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size())
            return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

bool IsBelow(std::string_view version, std::string_view minimum) {
    auto have = Parse(version);
    auto need = Parse(minimum);
    // Tested before `have`, so an unreadable minimum puts no version below it, not even a
    // malformed one.
    if (!need) return false;
    if (!have) return true;
    size_t length = std::max(have->size(), need->size());
    // Zero padding makes "1.2" equal to "1.2.0"; without it the shorter vector would compare as
    // lower.
    have->resize(length, 0);
    need->resize(length, 0);
    return *have < *need;
}

}  // namespace tidewander::server::AppVersion

/*
 * Turns a Range header into a pair of positions by trimming it, cutting it at the first dash and
 * reading each side on its own. The file size plays no part here, so clamping is left to the
 * caller.
 */
#include "server/ByteRange.h"

#include <charconv>

namespace tidewander::server {
namespace {
// Digits only, no sign; -1 for an empty side, nothing for junk or overflow.
std::optional<std::int64_t> Position(std::string_view text) {
    if (text.empty()) return -1;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The sign test is needed because from_chars accepts a minus, and a parsed -1 would pass for
    // an open side. In "bytes=5--3" the second side is "-3" and is refused here.
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '-')
        return std::nullopt;
    return value;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}
}  // namespace

std::optional<ByteRange> ByteRange::Parse(std::string_view header) {
    header = Trimmed(header);
    constexpr std::string_view kUnit = "bytes=";
    if (!header.starts_with(kUnit)) return std::nullopt;
    std::string_view bounds = Trimmed(header.substr(kUnit.size()));
    size_t dash = bounds.find('-');
    if (dash == std::string_view::npos || bounds.find(',') != std::string_view::npos)
        return std::nullopt;
    auto first = Position(Trimmed(bounds.substr(0, dash)));
    auto last = Position(Trimmed(bounds.substr(dash + 1)));
    // An absent value means junk, while -1 means an open side; "bytes=-" has both sides open and
    // asks for nothing.
    if (!first || !last || (*first == -1 && *last == -1)) return std::nullopt;
    if (*first != -1 && *last != -1 && *last < *first) return std::nullopt;
    return ByteRange{*first, *last};
}

}  // namespace tidewander::server

#pragma once
// The one form of Range header the media route honours: a single "bytes=" range.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tidewander::server {

struct ByteRange {
    // -1 when the side is open: "bytes=7-" has no last, "bytes=-3" (the last 3) no first.
    std::int64_t first = -1;
    std::int64_t last = -1;

    // A single range, or nothing for any other text (several ranges, other units, last before
    // first, junk): such a header is ignored and the whole file is served.
    static std::optional<ByteRange> Parse(std::string_view header);
};

}  // namespace tidewander::server

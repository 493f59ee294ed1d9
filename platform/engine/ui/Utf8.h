#pragma once
// Stepping through UTF-8 text one character at a time: interface text is counted, typed and
// erased in characters, not bytes. Malformed bytes count as one character each.
#include <cstddef>
#include <string_view>

namespace engine::Utf8 {

// Bytes of the character that starts at `at`: its whole sequence when the lead byte is valid
// and followed by enough continuation bytes, else 1 (a malformed byte is a character of its own).
inline std::size_t CharLength(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    std::size_t n = 1;
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if ((lead & 0xF0) == 0xE0) n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
    if (n == 1 || at + n > s.size()) return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 1;
    return n;
}

// The character starting at `at`.
inline std::string_view CharAt(std::string_view s, std::size_t at) { return s.substr(at, CharLength(s, at)); }

inline int CountChars(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) ++n;
    return n;
}

// Byte offset where the last character starts (0 for an empty string).
inline std::size_t LastCharStart(std::string_view s) {
    if (s.empty()) return 0;
    const std::size_t last = s.size() - 1;
    for (std::size_t back = 1; back <= 3 && back <= last; ++back) {
        const std::size_t start = last - back;
        if ((static_cast<unsigned char>(s[start + 1]) & 0xC0) != 0x80) break;  // not a continuation
        if (CharLength(s, start) == back + 1) return start;
    }
    return last;
}

}  // namespace engine::Utf8

#pragma once
// Stepping through UTF-8 text one character at a time: interface text is counted, typed and
// erased in characters, not bytes. Malformed bytes count as one character each.
#include <cstddef>
#include <string_view>

namespace engine::Utf8 {

// Bytes of the character that `lead` starts.
inline std::size_t CharLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

inline int CountChars(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); i += CharLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}

// Byte offset where the last character starts (0 for an empty string).
inline std::size_t LastCharStart(std::string_view s) {
    if (s.empty()) return 0;
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

}  // namespace engine::Utf8

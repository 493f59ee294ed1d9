/*
 * Renders a JSON value by walking it recursively and appending to one string. Write handles the
 * structure and sends both object keys and string values through JsonString, which steps through
 * the text by the lengths that ValidSequenceLength reports.
 */
#include "tools/JsonLine.h"

#include <fmt/format.h>

#include <string_view>

namespace tools {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when its first byte
// does not start one (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut short).
std::size_t ValidSequenceLength(std::string_view text) {
    // `text` must not be empty, since the first byte is read unchecked; the loop in JsonString
    // guarantees that.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII characters, so two-byte leads start
    // at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be overlong, and after 0xED one above 0x9F
        // would give a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut short is never read past its end.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

// `text` as a JSON string literal, quotes included.
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = ValidSequenceLength(text.substr(i));
        if (length == 0) {
            out += fmt::format("\\udc{:02x}", static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        char c = text[i];
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // The cast matters where char is signed: without it, the lead byte of a multi-byte
                // sequence would be negative and pass for a control character.
                if (static_cast<unsigned char>(c) < 0x20)
                    out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
                else
                    out.append(text.substr(i, length));
        }
        i += length;
    }
    out += '"';
    return out;
}

void Write(const engine::Json& value, std::string& out) {
    if (value.is_string()) {
        out += JsonString(value.get_ref<const std::string&>());
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) out += ',';
            first = false;
            out += JsonString(key);
            out += ':';
            Write(member, out);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            Write(value[i], out);
        }
        out += ']';
    } else {
        // Strings never get here, so dump() is not given text whose invalid UTF-8 could make it
        // throw.
        out += value.dump();
    }
}

}  // namespace

std::string JsonLine(const engine::Json& value) {
    std::string out;
    Write(value, out);
    return out;
}

}  // namespace tools

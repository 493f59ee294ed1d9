/*
 * Turns JSON text into a document and words the errors met while reading one. Parse drives the
 * library's SAX interface with LocatingParser, which passes each event to the library's document
 * builder and, on a failure, keeps the byte position and a shortened reason. Where then needs the
 * same text again to turn that position into a line and column. The functions in detail serve the
 * header's templates: they throw JsonFieldError with an empty field, and ReadStep adds the path as
 * the exception passes up through it.
 */
#include "platform/engine/Json.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {
namespace {

// Strings, arrays and objects are named by kind only, which keeps long content out of error lines.
std::string Describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::boolean: return fmt::format("a boolean ({})", j.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return fmt::format("a number ({})", j.dump());
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::null: return "null";
        default: return j.type_name();
    }
}

// A character of a number or of true, false and null.
bool IsLiteralCharacter(char c) {
    // Any letter counts, so a misspelt word such as nulx is walked back over whole.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' || c == '.';
}

// Builds the document as the library's own parser does, and keeps where a failure happened.
class LocatingParser {
public:
    // The builder writes straight into root, which must outlive this parser and may be left half
    // built after a failure.
    explicit LocatingParser(Json& root) : builder_(root, /*allow_exceptions=*/false) {}

    // Each event returns the builder's answer; true lets the library read on.
    bool null() { return builder_.null(); }
    bool boolean(bool v) { return builder_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return builder_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return builder_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return builder_.number_float(v, s); }
    bool string(Json::string_t& v) { return builder_.string(v); }
    bool binary(Json::binary_t& v) { return builder_.binary(v); }
    bool start_object(std::size_t n) { return builder_.start_object(n); }
    bool key(Json::string_t& v) { return builder_.key(v); }
    bool end_object() { return builder_.end_object(); }
    bool start_array(std::size_t n) { return builder_.start_array(n); }
    bool end_array() { return builder_.end_array(); }
    // Returning false stops the reading and makes sax_parse return false.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        position_ = position;
        inString_ = std::string_view(e.what()).find("invalid string") != std::string_view::npos;
        reason_ = Reason(e);
        return false;
    }

    // "line L, column C: reason", counting characters, not bytes, along the line.
    std::string Where(std::string_view text) const {
        // The position counts what was read, the failing character (or the end) last. A fault
        // inside a string is reported at that character; any other at the start of its token
        // (a bad literal, a number out of range).
        std::size_t at = std::min(position_ > 0 ? position_ - 1 : 0, text.size());
        // For {"a": tru} the failure is met at the brace, offset 9; stepping back over u, r and t
        // gives offset 6, so column 7.
        if (!inString_)
            while (at > 0 && IsLiteralCharacter(text[at - 1])) --at;
        std::size_t lineStart = 0;
        // Only newlines before the fault count, so a fault at a newline belongs to the line it
        // ends.
        if (auto newline = text.substr(0, at).rfind('\n'); newline != std::string_view::npos) lineStart = newline + 1;
        auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n');
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so a two-byte
        // letter moves the column by one.
        auto column = 1 + std::count_if(text.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                        text.begin() + static_cast<std::ptrdiff_t>(at),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        return fmt::format("line {}, column {}: {}", line, column, reason_);
    }

private:
    // The library's message without its code, position and the raw text it read (which may be
    // the invalid bytes themselves).
    std::string Reason(const nlohmann::detail::exception& e) {
        // Error 406 is a number too large for a double, such as 1e999.
        if (e.id == 406) return "number out of range";
        std::string_view what = e.what();
        // The colon is looked for after "column " so that an earlier one can't cut the message
        // short.
        if (auto column = what.find("column "); column != std::string_view::npos)
            if (auto colon = what.find(": ", column); colon != std::string_view::npos) what.remove_prefix(colon + 2);
        // Still needed for a message that has a code but no position.
        if (auto bracket = what.find("] "); what.starts_with("[") && bracket != std::string_view::npos)
            what.remove_prefix(bracket + 2);
        // What follows the raw text goes too, such as a list of expected tokens.
        if (auto lastRead = what.find("; last read:"); lastRead != std::string_view::npos) what = what.substr(0, lastRead);
        return std::string(what);
    }

    nlohmann::detail::json_sax_dom_parser<Json> builder_;
    std::size_t position_ = 0;
    bool inString_ = false;
    std::string reason_;
};

}  // namespace

namespace detail {

void ReadValue(const Json& j, bool& out) {
    // Checked before get so that the error has this wording and out stays untouched.
    if (!j.is_boolean()) ThrowWrongType("a boolean", j);
    out = j.get<bool>();
}

void ReadValue(const Json& j, std::string& out) {
    if (!j.is_string()) ThrowWrongType("a string", j);
    out = j.get<std::string>();
}

void ThrowWrongType(std::string_view expected, const Json& j) {
    throw JsonFieldError("", fmt::format("expected {}, got {}", expected, Describe(j)));
}

// For example, 70000 read into a signed 16-bit field gives "70000 is out of range for a 16-bit
// integer".
void ThrowOutOfRange(NumberKind kind, std::size_t bits, const Json& j) {
    const char* type = kind == NumberKind::Float ? "float" : kind == NumberKind::Signed ? "integer" : "unsigned integer";
    throw JsonFieldError("", fmt::format("{} is out of range for a {}-bit {}", j.dump(), bits, type));
}

void ThrowNotWhole(const Json& j) {
    throw JsonFieldError("", fmt::format("expected a whole number, got {}", j.dump()));
}

// Paths grow from the inside out: "length" under "[1]" becomes "[1].length", and that under
// "states" becomes "states[1].length".
std::string JoinFieldPath(std::string_view head, const std::string& tail) {
    if (tail.empty()) return std::string(head);
    if (tail.front() == '[') return fmt::format("{}{}", head, tail);
    return fmt::format("{}.{}", head, tail);
}

}  // namespace detail

JsonResult<Json> JsonUtility::Parse(std::string_view text) {
    JsonResult<Json> result;
    Json root;
    LocatingParser parser(root);
    // Strict by default: text left over after the document is a failure too.
    if (Json::sax_parse(text, &parser)) {
        // Moved out only on success, so a half-built document never reaches the caller.
        result.value = std::move(root);
        return result;
    }
    result.error = "malformed JSON at " + parser.Where(text);
    return result;
}

}  // namespace engine

/*
 * Turns text into a shared, read-only document in two passes: a bracket count that refuses deep
 * nesting, then the parser itself. Both failures leave document_ null, so callers see one kind of
 * invalid document.
 */
#include "platform/json.h"

#include <algorithm>

namespace platform {

namespace {
// Nesting depth of arrays and objects, skipping brackets inside strings; stops counting once
// past `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size() && deepest <= limit; ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

JsonDocument JsonDocument::Parse(std::string_view text) {
    JsonDocument document;
    // Measured before parsing, so the parser never meets such text: 256 levels pass, 257 do not.
    if (NestingDepth(text, kMaxDepth) > kMaxDepth) return document;
    engine::Json parsed = engine::Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_discarded())
        document.document_ = std::make_shared<const engine::Json>(std::move(parsed));
    return document;
}

JsonNode JsonDocument::Root() const {
    return document_ ? JsonNode(document_, document_.get()) : JsonNode();
}

}  // namespace platform

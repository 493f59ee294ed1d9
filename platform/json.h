#pragma once
// The JSON document reader: parse a text once, then index members by name and walk them in
// document order. Reading never throws: a missing member, an element past the end or a value
// of another kind reads as empty.
#include "platform/engine/Json.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// One value inside a parsed document; it keeps the document alive.
class JsonNode {
public:
    JsonNode() = default;  // a missing value

    // Kind
    bool Exists() const;
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    // Children
    JsonNode operator[](std::string_view name) const;  // member of an object
    JsonNode operator[](size_t index) const;           // element of an array
    size_t Count() const;                              // members or elements; 0 for the rest
    std::vector<std::pair<std::string, JsonNode>> Members() const;  // in document order
    std::vector<JsonNode> Elements() const;

    // Values
    // A string's text; numbers and flags as JSON writes them; arrays and objects as compact
    // JSON; "" for null and missing values.
    std::string AsText() const;
    double AsNumber(double fallback = 0) const;
    long long AsInt(long long fallback = 0) const;  // numbers only, fractions cut off
    bool AsBool(bool fallback = false) const;

private:
    friend class JsonDocument;
    JsonNode(std::shared_ptr<const engine::Json> document, const engine::Json* value);

    std::shared_ptr<const engine::Json> document_;
    const engine::Json* value_ = nullptr;
};

class JsonDocument {
public:
    // Arrays and objects nested deeper than this make the text malformed: hostile answers
    // must not exhaust the stack of whoever walks or copies the document.
    static constexpr int kMaxDepth = 256;

    // Text that is not JSON gives a document that is not valid, whose root is missing.
    static JsonDocument Parse(std::string_view text);

    bool IsValid() const { return document_ != nullptr; }
    JsonNode Root() const;

private:
    std::shared_ptr<const engine::Json> document_;
};

}  // namespace platform

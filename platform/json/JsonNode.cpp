/*
 * Reads values through a pair of pointers: document_ shares ownership of the whole parsed tree and
 * value_ points at one value inside it. Children are handed out with the same document_, so a node
 * stays usable after its parent and the JsonDocument are gone. Lookups and conversions check the
 * kind first, which lets a chain of lookups run through missing members to an empty result.
 */
#include "platform/json.h"

#include <limits>

namespace platform {

JsonNode::JsonNode(std::shared_ptr<const engine::Json> document, const engine::Json* value)
    : document_(std::move(document)), value_(value) {}

// A JSON null exists and is null; a missing value is neither.
bool JsonNode::Exists() const {
    return value_ != nullptr;
}
bool JsonNode::IsNull() const {
    return value_ && value_->is_null();
}
bool JsonNode::IsBool() const {
    return value_ && value_->is_boolean();
}
bool JsonNode::IsNumber() const {
    return value_ && value_->is_number();
}
bool JsonNode::IsString() const {
    return value_ && value_->is_string();
}
bool JsonNode::IsArray() const {
    return value_ && value_->is_array();
}
bool JsonNode::IsObject() const {
    return value_ && value_->is_object();
}

JsonNode JsonNode::operator[](std::string_view name) const {
    if (!IsObject()) return {};
    auto it = value_->find(name);
    // Points into the tree instead of copying it, which holds because the document is const once
    // parsed.
    return it == value_->end() ? JsonNode() : JsonNode(document_, &*it);
}

JsonNode JsonNode::operator[](size_t index) const {
    if (!IsArray() || index >= value_->size()) return {};
    return JsonNode(document_, &(*value_)[index]);
}

size_t JsonNode::Count() const {
    return IsArray() || IsObject() ? value_->size() : 0;
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
    std::vector<std::pair<std::string, JsonNode>> members;
    if (!IsObject()) return members;
    for (auto it = value_->begin(); it != value_->end(); ++it)
        members.emplace_back(it.key(), JsonNode(document_, &*it));
    return members;
}

std::vector<JsonNode> JsonNode::Elements() const {
    std::vector<JsonNode> elements;
    if (!IsArray()) return elements;
    for (const auto& element : *value_) elements.push_back(JsonNode(document_, &element));
    return elements;
}

std::string JsonNode::AsText() const {
    if (!value_ || value_->is_null()) return "";
    // Taken as it is, since dump would add quotes and escapes.
    if (value_->is_string()) return value_->get<std::string>();
    // Strings inside arrays and objects were valid UTF-8 when parsed, so this cannot throw.
    return value_->dump();
}

double JsonNode::AsNumber(double fallback) const {
    return IsNumber() ? value_->get<double>() : fallback;
}

long long JsonNode::AsInt(long long fallback) const {
    constexpr auto kMax = std::numeric_limits<long long>::max();
    if (!IsNumber()) return fallback;
    // Tested first so that 9223372036854775808, one past the maximum, gives the fallback instead
    // of wrapping to a negative number.
    if (value_->is_number_unsigned()) {
        auto number = value_->get<unsigned long long>();
        return number <= static_cast<unsigned long long>(kMax) ? static_cast<long long>(number)
                                                               : fallback;
    }
    if (value_->is_number_integer()) return value_->get<long long>();
    double number = value_->get<double>();
    // Also false for NaN; 2^63 is the first double past the range.
    if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0)) return fallback;
    // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2. The range check above is needed because
    // converting a double that does not fit is undefined.
    return static_cast<long long>(number);
}

bool JsonNode::AsBool(bool fallback) const {
    return IsBool() ? value_->get<bool>() : fallback;
}

}  // namespace platform

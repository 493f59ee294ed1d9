#pragma once
// The JSON utility: plain records to compact JSON with members in declaration order, and back.
// A record lists its members once with TW_RECORD; unknown members are ignored when reading,
// missing ones keep their defaults, and a wrong type or a number that does not fit its field
// fails naming the member.
#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

// A failed read names the member (its path from the record, as in "layers[0].states[1].length",
// empty for the record itself) and the reason.
struct JsonFieldError : std::runtime_error {
    JsonFieldError(std::string f, const std::string& why)
        : std::runtime_error(why), field(std::move(f)) {}
    std::string field;
};

template <typename T>
struct JsonResult {
    std::optional<T> value;
    std::string error;  // empty on success
    std::string field;  // the member that failed, when one did

    explicit operator bool() const { return value.has_value(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
};

namespace detail {

// Reading is strict: a number must fit its field exactly (no wrapping, no truncated fraction,
// no boolean taken for a number), or the read fails naming the member.
void ReadValue(const Json& j, bool& out);
void ReadValue(const Json& j, std::string& out);
template <typename T>
    requires(std::integral<T> && !std::same_as<T, bool>)
void ReadValue(const Json& j, T& out);
template <std::floating_point T>
void ReadValue(const Json& j, T& out);
template <typename T>
void ReadValue(const Json& j, std::vector<T>& out);
// Records and any other type with its own from_json.
template <typename T>
void ReadValue(const Json& j, T& out);

[[noreturn]] void ThrowWrongType(std::string_view expected, const Json& j);
enum class NumberKind { Signed, Unsigned, Float };
[[noreturn]] void ThrowOutOfRange(NumberKind kind, std::size_t bits, const Json& j);
[[noreturn]] void ThrowNotWhole(const Json& j);
// "a" + "b" → "a.b", "a" + "[0].b" → "a[0].b".
std::string JoinFieldPath(std::string_view head, const std::string& tail);

// Reads `j`, a step `step` below the caller, naming that step in a failure.
template <typename T>
void ReadStep(const Json& j, std::string_view step, T& out) {
    try {
        ReadValue(j, out);
    } catch (const JsonFieldError& e) {
        throw JsonFieldError(JoinFieldPath(step, e.field), e.what());
    } catch (const std::exception& e) {
        throw JsonFieldError(std::string(step), e.what());
    }
}

template <typename T>
void ReadField(const Json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    ReadStep(*it, name, out);
}

template <typename T>
    requires(std::integral<T> && !std::same_as<T, bool>)
void ReadValue(const Json& j, T& out) {
    using Limits = std::numeric_limits<T>;
    constexpr NumberKind type = Limits::is_signed ? NumberKind::Signed : NumberKind::Unsigned;
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (std::cmp_greater(v, Limits::max())) ThrowOutOfRange(type, sizeof(T) * 8, j);
        out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (std::cmp_less(v, Limits::min()) || std::cmp_greater(v, Limits::max())) ThrowOutOfRange(type, sizeof(T) * 8, j);
        out = static_cast<T>(v);
    } else if (j.is_number_float()) {
        double v = j.get<double>();
        if (v != std::trunc(v)) ThrowNotWhole(j);
        // max() + 1 is a power of two, so exact as a double.
        if (!(v >= static_cast<double>(Limits::min()) && v < static_cast<double>(Limits::max()) + 1.0))
            ThrowOutOfRange(type, sizeof(T) * 8, j);
        out = static_cast<T>(v);
    } else {
        ThrowWrongType("an integer", j);
    }
}

template <std::floating_point T>
void ReadValue(const Json& j, T& out) {
    if (!j.is_number()) ThrowWrongType("a number", j);
    double v = j.get<double>();
    if (!(std::abs(v) <= static_cast<double>(std::numeric_limits<T>::max())))
        ThrowOutOfRange(NumberKind::Float, sizeof(T) * 8, j);
    out = static_cast<T>(v);
}

template <typename T>
void ReadValue(const Json& j, std::vector<T>& out) {
    if (!j.is_array()) ThrowWrongType("an array", j);
    std::vector<T> items;
    items.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        T item{};
        ReadStep(j[i], "[" + std::to_string(i) + "]", item);
        items.push_back(std::move(item));
    }
    out = std::move(items);
}

template <typename T>
void ReadValue(const Json& j, T& out) {
    j.get_to(out);
}

}  // namespace detail

namespace JsonUtility {

// Parses JSON text; a failure says what is wrong and where ("line 3, column 7: ...").
JsonResult<Json> Parse(std::string_view text);

// Reads a parsed document into `out` under the strict rules above; throws JsonFieldError.
template <typename T>
void Read(const Json& j, T& out) {
    detail::ReadValue(j, out);
}

template <typename T>
std::string ToJson(const T& record) {
    Json j = record;
    return j.dump();
}

template <typename T>
JsonResult<T> FromJson(std::string_view text) {
    JsonResult<T> result;
    auto parsed = Parse(text);
    if (!parsed) {
        result.error = std::move(parsed.error);
        return result;
    }
    if (!parsed->is_object()) {
        result.error = "expected a JSON object";
        return result;
    }
    try {
        T value{};
        Read(*parsed, value);
        result.value = std::move(value);
    } catch (const JsonFieldError& e) {
        result.field = e.field;
        result.error = e.what();
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

}  // namespace JsonUtility
}  // namespace engine

#define TW_JSON_TO_FIELD(f) j[#f] = r.f;
#define TW_JSON_FROM_FIELD(f) ::engine::detail::ReadField(j, #f, r.f);

// Declares the JSON form of a record: TW_RECORD(Type, member1, member2, ...), at namespace scope
// in the record's namespace.
#define TW_RECORD(Type, ...)                                                               \
    inline void to_json(::engine::Json& j, const Type& r) {                                \
        j = ::engine::Json::object();                                                      \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TW_JSON_TO_FIELD, __VA_ARGS__))           \
    }                                                                                      \
    inline void from_json(const ::engine::Json& j, Type& r) {                              \
        if (!j.is_object()) ::engine::detail::ThrowWrongType("an object", j);              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TW_JSON_FROM_FIELD, __VA_ARGS__))         \
    }

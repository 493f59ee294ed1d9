#pragma once
// The JSON utility: plain records to compact JSON with members in declaration order, and back.
// A record lists its members once with TW_RECORD; unknown members are ignored when reading,
// missing ones keep their defaults, and a wrong type fails naming the member.
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

// A failed read names the member (dotted path for nested records) and the reason.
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
template <typename T>
void ReadField(const Json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    try {
        it->get_to(out);
    } catch (const JsonFieldError& e) {
        throw JsonFieldError(std::string(name) + "." + e.field, e.what());
    } catch (const std::exception& e) {
        throw JsonFieldError(name, e.what());
    }
}
}  // namespace detail

namespace JsonUtility {

template <typename T>
std::string ToJson(const T& record) {
    Json j = record;
    return j.dump();
}

template <typename T>
JsonResult<T> FromJson(std::string_view text) {
    JsonResult<T> result;
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        result.error = "malformed JSON";
        return result;
    }
    if (!j.is_object()) {
        result.error = "expected a JSON object";
        return result;
    }
    try {
        T value{};
        j.get_to(value);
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
        if (!j.is_object()) throw std::runtime_error("expected an object for " #Type);     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TW_JSON_FROM_FIELD, __VA_ARGS__))         \
    }

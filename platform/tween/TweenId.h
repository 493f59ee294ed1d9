#pragma once
// What a caller tags a tween with so that a later request can find it again: an object's
// identity or a text. An empty id matches nothing.
#include <string>
#include <string_view>
#include <variant>

namespace tween {

class TweenId {
public:
    TweenId() = default;
    TweenId(const void* object) : value_(object) {}
    TweenId(std::string text) : value_(std::move(text)) {}
    TweenId(std::string_view text) : value_(std::string(text)) {}
    TweenId(const char* text) : value_(std::string(text)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    const void* Object() const;
    bool operator==(const TweenId& other) const = default;

private:
    std::variant<std::monostate, const void*, std::string> value_;
};

}  // namespace tween

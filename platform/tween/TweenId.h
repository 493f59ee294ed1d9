#pragma once
// What a caller tags a tween with so that a later request can find it again: an object's
// identity or a text. An empty id matches nothing. Texts of up to 32 characters are kept
// inside the id, so tagging a tween allocates nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace tween {

// An identifier as indexes compare it, viewed where it is kept: an object or a text.
struct IdKey {
    enum Kind : std::uint8_t { None, Object, Text };
    Kind kind = None;
    const void* object = nullptr;
    std::string_view text;
    // An object's key; none for null.
    static IdKey ForObject(const void* object) { return object ? IdKey{Object, object, {}} : IdKey{}; }
    bool operator==(const IdKey& other) const {
        if (kind != other.kind) return false;
        return kind == Object ? object == other.object : kind != Text || text == other.text;
    }
};

class TweenId {
public:
    static constexpr std::size_t kInlineText = 32;

    TweenId() = default;
    TweenId(const void* object) {  // a null object is the empty id
        if (object) value_ = object;
    }
    TweenId(std::string_view text);
    TweenId(const std::string& text) : TweenId(std::string_view(text)) {}
    TweenId(const char* text) : TweenId(std::string_view(text)) {}

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    const void* Object() const {
        const auto* object = std::get_if<const void*>(&value_);
        return object ? *object : nullptr;
    }
    IdKey Key() const {
        if (const auto* object = std::get_if<const void*>(&value_)) return {IdKey::Object, *object, {}};
        if (const auto* text = std::get_if<InlineText>(&value_)) return {IdKey::Text, nullptr, text->View()};
        if (const auto* text = std::get_if<std::string>(&value_)) return {IdKey::Text, nullptr, *text};
        return {};
    }
    bool operator==(const TweenId& other) const = default;

private:
    struct InlineText {
        std::array<char, kInlineText> chars{};
        std::uint8_t size = 0;
        std::string_view View() const { return {chars.data(), size}; }
        bool operator==(const InlineText& other) const { return View() == other.View(); }
    };

    std::variant<std::monostate, const void*, InlineText, std::string> value_;
};

}  // namespace tween

#include "platform/tween/TweenId.h"

#include <algorithm>
#include <functional>

namespace tween {

TweenId::TweenId(std::string_view text) {
    if (text.size() > kInlineText) {
        value_ = std::string(text);
        return;
    }
    InlineText inlined;
    std::copy(text.begin(), text.end(), inlined.chars.begin());
    inlined.size = static_cast<std::uint8_t>(text.size());
    value_ = inlined;
}

const void* TweenId::Object() const {
    const auto* object = std::get_if<const void*>(&value_);
    return object ? *object : nullptr;
}

std::size_t TweenId::Hash() const {
    if (const auto* object = std::get_if<const void*>(&value_)) return std::hash<const void*>{}(*object);
    if (const auto* text = std::get_if<InlineText>(&value_)) return std::hash<std::string_view>{}(text->View());
    if (const auto* text = std::get_if<std::string>(&value_)) return std::hash<std::string_view>{}(*text);
    return 0;
}

}  // namespace tween

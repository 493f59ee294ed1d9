/*
 * Stores a text tag inside the id up to 32 characters, and in a std::string beyond that.
 */
#include "platform/tween/TweenId.h"

#include <algorithm>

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

}  // namespace tween

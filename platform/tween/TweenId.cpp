#include "platform/tween/TweenId.h"

namespace tween {

const void* TweenId::Object() const {
    const auto* object = std::get_if<const void*>(&value_);
    return object ? *object : nullptr;
}

}  // namespace tween

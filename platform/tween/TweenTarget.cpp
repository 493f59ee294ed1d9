#include "platform/tween/TweenTarget.h"

namespace tween {

bool TweenTarget::IsAlive() const {
    if (lifetime_) return lifetime_->target != nullptr;
    if (alive_) return alive_();
    return !token_.expired();
}

}  // namespace tween

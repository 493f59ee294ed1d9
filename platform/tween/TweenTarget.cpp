/*
 * Tells whether a tween's target still exists by asking whichever kind of liveness it holds;
 * holding none counts as gone.
 */
#include "platform/tween/TweenTarget.h"

namespace tween {

bool TweenTarget::IsAlive() const {
    if (const auto* lifetime = std::get_if<SharedLiveness>(&alive_)) return *lifetime && (*lifetime)->target != nullptr;
    if (const auto* owner = std::get_if<Owner>(&alive_)) return !owner->expired();
    if (const auto* check = std::get_if<Check>(&alive_)) return (*check)();
    return false;
}

}  // namespace tween

#pragma once
// The object a tween drives. Its identity lets callers kill or complete the object's tweens;
// its liveness check lets a tween whose object was destroyed end quietly, without another
// call to its setter and without its completion callback.
#include <functional>
#include <memory>

namespace tween {

class TweenTarget {
public:
    TweenTarget() = default;
    // An object owned through shared_ptr: alive while any owner remains.
    template <typename T>
    TweenTarget(const std::shared_ptr<T>& object)
        : identity_(object.get()), token_(std::static_pointer_cast<const void>(object)) {}
    // Any other handle (e.g. an engine weak reference) adapts with an identity and a check.
    TweenTarget(const void* identity, std::function<bool()> alive)
        : identity_(identity), alive_(std::move(alive)) {}

    const void* Identity() const { return identity_; }
    bool IsSet() const { return identity_ != nullptr; }
    bool IsAlive() const;

private:
    const void* identity_ = nullptr;
    std::weak_ptr<const void> token_;
    std::function<bool()> alive_;
};

}  // namespace tween

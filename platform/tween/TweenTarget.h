#pragma once
// The object a tween drives. Its identity lets callers kill or complete the object's tweens;
// its liveness check lets a tween whose object was destroyed end quietly, without another
// call to its setter and without its completion callback.
#include "platform/engine/Object.h"
#include "platform/tween/InlineFunction.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace tween {

class TweenTarget {
public:
    TweenTarget() = default;
    // An engine object, alive until it is torn down: `identity` is what queries find (the
    // object itself, or a part of it such as its transform). Checked without a call.
    TweenTarget(const void* identity, const engine::Object& lifetime)
        : identity_(identity), alive_(std::in_place_type<SharedLiveness>, lifetime.liveness()) {}
    explicit TweenTarget(const engine::Object& object) : TweenTarget(&object, object) {}
    // An object reached through a weak handle: alive while the handle reads non-empty, which
    // is the engine object's own check, so no call either. An empty handle makes a target
    // that is gone already.
    template <typename T>
    TweenTarget(const void* identity, const engine::Ref<T>& handle) : identity_(identity) {
        const engine::Object* object = nullptr;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            object = handle.get();
        } else {
            object = dynamic_cast<const engine::Object*>(handle.get());
        }
        alive_.template emplace<SharedLiveness>(object ? object->liveness() : SharedLiveness{});
    }
    // An object owned through shared_ptr: alive while any owner remains.
    template <typename T>
    TweenTarget(const std::shared_ptr<T>& object)
        : identity_(object.get()), alive_(std::in_place_type<Owner>, std::static_pointer_cast<const void>(object)) {}
    // Any other handle adapts with an identity and a check (kept inline up to 32 bytes).
    template <typename F>
        requires std::is_invocable_r_v<bool, std::decay_t<F>&>
    TweenTarget(const void* identity, F&& alive)
        : identity_(identity), alive_(std::in_place_type<Check>, std::forward<F>(alive)) {}

    const void* Identity() const { return identity_; }
    bool IsSet() const { return identity_ != nullptr; }
    bool IsAlive() const;
    // The engine object's liveness record when the target is one, else null.
    const engine::detail::Liveness* Lifetime() const {
        const auto* lifetime = std::get_if<SharedLiveness>(&alive_);
        return lifetime ? lifetime->get() : nullptr;
    }

    using SharedLiveness = std::shared_ptr<const engine::detail::Liveness>;
    // Moves the engine object's liveness record out, leaving a target that is gone; null
    // when the target is no engine object.
    SharedLiveness TakeLiveness() {
        auto* lifetime = std::get_if<SharedLiveness>(&alive_);
        return lifetime ? std::move(*lifetime) : SharedLiveness{};
    }

private:
    using Owner = std::weak_ptr<const void>;
    using Check = InlineFunction<bool(), 32>;

    const void* identity_ = nullptr;
    std::variant<std::monostate, SharedLiveness, Owner, Check> alive_;
};
static_assert(sizeof(TweenTarget) == 64);

namespace detail {

// Whether the target held in `cell` (a record's, which never moves) is alive. Its check may
// give the record another target, so it leaves the cell while it runs; it goes back if the
// cell is still empty and `stillOwned()` says the record still wants it.
template <typename StillOwned>
bool IsAliveAside(TweenTarget& cell, StillOwned&& stillOwned) {
    TweenTarget check = std::move(cell);
    cell = TweenTarget{};
    const bool alive = check.IsAlive();
    if (!cell.IsSet() && stillOwned()) cell = std::move(check);
    return alive;
}

}  // namespace detail
}  // namespace tween

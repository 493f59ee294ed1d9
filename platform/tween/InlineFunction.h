#pragma once
// A move-only callable that keeps callables of up to `Capacity` bytes inside itself, so that
// starting a tween with the usual captures (a weak handle and a few values) allocates
// nothing; larger callables (and those aligned beyond a pointer) go to the heap.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace tween {

template <typename Signature, std::size_t Capacity = 48>
class InlineFunction;

template <typename R, typename... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, InlineFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    InlineFunction(F&& f) {
        Construct(std::forward<F>(f));
    }

    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    // Replaces the callable with `f`, made in place (no temporary to move from).
    template <typename F>
    void Emplace(F&& f) {
        if constexpr (std::is_same_v<std::decay_t<F>, InlineFunction>) {
            *this = std::move(f);
        } else {
            Reset();
            Construct(std::forward<F>(f));
        }
    }

    explicit operator bool() const { return invoke_ != nullptr; }

    R operator()(Args... args) const { return invoke_(buffer_, std::forward<Args>(args)...); }

private:
    template <typename D>
    static constexpr bool kFitsInside = sizeof(D) <= Capacity && alignof(D) <= alignof(void*) &&
                                        std::is_nothrow_move_constructible_v<D>;

    // Callables that can be empty: an empty one makes an empty InlineFunction.
    template <typename D>
    struct IsNullable : std::bool_constant<std::is_pointer_v<D> || std::is_member_pointer_v<D>> {};
    template <typename S>
    struct IsNullable<std::function<S>> : std::true_type {};

    template <typename F>
    void Construct(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (IsNullable<D>::value) {
            if (f == nullptr) return;
        }
        if constexpr (kFitsInside<D>) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            invoke_ = [](void* self, Args... args) -> R {
                return std::invoke(*static_cast<D*>(self), std::forward<Args>(args)...);
            };
            manage_ = [](void* self, void* to) {
                D& held = *static_cast<D*>(self);
                if (to) ::new (to) D(std::move(held));
                held.~D();
            };
        } else {
            *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
            invoke_ = [](void* self, Args... args) -> R {
                return std::invoke(**static_cast<D**>(self), std::forward<Args>(args)...);
            };
            manage_ = [](void* self, void* to) {
                D*& held = *static_cast<D**>(self);
                if (to) {
                    *static_cast<D**>(to) = held;
                } else {
                    delete held;
                }
                held = nullptr;
            };
        }
    }

    void Reset() {
        if (manage_) manage_(buffer_, nullptr);
        invoke_ = nullptr;
        manage_ = nullptr;
    }
    void TakeFrom(InlineFunction& other) {
        if (!other.manage_) return;
        other.manage_(other.buffer_, buffer_);
        invoke_ = other.invoke_;
        manage_ = other.manage_;
        other.invoke_ = nullptr;
        other.manage_ = nullptr;
    }

    alignas(void*) mutable unsigned char buffer_[Capacity];
    R (*invoke_)(void*, Args...) = nullptr;
    // Moves the callable to `to` (or destroys it when `to` is null), leaving `self` empty.
    void (*manage_)(void* self, void* to) = nullptr;
};

// A call with no arguments, as completion callbacks and delayed calls take.
using Callback = InlineFunction<void()>;

}  // namespace tween

#pragma once
// Multicast events. A handler is identified by (object, member function) or by an explicit
// key: adding the same handler twice runs it twice, removing it once leaves one. Invoking
// walks the handler list as it was when the invocation started; a member handler whose
// object has been destroyed meanwhile is skipped.
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

struct HandlerKey {
    const void* object = nullptr;
    std::array<unsigned char, 16> function{};

    friend bool operator==(const HandlerKey&, const HandlerKey&) = default;

    template <typename F>
    static HandlerKey Member(const void* object, F fn) {
        static_assert(sizeof(F) <= 16);
        HandlerKey k;
        k.object = object;
        std::memcpy(k.function.data(), &fn, sizeof(F));
        return k;
    }
    static HandlerKey Explicit(const void* key) {
        HandlerKey k;
        k.object = key;
        k.function.fill(0xff);
        return k;
    }
};

template <typename... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    template <typename C>
    void Add(C* object, void (C::*fn)(Args...)) {
        Insert(HandlerKey::Member(object, fn), [object, fn](Args... a) { (object->*fn)(a...); },
               LivenessOf(object));
    }
    template <typename C>
    void Add(const C* object, void (C::*fn)(Args...) const) {
        Insert(HandlerKey::Member(object, fn), [object, fn](Args... a) { (object->*fn)(a...); },
               LivenessOf(object));
    }
    template <typename C>
    void Remove(C* object, void (C::*fn)(Args...)) {
        Erase(HandlerKey::Member(object, fn));
    }
    template <typename C>
    void Remove(const C* object, void (C::*fn)(Args...) const) {
        Erase(HandlerKey::Member(object, fn));
    }

    // A handler identified by an explicit key (usually the subscriber's address).
    void Add(const void* key, Function fn) { Insert(HandlerKey::Explicit(key), std::move(fn), {}); }
    void Remove(const void* key) { Erase(HandlerKey::Explicit(key)); }

    // Remove, then add when `add` is true: never subscribes twice.
    template <typename C>
    void Register(bool add, C* object, void (C::*fn)(Args...)) {
        Remove(object, fn);
        if (add) Add(object, fn);
    }

    bool Contains(const HandlerKey& key) const {
        if (!handlers_) return false;
        for (const auto& h : *handlers_)
            if (h.key == key) return true;
        return false;
    }
    int Count() const { return handlers_ ? static_cast<int>(handlers_->size()) : 0; }
    bool Empty() const { return Count() == 0; }
    void Clear() { handlers_.reset(); }

    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        if (!snapshot) return;
        for (const auto& h : *snapshot) {
            if (h.live && !h.live->target) continue;
            h.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }
    // As Invoke, but a handler that throws is logged as "<source> threw: ..." and the next one
    // still runs: for the frame's own stages, where one failing subscriber must not end the frame.
    void InvokeGuarded(std::string_view source, Args... args) const {
        auto snapshot = handlers_;
        if (!snapshot) return;
        for (const auto& h : *snapshot) {
            if (h.live && !h.live->target) continue;
            Log::Guarded([&] { h.fn(args...); }, [&] { return source; });
        }
    }

private:
    struct Entry {
        HandlerKey key;
        Function fn;
        std::shared_ptr<detail::Liveness> live;
    };

    template <typename C>
    static std::shared_ptr<detail::Liveness> LivenessOf(const C* object) {
        if constexpr (std::is_base_of_v<Object, C>) {
            return static_cast<const Object*>(object)->liveness();
        } else if constexpr (std::is_polymorphic_v<C>) {
            if (auto* o = dynamic_cast<const Object*>(object)) return o->liveness();
            return {};
        } else {
            return {};
        }
    }

    void Insert(HandlerKey key, Function fn, std::shared_ptr<detail::Liveness> live) {
        auto next = handlers_ ? std::make_shared<std::vector<Entry>>(*handlers_)
                              : std::make_shared<std::vector<Entry>>();
        next->push_back({key, std::move(fn), std::move(live)});
        handlers_ = std::move(next);
    }
    void Erase(const HandlerKey& key) {
        if (!handlers_) return;
        // The last one added goes first, as with delegate removal.
        for (auto i = handlers_->size(); i-- > 0;) {
            if ((*handlers_)[i].key == key) {
                auto next = std::make_shared<std::vector<Entry>>(*handlers_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                handlers_ = next->empty() ? nullptr : std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const std::vector<Entry>> handlers_;
};

}  // namespace engine

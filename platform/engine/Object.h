#pragma once
// The base of scene objects and components, and Ref<T>: a weak handle that reads empty once
// its target has been destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;
void Destroy(Object* object);
void DestroyImmediate(Object* object);

namespace detail {
// Shared between an object and every Ref to it; the object clears it when it is torn down.
struct Liveness {
    Object* target;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Unique per object for the life of the process.
    std::uint64_t instanceId() const { return instanceId_; }
    // False once torn down; Destroy tears down at the end of the frame.
    bool IsAlive() const { return liveness_->target != nullptr; }
    bool IsDestroying() const { return destroyRequested_; }

    const std::shared_ptr<detail::Liveness>& liveness() const { return liveness_; }
    // Ends every Ref to this object (the engine calls it when tearing the object down).
    void MarkDead() { liveness_->target = nullptr; }

private:
    friend void Destroy(Object* object);
    friend void DestroyImmediate(Object* object);
    std::string name_;
    bool destroyRequested_ = false;
    std::shared_ptr<detail::Liveness> liveness_;
    std::uint64_t instanceId_;
};

// A weak handle. Works for classes derived from Object and for interfaces implemented by
// components (it finds the Object through a dynamic cast).
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (!p) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            live_ = static_cast<const Object*>(p)->liveness();
        } else {
            const Object* o = dynamic_cast<const Object*>(p);
            if (o) live_ = o->liveness();
            else ptr_ = nullptr;
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), live_(other.live_) {}

    T* get() const { return live_ && live_->target ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void Reset() { ptr_ = nullptr; live_.reset(); }

    // Refs compare by target; a destroyed target compares equal to empty.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <typename U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Liveness> live_;
};

template <typename T>
Ref<T> MakeRef(T* p) {
    return Ref<T>(p);
}

}  // namespace engine

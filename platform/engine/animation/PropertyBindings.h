#pragma once
// Animatable properties by name: a registry keyed by type name and property name, so a track
// written as ("Transform", "localPosition") or ("Image", "fillAmount") can drive any class
// that registers its properties. A property is 1 to 4 floats. The transform, the object's
// active flag and every component type registered here can be bound; the registry outlives
// engines.
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

using PropertyValue = std::array<float, 4>;

namespace detail {
struct PropertyEntry {
    int size;
    // Finds the instance on an object; `owner` is what must stay alive for it to be used.
    std::function<void*(SceneObject&, Object*& owner)> resolve;
    std::function<PropertyValue(void*)> get;
    std::function<void(void*, const PropertyValue&)> set;
};
}  // namespace detail

// One property of one instance, found on an object. Reads empty once the instance is gone.
class BoundProperty {
public:
    BoundProperty() = default;
    BoundProperty(const detail::PropertyEntry* entry, void* target, Object* owner)
        : entry_(entry), target_(target), owner_(owner) {}

    explicit operator bool() const { return entry_ && owner_; }
    int size() const { return entry_ ? entry_->size : 0; }
    PropertyValue Get() const { return *this ? entry_->get(target_) : PropertyValue{}; }
    void Set(const PropertyValue& v) const {
        if (*this) entry_->set(target_, v);
    }

private:
    const detail::PropertyEntry* entry_ = nullptr;
    void* target_ = nullptr;
    Ref<Object> owner_;
};

namespace PropertyBindings {

void RegisterEntry(std::string type, std::string property, detail::PropertyEntry entry);

// Registers `property` of `T` (Transform, SceneObject or a component) under `type`, `size`
// floats wide. Registering the same names again replaces the entry.
template <typename T>
void Register(std::string type, std::string property, int size, std::function<PropertyValue(const T&)> get,
              std::function<void(T&, const PropertyValue&)> set) {
    detail::PropertyEntry entry;
    entry.size = size;
    entry.resolve = [](SceneObject& object, Object*& owner) -> void* {
        if constexpr (std::is_same_v<T, Transform>) {
            owner = &object;
            return &object.transform();
        } else if constexpr (std::is_same_v<T, SceneObject>) {
            owner = &object;
            return &object;
        } else {
            static_assert(std::is_base_of_v<Component, T>, "bind the transform, the object or a component");
            T* c = object.GetComponent<T>();
            owner = c;
            return c;
        }
    };
    entry.get = [get](void* p) { return get(*static_cast<T*>(p)); };
    entry.set = [set](void* p, const PropertyValue& v) { set(*static_cast<T*>(p), v); };
    RegisterEntry(std::move(type), std::move(property), std::move(entry));
}

// The property on `object`; empty when the names are unknown or the object lacks the type.
BoundProperty Bind(SceneObject& object, std::string_view type, std::string_view property);
bool IsRegistered(std::string_view type, std::string_view property);
// Floats in the property; 0 when unknown.
int SizeOf(std::string_view type, std::string_view property);

}  // namespace PropertyBindings
}  // namespace engine

#pragma once
// A reference to a component in another scene, stored as the persistent identifier of its
// object (see PersistentId) and resolved when used.
#include "VantorelUtils/PersistentId.h"

#include <string>

namespace Vantorel::Utils {

template <typename T>
struct ComponentGUIDRef {
    std::string guid;
    engine::Ref<T> component;  // cached until that component is destroyed

    // Empty while the referenced object is not loaded.
    T* Component() {
        if (component) return component.get();
        engine::SceneObject* object = PersistentId::Find(guid);
        component = object ? object->GetComponent<T>() : nullptr;
        return component.get();
    }
};

}  // namespace Vantorel::Utils

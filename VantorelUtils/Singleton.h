#pragma once
// A component reached through a static lookup that never creates one.
#include "platform/engine.h"

namespace Vantorel::Utils {

template <typename T>
class Singleton : public engine::Component {
public:
    // The first active T in the loaded scenes, remembered until it is destroyed; may be empty.
    static T* Instance() {
        if (!instance) instance = engine::SceneObject::FindObjectOfType<T>();
        return instance.get();
    }

protected:
    static inline engine::Ref<T> instance;
};

}  // namespace Vantorel::Utils

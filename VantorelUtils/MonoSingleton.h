#pragma once
// A scene component with one live instance per class, reachable from anywhere through
// Instance(). The first instance created registers itself; a later one destroys its own
// object. The slot holds a weak handle, so an instance whose object was destroyed counts as
// none and the next access finds or creates a fresh one.
#include "VantorelUtils/TypeName.h"
#include "platform/engine.h"

namespace Vantorel::Utils {

template <typename T>
class MonoSingleton : public engine::Component {
public:
    // The registered instance; when there is none, the first active T in the loaded scenes,
    // or else a new object named after the class. Empty only if creation failed.
    static T* Instance() {
        if (m_Instance) return m_Instance.get();
        m_Instance = engine::SceneObject::FindObjectOfType<T>();
        if (!m_Instance && engine::Application::isPlaying()) {
            engine::Log::DevWarning("No instance of {}, a temporary one is created.", TypeName<T>());
            engine::SceneObject* object = engine::SceneObject::Create(TypeName<T>());
            m_Instance = object->AddComponent<T>();
        }
        if (!m_Instance) engine::Log::DevError("Problem during the creation of {}", TypeName<T>());
        return m_Instance.get();
    }

    // The registered instance, else the first active T in the loaded scenes; never creates one.
    static T* Existing() {
        if (m_Instance) return m_Instance.get();
        return engine::SceneObject::FindObjectOfType<T>();
    }
    // True when an instance is registered; never looks up or creates one.
    static bool IsAvailable() { return static_cast<bool>(m_Instance); }

    void OnEnable() override { Init(); }
    void OnCreate() override { Init(); }

    // Registers this component, or destroys its object when another instance is registered.
    // Runs when created and again when enabled (then a no-op).
    virtual void Init() {
        if (!m_Instance) {
            m_Instance = static_cast<T*>(this);
            return;
        }
        if (m_Instance.get() != this) engine::Destroy(sceneObject());
    }

    void OnAppQuit() override { m_Instance.Reset(); }

protected:
    static inline engine::Ref<T> m_Instance;
};

}  // namespace Vantorel::Utils

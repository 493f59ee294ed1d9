/*
 * Forwards one persistent object's frame hooks to two static events. Asking for either event
 * creates that object while the application plays; at other times the event is still returned, but
 * no dispatcher is made.
 */
#include "VantorelUtils/MonoMaster.h"

namespace Vantorel::Utils {

void MonoMaster::EnsureInstance() {
    if (instance || !engine::Application::isPlaying()) return;
    engine::SceneObject* object = engine::SceneObject::Create("MonoMaster");
    instance = object->AddComponent<MonoMaster>();
    object->MarkPersistent();
}

engine::Event<>& MonoMaster::onUpdate() {
    EnsureInstance();
    return mOnUpdate;
}

engine::Event<>& MonoMaster::onLateUpdate() {
    EnsureInstance();
    return mOnLateUpdate;
}

void MonoMaster::OnFrame() {
    if (!mOnUpdate.Empty()) mOnUpdate.Invoke();
}

void MonoMaster::OnAfterFrame() {
    if (!mOnLateUpdate.Empty()) mOnLateUpdate.Invoke();
}

void MonoMaster::OnAppQuit() {
    if (instance) engine::Destroy(instance.get());
}

void MonoMaster::OnDestroy() {
    // A dispatcher that is not the registered one must leave the slot and the subscribers alone.
    if (instance.get() != this) return;
    // Emptied first, because EnsureInstance does nothing while the slot is set.
    instance.Reset();
    if (engine::Application::isQuitting()) {
        mOnUpdate.Clear();
        mOnLateUpdate.Clear();
    } else if (!mOnUpdate.Empty() || !mOnLateUpdate.Empty()) {
        EnsureInstance();  // the subscribers are still waiting for their frames
    }
}

}  // namespace Vantorel::Utils

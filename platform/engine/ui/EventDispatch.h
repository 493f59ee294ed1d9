#pragma once
// Sending an event to an object's handlers, or up its hierarchy to the nearest object that
// handles it. Only enabled components of active objects receive events. A handler that
// throws is logged with its object's name and the others still run.
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/EventHandlers.h"

#include <exception>
#include <vector>

namespace engine::EventDispatch {

// True when an enabled component of the active object `target` implements H.
template <typename H>
bool CanHandle(const SceneObject* target) {
    if (!target || !target->IsAlive() || !target->activeInHierarchy()) return false;
    for (const auto& c : target->components())
        if (c->IsAlive() && c->enabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// Calls `fn` on every handler H of `target`; true when there was one.
template <typename H, typename E, typename D>
bool Execute(SceneObject* target, D& eventData, void (H::*fn)(E&)) {
    if (!CanHandle<H>(target)) return false;
    // Collected before any runs, as a handler may add or remove components. Most objects have
    // one handler of a kind: it is kept off the heap, so events sent every frame allocate nothing.
    Ref<Component> first;
    std::vector<Ref<Component>> others;
    for (const auto& c : target->components())
        if (c->IsAlive() && c->enabled() && dynamic_cast<H*>(c.get())) {
            if (!first) first = c.get();
            else others.emplace_back(c.get());
        }
    auto call = [&](const Ref<Component>& ref) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) return;
        try {
            (dynamic_cast<H*>(c)->*fn)(eventData);
        } catch (const std::exception& e) {
            Log::Error("Event handler on '{}' threw: {}", c->objectName(), e.what());
        }
    };
    call(first);
    for (const Ref<Component>& ref : others) call(ref);
    return true;
}

// The nearest object from `target` up to the root that handles H, or none.
template <typename H>
SceneObject* GetEventHandler(SceneObject* target) {
    for (SceneObject* o = target; o; o = o->parentObject())
        if (CanHandle<H>(o)) return o;
    return nullptr;
}

// Sends the event to the nearest handler up the hierarchy; returns the object that took it.
template <typename H, typename E, typename D>
SceneObject* ExecuteHierarchy(SceneObject* target, D& eventData, void (H::*fn)(E&)) {
    SceneObject* handler = GetEventHandler<H>(target);
    if (handler) Execute(handler, eventData, fn);
    return handler;
}

// The nearest object that is `a` or an ancestor of it and also `b` or an ancestor of `b`.
inline SceneObject* FindCommonRoot(SceneObject* a, SceneObject* b) {
    if (!a || !b) return nullptr;
    for (SceneObject* x = a; x; x = x->parentObject())
        for (SceneObject* y = b; y; y = y->parentObject())
            if (x == y) return x;
    return nullptr;
}

}  // namespace engine::EventDispatch

#pragma once
// The base of every component. The engine calls the hooks below at the moments the frame loop
// defines; a derived class calls the base hook only where the base must run.
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Lifecycle;
class RunningList;
struct RunningLists;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject* sceneObject() const { return object_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // The object's name.
    const std::string& objectName() const;

    // Type queries on this component's object, like those of SceneObject.
    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Routines; the first step runs inside the call. Fails (empty handle, error line) while the
    // object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;

    // Hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDestroy() {}
    virtual void OnAppQuit() {}
    // Trigger volumes: called on the components of both objects.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class RoutineScheduler;
    friend class RunningList;
    friend struct RunningLists;
    friend struct Lifecycle;

    SceneObject* object_ = nullptr;
    std::uint64_t sequence_ = 0;  // creation order
    std::uint8_t hooks_ = 0;      // per-frame hooks this class overrides (RunningHook bits)
    int runningIndex_[3] = {-1, -1, -1};  // slot in each of the engine's per-hook lists
    bool queuedToRun_[3] = {false, false, false};  // waiting to join that list
    int routineCount_ = 0;
    bool enabled_ = true;
    bool created_ = false;      // OnCreate has run
    bool enableHook_ = false;   // OnEnable ran last (not OnDisable)
    bool started_ = false;      // OnFirstFrame has run
};

// The per-frame hooks, each with its own list of running components.
enum RunningHook : std::uint8_t { kFrameHook, kAfterFrameHook, kPhysicsStepHook, kRunningHookCount };

namespace detail {
// Which per-frame hooks T overrides, so components without them cost nothing per frame. An
// override declared with narrower access is not visible from here and counts as an override.
template <typename T>
constexpr std::uint8_t HookMaskOf() {
    std::uint8_t mask = 0;
    if constexpr (requires { &T::OnFrame; }) {
        if (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) mask |= 1u << kFrameHook;
    } else {
        mask |= 1u << kFrameHook;
    }
    if constexpr (requires { &T::OnAfterFrame; }) {
        if (!std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>) mask |= 1u << kAfterFrameHook;
    } else {
        mask |= 1u << kAfterFrameHook;
    }
    if constexpr (requires { &T::OnPhysicsStep; }) {
        if (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) mask |= 1u << kPhysicsStepHook;
    } else {
        mask |= 1u << kPhysicsStepHook;
    }
    return mask;
}
}  // namespace detail

}  // namespace engine

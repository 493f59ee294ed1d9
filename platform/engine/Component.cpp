/*
 * Forwards a component's enabling to Lifecycle and its routines to the engine's scheduler.
 * Routines are named by id, and each lookup also checks the owner, so one component cannot stop or
 * query another's routine.
 */
#include "platform/engine/Component.h"

#include "platform/engine/EngineState.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

const std::string& Component::objectName() const { return object_->name(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is stored first because Refresh compares it with the hooks already run to decide
    // between OnEnable and OnDisable.
    Lifecycle::Refresh(this);
}

bool Component::isActiveAndEnabled() const { return enableHook_; }

RoutineHandle Component::StartRoutine(Routine routine) {
    // Release hands over the coroutine, so the refusal below must destroy it itself.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!object_->activeInHierarchy() || !IsAlive()) {
        Log::Error("{}: a routine cannot start while the object is inactive", objectName());
        h.destroy();
        return {};
    }
    auto& scheduler = Engine::Current().state().routines;
    RoutineState* s = scheduler.Start(this, h);
    // The id is copied before the first step runs, so nothing reads s after Resume.
    RoutineHandle handle{s->id};
    scheduler.Resume(s);
    return handle;
}

void Component::StopRoutine(RoutineHandle& handle) {
    auto& scheduler = Engine::Current().state().routines;
    if (RoutineState* s = scheduler.Find(handle.id); s && s->owner == this) scheduler.Stop(s);
    // The handle is cleared even when nothing was stopped.
    handle = {};
}

void Component::StopAllRoutines() {
    if (routineCount_ > 0) Engine::Current().state().routines.StopAll(this);
}

bool Component::IsRunning(RoutineHandle handle) const {
    RoutineState* s = Engine::Current().state().routines.Find(handle.id);
    return s && s->owner == this && !s->stopRequested;
}

}  // namespace engine

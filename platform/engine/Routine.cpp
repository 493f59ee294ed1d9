/*
 * Runs coroutines for components, from first step to destruction. Awaiting one of the wait types
 * records the kind of wait and its data in the routine's RoutineState; the scheduler's passes
 * later compare that record with the clock and resume what is due. Awaiting another Routine hands
 * its frame to the scheduler as a child, and the end of that child, not a pass, resumes the
 * parent. An ended or stopped routine leaves an empty slot in routines_, so indexes hold during a
 * pass until Compact closes the gaps.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/EngineState.h"

#include <algorithm>

namespace engine {
namespace {
Engine::State& S() { return Engine::Current().state(); }

RoutineState* StateOf(Routine::Handle h) { return h.promise().state; }

// The frame stamp is what keeps a wait from ending in the frame it began: a wait begun in frame 10
// is compared with frameCount > 10, so frame 11 is the earliest.
void BeginWait(Routine::Handle h, RoutineWait kind) {
    RoutineState* s = StateOf(h);
    s->wait = kind;
    s->frame = S().clock.frameCount;
}
}  // namespace

// ---- Routine ----

Routine& Routine::operator=(Routine&& o) noexcept {
    // Self-assignment would destroy the very frame this object is meant to keep.
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();  // never started
}

// Returning true leaves the parent suspended, false lets it run on without a pause. The parent's
// state stays valid during the child's step because Stop never destroys a routine that is running.
bool Routine::await_suspend(Handle parent) {
    RoutineState* p = StateOf(parent);
    auto& scheduler = S().routines;
    if (p->stopRequested) {  // stopped in this step (its owner may be gone): the child never runs
        Release().destroy();
        return true;
    }
    RoutineState* child = scheduler.Start(p->owner, Release());
    // Keep the id, not the pointer: Resume frees the child's state if the child ends in its first
    // step.
    std::uint64_t childId = child->id;
    scheduler.Resume(child);
    RoutineState* still = scheduler.Find(childId);
    if (!still) return false;  // ended in its first step: carry on at once
    p->wait = RoutineWait::Child;
    p->child = still;
    still->parent = p;
    return true;
}

// Rethrows to learn the exception's type. Nothing escapes, so the coroutine goes on to its final
// suspend and counts as done; a parent waiting for it resumes as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("{}: a routine threw: {}", state && state->owner ? state->owner->objectName() : "?", e.what());
    } catch (...) {
        Log::Error("{}: a routine threw", state && state->owner ? state->owner->objectName() : "?");
    }
}

// Shares the operation's state, so the wait outlives the caller's AsyncOperation. Ready checks
// just its done flag here, not the frame.
void Routine::promise_type::WaitFor(const AsyncOperation& op) {
    state->wait = RoutineWait::Async;
    state->operation = op.state();
    state->frame = S().clock.frameCount;
}

void NextFrame::await_suspend(Routine::Handle h) const { BeginWait(h, RoutineWait::Frame); }
void EndOfFrame::await_suspend(Routine::Handle h) const { BeginWait(h, RoutineWait::EndOfFrame); }
void PhysicsStep::await_suspend(Routine::Handle h) const { BeginWait(h, RoutineWait::PhysicsStep); }
void Seconds::await_suspend(Routine::Handle h) const {
    BeginWait(h, RoutineWait::ScaledTime);
    // Started at time 2.0, a wait of 0.5 gives wakeAt 2.5.
    StateOf(h)->wakeAt = S().clock.time + seconds;
}
void SecondsRealtime::await_suspend(Routine::Handle h) const {
    BeginWait(h, RoutineWait::RealTime);
    StateOf(h)->wakeAt = S().clock.realtimeSinceStartup + seconds;
}
void Until::await_suspend(Routine::Handle h) const {
    BeginWait(h, RoutineWait::Until);
    StateOf(h)->until = predicate;
}

// ---- scheduler ----

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_)
        if (s) s->handle.destroy();
}

// Takes ownership of the frame but doesn't run it. The state sits on the heap, so the returned
// pointer survives growth of routines_ and is good until Destroy.
RoutineState* RoutineScheduler::Start(Component* owner, Routine::Handle h) {
    auto s = std::make_unique<RoutineState>();
    s->id = nextId_++;
    s->handle = h;
    s->owner = owner;
    h.promise().state = s.get();
    ++owner->routineCount_;
    ++live_;
    routines_.push_back(std::move(s));
    return routines_.back().get();
}

// Searches newest first, since the usual question is about a routine started a moment ago. Id 0
// means no routine.
RoutineState* RoutineScheduler::Find(std::uint64_t id) const {
    if (id == 0) return nullptr;
    for (auto it = routines_.rbegin(); it != routines_.rend(); ++it)
        if (*it && (*it)->id == id) return it->get();
    return nullptr;
}

// Loops instead of recursing: when a child ends, its waiting parent is the next one to run. Steps
// can nest, as a routine may start a child inside its own step, hence the saved current_.
void RoutineScheduler::Resume(RoutineState* s) {
    while (s) {
        RoutineState* previous = current_;
        current_ = s;
        s->wait = RoutineWait::None;
        s->running = true;
        s->handle.resume();
        s->running = false;
        current_ = previous;
        RoutineState* next = nullptr;
        if (s->handle.done() || s->stopRequested) {
            // The parent link is set only after a child has survived its first step, so a child
            // that ends at once is not resumed from here; await_suspend returns false for it
            // instead.
            if (s->handle.done() && !s->stopRequested && s->parent && !s->parent->stopRequested &&
                s->parent->child == s) {
                next = s->parent;
                next->child = nullptr;
            }
            if (s->parent && s->parent->child == s) s->parent->child = nullptr;
            Destroy(s);
        }
        s = next;
    }
}

// A running routine is only marked, because its frame is still on the call stack; Resume destroys
// it when the step returns.
void RoutineScheduler::Stop(RoutineState* s) {
    if (!s || s->stopRequested) return;
    s->stopRequested = true;
    if (s->child) Stop(s->child);
    if (!s->running) {
        if (s->parent && s->parent->child == s) s->parent->child = nullptr;
        Destroy(s);
    }
}

void RoutineScheduler::StopAll(Component* owner) {
    for (std::size_t i = 0; i < routines_.size() && owner->routineCount_ > 0; ++i)
        if (routines_[i] && routines_[i]->owner == owner) Stop(routines_[i].get());
}

void RoutineScheduler::Destroy(RoutineState* s) {
    for (auto& slot : routines_) {
        if (slot.get() != s) continue;
        if (s->parent && s->parent->child == s) s->parent->child = nullptr;
        if (s->child) s->child->parent = nullptr;
        --s->owner->routineCount_;
        --live_;
        Routine::Handle h = s->handle;
        // Empty the slot before destroying the frame: destructors of the coroutine's locals may
        // call back into the scheduler and must not find this state.
        slot.reset();
        holes_ = true;
        h.destroy();
        return;
    }
}

bool RoutineScheduler::Ready(const RoutineState& s, const Clock& clock) const {
    if (s.running || s.stopRequested) return false;
    switch (s.wait) {
        case RoutineWait::Frame: return clock.frameCount > s.frame;
        // The small tolerance lets a wait end on a frame whose time falls just short of wakeAt
        // through rounding.
        case RoutineWait::ScaledTime: return clock.frameCount > s.frame && clock.time + 1e-5 >= s.wakeAt;
        case RoutineWait::RealTime:
            return clock.frameCount > s.frame && clock.realtimeSinceStartup + 1e-5 >= s.wakeAt;
        case RoutineWait::Until: return clock.frameCount > s.frame && s.until && s.until();
        case RoutineWait::Async: return !s.operation || s.operation->done;
        case RoutineWait::EndOfFrame:
        case RoutineWait::PhysicsStep: return true;
        default: return false;
    }
}

void RoutineScheduler::ResumeWaiting(RoutineWait kind, const Clock& clock) {
    // Routines started during the pass land beyond n and wait for a later pass.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState* s = routines_[i].get();
        if (s && s->wait == kind && Ready(*s, clock)) Resume(s);
    }
}

void RoutineScheduler::ResumeFrameWaits(const Clock& clock) {
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState* s = routines_[i].get();
        if (!s) continue;
        switch (s->wait) {
            case RoutineWait::Frame:
            case RoutineWait::ScaledTime:
            case RoutineWait::RealTime:
            case RoutineWait::Until:
            case RoutineWait::Async:
                if (Ready(*s, clock)) Resume(s);
                break;
            default: break;
        }
    }
}

// Shifts later slots down, so it must not run while a pass is indexing routines_.
void RoutineScheduler::Compact() {
    if (!holes_) return;
    std::erase_if(routines_, [](const auto& s) { return !s; });
    holes_ = false;
}

}  // namespace engine

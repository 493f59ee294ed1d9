#pragma once
// Routines: C++20 coroutines owned by a component. The first step runs inside StartRoutine;
// each co_await names when the routine resumes in the frame. Deactivating or destroying the
// owner's object ends its routines; disabling only the component does not.
#include "platform/engine/AsyncOperation.h"

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        void WaitFor(const AsyncOperation& op);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine from another routine starts it at once; the caller resumes when it ends.
    bool await_ready() const { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume() const {}

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

// Identifies a started routine; reads as not running once it has ended or been stopped.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// Waits.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
struct EndOfFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
struct PhysicsStep {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
// Scaled time. A 0-second wait resumes next frame.
struct Seconds {
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
// Unscaled (real) time.
struct SecondsRealtime {
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};
// Checked once per frame from the next frame on; resumes when the predicate holds.
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

enum class RoutineWait : std::uint8_t { None, Frame, ScaledTime, RealTime, EndOfFrame, PhysicsStep, Until, Async, Child };

struct RoutineState {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Component* owner = nullptr;
    RoutineWait wait = RoutineWait::None;
    std::uint64_t frame = 0;  // frame in which the wait began
    double wakeAt = 0;
    std::function<bool()> until;
    std::shared_ptr<detail::AsyncOperationState> operation;
    RoutineState* parent = nullptr;  // waiting for this one to end
    RoutineState* child = nullptr;   // this one waits for it
    bool running = false;
    bool stopRequested = false;
};

}  // namespace engine

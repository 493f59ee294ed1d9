#pragma once
// A background operation (scene load or unload, asset unload, any work the frame loop polls).
// It completes in the frame loop's step for finished background work, never inside the call
// that started it; routines can await it.
#include "platform/engine/Event.h"

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class AsyncOperation;

namespace detail {
struct AsyncOperationState {
    bool done = false;
    bool failed = false;
    float progress = 0.f;
    std::uint64_t earliestFrame = 0;  // completes in this frame or later
    std::function<void()> work;        // runs when it completes
    Event<> completed;
};
}  // namespace detail

class AsyncOperation {
public:
    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<detail::AsyncOperationState> s) : state_(std::move(s)) {}

    // An operation that could not be started (an unknown scene, say) is invalid and done.
    bool valid() const { return state_ && !state_->failed; }
    bool isDone() const { return !state_ || state_->done; }
    float progress() const { return state_ ? state_->progress : 1.f; }
    // Runs once, when the operation completes (at once if it already has).
    void OnCompleted(const void* key, std::function<void()> fn);

    // Awaitable from a routine: resumes in the frame step in which the operation completes.
    bool await_ready() const { return isDone(); }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> h) {
        h.promise().WaitFor(*this);
    }
    void await_resume() const {}

    const std::shared_ptr<detail::AsyncOperationState>& state() const { return state_; }

private:
    std::shared_ptr<detail::AsyncOperationState> state_;
};

inline void AsyncOperation::OnCompleted(const void* key, std::function<void()> fn) {
    if (isDone()) {
        fn();
        return;
    }
    state_->completed.Add(key, std::move(fn));
}

}  // namespace engine

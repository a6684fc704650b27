#pragma once

#include <coroutine>
#include <vector>

// A one-shot event that coroutines can wait for. `fire` resumes every waiter
// at once (inside the call) and later waits complete immediately.
//
// Used instead of awaiting a Qt signal: a signal that is emitted twice before
// the queued resumption runs would resume a finished awaiter (QCoro 0.8).
// Keep the event alive while waiting (e.g. hold it by shared_ptr in the
// waiting frame) and fire it on every path, or the waiters never resume.
class AsyncEvent {
public:
    AsyncEvent() = default;
    AsyncEvent(const AsyncEvent &) = delete;
    AsyncEvent &operator=(const AsyncEvent &) = delete;

    bool fired() const { return _fired; }

    void fire() {
        if (_fired)
            return;
        _fired = true;
        const std::vector<std::coroutine_handle<>> waiters = std::move(_waiters);
        _waiters.clear();
        for (std::coroutine_handle<> waiter : waiters)
            waiter.resume();
    }

    struct Awaiter {
        AsyncEvent &event;
        bool await_ready() const noexcept { return event._fired; }
        void await_suspend(std::coroutine_handle<> waiter) { event._waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() { return Awaiter{*this}; }

private:
    bool _fired = false;
    std::vector<std::coroutine_handle<>> _waiters;
};

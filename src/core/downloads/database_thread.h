#pragma once

#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <variant>

// One worker thread that runs database work strictly in the order it was
// handed over, so a write issued after another one is also carried out after
// it, and a slow disk or another program's lock never stalls the view thread.
// A coroutine on the view thread waits for a piece of work with
// `co_await thread.run(job)`: it is suspended, the job runs on the worker,
// and the coroutine resumes on the view thread (through the application's
// event loop) with the job's value or exception.
class DatabaseThread {
public:
    template <typename T> class Call;

    DatabaseThread();
    // Finishes the work already handed over, then ends the thread.
    ~DatabaseThread();

    DatabaseThread(const DatabaseThread &) = delete;
    DatabaseThread &operator=(const DatabaseThread &) = delete;

    // The awaitable for one job; the job runs once the caller awaits it.
    template <typename T> Call<T> run(std::function<T()> job) { return Call<T>(this, std::move(job)); }

    // Runs a job on the worker without anyone waiting for it.
    void post(std::function<void()> job);

    // Raises stopping(), lets the worker finish what it was given and joins
    // it. Work handed over later is refused. Safe to call more than once.
    void stop();

    // True once stop() began: jobs still running should give up waiting on
    // locks held by others instead of holding up the shutdown.
    const std::atomic<bool> &stopping() const { return _stopping; }

    // Resumes a suspended coroutine on the thread of the application object.
    static void resumeOnViewThread(std::coroutine_handle<> coroutine);

private:
    void loop();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _closed = false;
    std::atomic<bool> _stopping{false};
    std::thread _worker;
};

template <typename T> class DatabaseThread::Call {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    struct Outcome {
        std::optional<Value> value;
        std::exception_ptr error;
    };

public:
    Call(DatabaseThread *thread, std::function<T()> job)
        : _thread(thread), _job(std::move(job)), _outcome(std::make_shared<Outcome>()) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting) {
        _thread->post([outcome = _outcome, job = std::move(_job), awaiting]() {
            try {
                if constexpr (std::is_void_v<T>) {
                    job();
                    outcome->value.emplace();
                } else {
                    outcome->value.emplace(job());
                }
            } catch (...) {
                outcome->error = std::current_exception();
            }
            resumeOnViewThread(awaiting);
        });
    }

    T await_resume() {
        if (_outcome->error)
            std::rethrow_exception(_outcome->error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*_outcome->value);
    }

private:
    DatabaseThread *_thread;
    std::function<T()> _job;
    // Shared with the job on the worker; the worker writes it before it
    // queues the resumption, the coroutine reads it after resuming.
    std::shared_ptr<Outcome> _outcome;
};

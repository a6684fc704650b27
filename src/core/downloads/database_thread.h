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
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

// One worker thread that runs database work strictly in the order it was
// handed over, so a write issued after another one is also carried out after
// it, and a slow disk or another program's lock never stalls the view thread.
// A coroutine on the view thread waits for a piece of work with
// `co_await thread.run(job)`: it is suspended, the job runs on the worker,
// and the coroutine resumes on the view thread (through the application's
// event loop) with the job's value or exception.
class DatabaseThread {
    // One piece of work in the queue and the coroutines waiting for it.
    struct Pending {
        std::function<void()> work;
        std::string mergeKey;
        std::vector<std::coroutine_handle<>> waiters;
        std::exception_ptr error;
    };

public:
    template <typename T> class Call;

    DatabaseThread();
    // Finishes the work already handed over, then ends the thread.
    ~DatabaseThread();

    DatabaseThread(const DatabaseThread &) = delete;
    DatabaseThread &operator=(const DatabaseThread &) = delete;

    // The awaitable for one job; the job is queued when the caller awaits it.
    template <typename T> Call<T> run(std::function<T()> job);

    // Like run(), for a job that makes an earlier one with the same key
    // pointless (it rewrites the same row completely): when the job queued
    // last has this key and has not started yet, the new job takes its place
    // instead of queueing behind it, and the callers of both resume once it
    // has run. Only the last queued job is ever replaced, so no job moves
    // ahead of or behind any other, and the order of the work is kept.
    Call<void> runMerging(std::string key, std::function<void()> job);

    // Raises stopping(), lets the worker finish what it was given and joins
    // it. Work handed over later fails. Safe to call more than once.
    void stop();

    // True once stop() began: jobs still running should give up waiting on
    // locks held by others instead of holding up the shutdown.
    const std::atomic<bool> &stopping() const { return _stopping; }

private:
    // Queues the work, or merges it into the last queued work (see
    // runMerging); returns the entry the caller now waits for.
    std::shared_ptr<Pending> submit(std::function<void()> work, std::string mergeKey,
                                    std::coroutine_handle<> waiter);
    void loop();
    static void resumeOnViewThread(std::vector<std::coroutine_handle<>> waiters);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<Pending>> _queue;
    bool _closed = false;
    std::atomic<bool> _stopping{false};
    std::thread _worker;
};

template <typename T> class DatabaseThread::Call {
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;

public:
    Call(DatabaseThread *thread, std::function<T()> job, std::string mergeKey)
        : _thread(thread), _job(std::move(job)), _mergeKey(std::move(mergeKey)),
          _value(std::make_shared<std::optional<Value>>()) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting) {
        // The worker fills the value before it queues the resumption; the
        // coroutine reads it only after resuming.
        _pending = _thread->submit(
            [value = _value, job = std::move(_job)]() {
                if constexpr (std::is_void_v<T>) {
                    job();
                    value->emplace(true);
                } else {
                    value->emplace(job());
                }
            },
            std::move(_mergeKey), awaiting);
    }

    T await_resume() {
        if (_pending->error)
            std::rethrow_exception(_pending->error);
        if constexpr (!std::is_void_v<T>)
            return std::move(**_value);
    }

private:
    DatabaseThread *_thread;
    std::function<T()> _job;
    std::string _mergeKey;
    std::shared_ptr<std::optional<Value>> _value;
    std::shared_ptr<Pending> _pending;
};

template <typename T> DatabaseThread::Call<T> DatabaseThread::run(std::function<T()> job) {
    return Call<T>(this, std::move(job), {});
}

inline DatabaseThread::Call<void> DatabaseThread::runMerging(std::string key, std::function<void()> job) {
    return Call<void>(this, std::move(job), std::move(key));
}

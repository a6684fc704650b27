/*
 * Checks a worker-thread job queue from the caller's side. The first test holds the worker on a
 * gate while calls pile up, then opens it and compares the journal the jobs wrote with the
 * expected order. The second follows one result and one thrown error back through the awaiting
 * coroutine.
 */
#include "core/downloads/database_thread.h"

#include "support/test_support.h"

#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Records which jobs ran, in order, from the worker thread.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> entries;
    void add(std::string entry) {
        std::lock_guard lock(mutex);
        entries.push_back(std::move(entry));
    }
};

// Takes the call by value so the coroutine frame owns it across the suspension; done must outlive
// the task.
QCoro::Task<void> awaitCall(DatabaseThread::Call<void> call, int *done) {
    co_await call;
    ++*done;
}

} // namespace

TEST(DatabaseThread, RunsWorkInOrderAndMergesOnlyTheLastQueuedJobOfTheSameKey) {
    DatabaseThread thread;
    Journal journal;
    int done = 0;

    // Keep the worker busy until everything below is queued.
    std::promise<void> release;
    // A shared_future can be copied, so the lambda holding it stays copyable; a plain std::future
    // would make it move-only.
    std::shared_future<void> released = release.get_future().share();
    QCoro::Task<void> blocker = awaitCall(thread.run<void>([released] { released.wait(); }), &done);

    auto job = [&journal](std::string name) { return [&journal, name] { journal.add(name); }; };
    std::vector<QCoro::Task<void>> tasks;
    tasks.push_back(awaitCall(thread.runMerging("row a", job("a1")), &done));
    tasks.push_back(awaitCall(thread.runMerging("row a", job("a2")), &done)); // replaces a1
    tasks.push_back(awaitCall(thread.runMerging("row a", job("a3")), &done)); // replaces a2
    tasks.push_back(awaitCall(thread.run<void>(job("other")), &done));
    tasks.push_back(awaitCall(thread.runMerging("row a", job("a4")), &done)); // must not move before "other"
    tasks.push_back(awaitCall(thread.runMerging("row b", job("b1")), &done));
    tasks.push_back(awaitCall(thread.runMerging("row a", job("a5")), &done)); // not merged across b1

    release.set_value();
    // Eight calls are awaited, the blocker and seven jobs, but only five jobs write an entry. The
    // replaced a1 and a2 must therefore still complete for their callers, or done would stop at 6.
    ASSERT_TRUE(testsupport::waitUntil([&] { return done == 8; }));
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a3", "other", "a4", "b1", "a5"}));
}

TEST(DatabaseThread, AJobsValueOrExceptionReachesItsCaller) {
    DatabaseThread thread;
    // A lambda coroutine reads its captures from the closure object, so the closure is a named
    // local that outlives the task.
    auto value = [&]() -> QCoro::Task<int> { co_return co_await thread.run<int>([] { return 42; }); };
    EXPECT_EQ(testsupport::await(value()), 42);

    bool caught = false;
    auto failing = [&]() -> QCoro::Task<void> {
        try {
            co_await thread.run<int>([]() -> int { throw std::runtime_error("disk gone"); });
        } catch (const std::runtime_error &error) {
            caught = std::string(error.what()) == "disk gone";
        }
    };
    testsupport::await(failing());
    EXPECT_TRUE(caught);
}

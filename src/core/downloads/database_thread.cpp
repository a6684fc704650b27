#include "core/downloads/database_thread.h"

#include "core/downloads/database_exception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

DatabaseThread::DatabaseThread() : _worker([this] { loop(); }) {}

DatabaseThread::~DatabaseThread() {
    stop();
}

std::shared_ptr<DatabaseThread::Pending>
DatabaseThread::submit(std::function<void()> work, std::string mergeKey, std::coroutine_handle<> waiter) {
    std::shared_ptr<Pending> pending;
    {
        std::lock_guard lock(_mutex);
        if (_closed) {
            pending = std::make_shared<Pending>();
            pending->error = std::make_exception_ptr(
                DatabaseException(QStringLiteral("the download database is shutting down")));
        } else if (!mergeKey.empty() && !_queue.empty() && _queue.back()->mergeKey == mergeKey) {
            // Still in the queue, so the worker has not taken it: its work
            // has not started and can be replaced.
            pending = _queue.back();
            pending->work = std::move(work);
            pending->waiters.push_back(waiter);
            return pending;
        } else {
            pending = std::make_shared<Pending>();
            pending->work = std::move(work);
            pending->mergeKey = std::move(mergeKey);
            pending->waiters.push_back(waiter);
            _queue.push_back(pending);
        }
    }
    if (pending->error)
        resumeOnViewThread({waiter});
    else
        _wake.notify_one();
    return pending;
}

void DatabaseThread::stop() {
    _stopping = true;
    {
        std::lock_guard lock(_mutex);
        _closed = true;
    }
    _wake.notify_one();
    if (_worker.joinable())
        _worker.join();
}

void DatabaseThread::loop() {
    for (;;) {
        std::shared_ptr<Pending> pending;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _closed || !_queue.empty(); });
            if (_queue.empty())
                return; // closed and drained
            pending = std::move(_queue.front());
            _queue.pop_front();
        }
        // Taken out of the queue under the lock: nobody merges into it any
        // more, so its work and waiters are now the worker's alone.
        try {
            pending->work();
        } catch (...) {
            pending->error = std::current_exception();
        }
        resumeOnViewThread(std::move(pending->waiters));
    }
}

void DatabaseThread::resumeOnViewThread(std::vector<std::coroutine_handle<>> waiters) {
    QCoreApplication *app = QCoreApplication::instance();
    if (app == nullptr)
        return; // the process is ending; nobody is left to continue
    QMetaObject::invokeMethod(
        app,
        [waiters = std::move(waiters)] {
            for (std::coroutine_handle<> waiter : waiters)
                waiter.resume();
        },
        Qt::QueuedConnection);
}

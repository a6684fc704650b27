#include "core/downloads/database_thread.h"

#include "core/downloads/database_exception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

DatabaseThread::DatabaseThread() : _worker([this] { loop(); }) {}

DatabaseThread::~DatabaseThread() { stop(); }

void DatabaseThread::post(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        if (_closed)
            throw DatabaseException(QStringLiteral("the download database is shutting down"));
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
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
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _closed || !_jobs.empty(); });
            if (_jobs.empty())
                return; // closed and drained
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        // Jobs handed over through run() keep their own exceptions; anything
        // else escaping must not take the whole process down with the thread.
        try {
            job();
        } catch (const std::exception &error) {
            qWarning().noquote() << "DatabaseThread: unexpected failure:" << error.what();
        } catch (...) {
            qWarning().noquote() << "DatabaseThread: unexpected failure";
        }
    }
}

void DatabaseThread::resumeOnViewThread(std::coroutine_handle<> coroutine) {
    QCoreApplication *app = QCoreApplication::instance();
    if (app == nullptr)
        return; // the process is ending; nobody is left to continue
    QMetaObject::invokeMethod(app, [coroutine] { coroutine.resume(); }, Qt::QueuedConnection);
}

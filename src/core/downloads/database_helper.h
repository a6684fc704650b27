#pragma once

#include "core/downloads/database_thread.h"
#include "core/downloads/download_task_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

class SqliteDatabase;

// The download database "downloads.db" in the per-user application data
// folder: one table `downloads` holding a DownloadTaskModel per row, schema
// version 1. One instance per process, created on first use.
//
// Every operation is a coroutine to be awaited on the view thread; it
// completes once SQLite has finished. The SQLite work itself runs on one
// worker thread, in the order the operations were issued, so opening the
// file at start-up, a commit's disk flush or another program's lock never
// holds up the window. Failures (the file cannot be opened, is not a
// database, is locked past the busy time-out, a row is damaged) surface as
// DatabaseException from the awaited operation, after one diagnostic line;
// a file that fails to open is left exactly as it was and opening is tried
// again by the next operation. The exception is a file that is damaged or no
// database at all: it is moved aside under a dated name (never deleted) and a
// fresh database takes its place (movedAsidePath() tells).
class DatabaseHelper {
public:
    // How long an operation waits for a lock held by another connection.
    static constexpr std::chrono::milliseconds defaultBusyTimeout{5000};

    // The process's instance (created on first use); use it from the view
    // thread only.
    static DatabaseHelper &instance();

    // Opens (creating when needed) the database and keeps the connection.
    // Started once at process start without waiting for it; operations issued
    // before it has finished simply run after it on the same connection.
    QCoro::Task<void> initializeDatabase();

    // Every row, in the table's order, each read with DownloadTaskModel::fromMap;
    // one damaged row fails the whole call.
    QCoro::Task<QList<DownloadTaskModel>> getAllTasks();

    // Adds the record; a row with the same url is replaced.
    QCoro::Task<void> insertTask(DownloadTaskModel record);

    // Rewrites all columns of the row whose url is the record's url; when that
    // row is gone nothing changes (no row is created). An update that is still
    // waiting behind other work when the next update of the same row arrives
    // is replaced by it; both callers complete once the newer one is written.
    QCoro::Task<void> updateTask(DownloadTaskModel record);

    QCoro::Task<void> deleteTask(QString url);
    QCoro::Task<void> deleteAllTasks();

    // Where the database lives: the application data folder joined with
    // "downloads.db".
    static QString defaultDatabasePath();

    // The file this instance opens.
    const QString &databasePath() const { return _path; }

    // For tests and benchmarks only: ends the current instance (its queued
    // work is finished first) so that the next instance() opens `path`
    // (the default location when empty) with the given busy time-out.
    static void resetForTesting(const QString &path = QString(),
                                std::chrono::milliseconds busyTimeout = defaultBusyTimeout);

    // Where a damaged file was moved when this instance found one (a fresh
    // database took its place); empty otherwise. Valid once an operation
    // has completed.
    QString movedAsidePath() const;

    // For tests only: how many times this instance opened the file.
    int openCountForTesting() const { return _openCount.load(); }

private:
    DatabaseHelper(QString path, std::chrono::milliseconds busyTimeout);
    ~DatabaseHelper();

    DatabaseHelper(const DatabaseHelper &) = delete;
    DatabaseHelper &operator=(const DatabaseHelper &) = delete;

    static void destroyInstance();

    // The open connection, opening it first when there is none yet. Runs only
    // on the worker thread, where work is serial: whichever of the start-up
    // open and an early operation comes first opens the file, and the other
    // gets the same connection.
    SqliteDatabase &_database();
    std::unique_ptr<SqliteDatabase> _openFile();

    // Wraps a piece of work for the worker: runs it against _database() and
    // turns any failure into a DatabaseException that names the operation
    // and the file, logging one diagnostic line.
    template <typename T>
    std::function<T()> _job(const char *operation, std::function<T(SqliteDatabase &)> work);

    template <typename T> static QCoro::Task<T> _complete(DatabaseThread::Call<T> call);

    static DatabaseHelper *_instance;

    QString _path;
    std::chrono::milliseconds _busyTimeout;
    std::unique_ptr<SqliteDatabase> _db; // touched only on the worker thread
    std::atomic<int> _openCount{0};
    mutable std::mutex _asideMutex;
    QString _movedAside;
    DatabaseThread _thread;
};

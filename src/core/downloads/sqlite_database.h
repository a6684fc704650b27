#pragma once

#include "core/downloads/sqlite_statement.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <map>
#include <string>

struct sqlite3;

// Owns one SQLite connection and closes it when destroyed. Every failure
// throws DatabaseException carrying SQLite's message and result code.
// A connection is used from one thread at a time.
class SqliteDatabase {
public:
    // Opens the file for reading and writing, creating it when it is missing.
    // Nothing is read yet: a file that is not a database is only noticed by
    // the first statement, and it is never changed by this constructor.
    explicit SqliteDatabase(const QString &path);
    ~SqliteDatabase();

    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // Runs one or more statements that take no parameters and whose rows are
    // not needed (pragmas, schema).
    void execute(const QString &sql);

    // Compiles one statement. Values are always bound as parameters.
    SqliteStatement prepare(const QString &sql);

    // A statement compiled once and kept with the connection for statements
    // that run very often (one write per downloaded chunk); handed out reset,
    // with no values bound. It must run to its end before it is used again.
    SqliteStatement &cached(const char *sql);

    // Runs a statement without parameters and returns the first column of
    // its first row (e.g. "PRAGMA user_version"); invalid when no row.
    QVariant queryValue(const QString &sql);

    // While another connection holds a lock, retry for up to `timeout`
    // before failing with SQLITE_BUSY; stop retrying at once when `abort`
    // (if given) becomes true, so shutting down never waits on a stranger.
    void setBusyTimeout(std::chrono::milliseconds timeout, const std::atomic<bool> *abort = nullptr);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    qint64 changes() const;

    const QString &path() const { return _path; }
    sqlite3 *handle() const { return _db; }

private:
    static int onBusy(void *self, int attempt);

    sqlite3 *_db = nullptr;
    QString _path;
    std::map<std::string, SqliteStatement> _cache;
    std::chrono::milliseconds _busyTimeout{0};
    const std::atomic<bool> *_abort = nullptr;
    std::chrono::steady_clock::time_point _busySince;
};

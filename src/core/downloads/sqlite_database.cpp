#include "core/downloads/sqlite_database.h"

#include "core/downloads/database_exception.h"

#include <QByteArray>
#include <algorithm>
#include <sqlite3.h>
#include <thread>

SqliteDatabase::SqliteDatabase(const QString &path) : _path(path) {
    // NOMUTEX: the connection is used by one thread at a time, so SQLite's
    // per-call locking would only cost time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &_db, flags, nullptr);
    if (code != SQLITE_OK) {
        const QString message =
            _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QString::fromUtf8(sqlite3_errstr(code));
        sqlite3_close_v2(_db);
        _db = nullptr;
        throw DatabaseException(message, code & 0xff);
    }
    sqlite3_extended_result_codes(_db, 0);
}

SqliteDatabase::~SqliteDatabase() {
    _cache.clear();
    // close_v2 defers the close until statements still alive elsewhere are
    // finalised, so the order in which owners are destroyed cannot leak it.
    sqlite3_close_v2(_db);
}

void SqliteDatabase::execute(const QString &sql) {
    char *error = nullptr;
    const int code = sqlite3_exec(_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(code));
        sqlite3_free(error);
        throw DatabaseException(message, code & 0xff);
    }
}

SqliteStatement SqliteDatabase::prepare(const QString &sql) {
    return SqliteStatement(_db, sql);
}

SqliteStatement &SqliteDatabase::cached(const char *sql) {
    auto found = _cache.find(sql);
    if (found == _cache.end())
        found = _cache.emplace(sql, SqliteStatement(_db, QString::fromUtf8(sql))).first;
    found->second.reset();
    return found->second;
}

QVariant SqliteDatabase::queryValue(const QString &sql) {
    SqliteStatement statement = prepare(sql);
    if (!statement.step())
        return QVariant();
    return statement.column(0);
}

void SqliteDatabase::setBusyTimeout(std::chrono::milliseconds timeout, const std::atomic<bool> *abort) {
    _busyTimeout = timeout;
    _abort = abort;
    sqlite3_busy_handler(_db, &SqliteDatabase::onBusy, this);
}

int SqliteDatabase::onBusy(void *data, int attempt) {
    auto *self = static_cast<SqliteDatabase *>(data);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0)
        self->_busySince = now;
    if (self->_abort && self->_abort->load())
        return 0;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - self->_busySince);
    if (waited >= self->_busyTimeout)
        return 0;
    // Short sleeps at first (locks are usually held for a single commit),
    // longer ones later, never past the time-out.
    const std::chrono::milliseconds pause =
        std::min({std::chrono::milliseconds(1 << std::min(attempt, 5)), std::chrono::milliseconds(25),
                  self->_busyTimeout - waited});
    std::this_thread::sleep_for(pause);
    return 1;
}

qint64 SqliteDatabase::changes() const {
    return sqlite3_changes64(_db);
}

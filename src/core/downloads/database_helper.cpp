#include "core/downloads/database_helper.h"

#include "core/downloads/database_exception.h"
#include "core/downloads/download_schema.h"
#include "core/downloads/sqlite_database.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDateTime>
#include <QDir>
#include <sqlite3.h>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Kept byte for byte: SQLite stores this text (without "IF NOT EXISTS") in
// sqlite_master, and other readers of the file compare against it.
const char *const createTableStatement = "CREATE TABLE IF NOT EXISTS downloads (url TEXT PRIMARY KEY,\n"
                                         "filePath TEXT NOT NULL,\n"
                                         "fileName TEXT NOT NULL,\n"
                                         "isMovie INTEGER NOT NULL,\n"
                                         "posterURL TEXT NOT NULL,\n"
                                         "bytesDownloaded INTEGER NOT NULL,\n"
                                         "totalBytes INTEGER NOT NULL,\n"
                                         "isPaused INTEGER NOT NULL)";

constexpr int schemaVersion = 1;

const char *const insertStatement =
    "INSERT OR REPLACE INTO downloads (url, filePath, fileName, isMovie, posterURL, bytesDownloaded, "
    "totalBytes, isPaused) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// The row is found by its url, so writing the url again would change nothing
// but would make SQLite rewrite the primary-key index entry on every chunk;
// the other seven columns are written from the record.
const char *const updateStatement =
    "UPDATE OR REPLACE downloads SET filePath = ?, fileName = ?, isMovie = ?, posterURL = ?, "
    "bytesDownloaded = ?, totalBytes = ?, isPaused = ? WHERE url = ?";

QString pathOverride;
std::chrono::milliseconds busyTimeoutSetting = DatabaseHelper::defaultBusyTimeout;
bool postRoutineAdded = false;

// Binds the record's eight columns, in table order, to parameters 1..8.
void bindRecord(SqliteStatement &statement, const DownloadTaskModel &record) {
    int index = 1;
    for (const auto &[column, value] : record.toMap())
        statement.bind(index++, value);
}

// Runs the writes as one commit: a row and its side data change together.
template <typename Work> void inTransaction(SqliteDatabase &db, Work &&work) {
    db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        work();
        db.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            db.execute(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseException &) {
            // The transaction may already be gone; the first failure matters.
        }
        throw;
    }
}

} // namespace

DatabaseHelper *DatabaseHelper::_instance = nullptr;

DatabaseHelper &DatabaseHelper::instance() {
    if (_instance == nullptr) {
        const QString path = pathOverride.isEmpty() ? defaultDatabasePath() : pathOverride;
        _instance = new DatabaseHelper(path, busyTimeoutSetting);
        if (!postRoutineAdded) {
            // Finish the queued writes and end the worker while the
            // application object still exists.
            qAddPostRoutine(&DatabaseHelper::destroyInstance);
            postRoutineAdded = true;
        }
    }
    return *_instance;
}

void DatabaseHelper::destroyInstance() {
    delete _instance;
    _instance = nullptr;
}

void DatabaseHelper::resetForTesting(const QString &path, std::chrono::milliseconds busyTimeout) {
    destroyInstance();
    pathOverride = path;
    busyTimeoutSetting = busyTimeout;
}

QString DatabaseHelper::defaultDatabasePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("downloads.db"));
}

DatabaseHelper::DatabaseHelper(QString path, std::chrono::milliseconds busyTimeout)
    : _path(std::move(path)), _busyTimeout(busyTimeout) {}

DatabaseHelper::~DatabaseHelper() {
    // The worker still uses _db until it has drained its queue.
    _thread.stop();
}

SqliteDatabase &DatabaseHelper::_database() {
    if (_db)
        return *_db;

    const QString folder = QFileInfo(_path).absolutePath();
    if (!QDir().mkpath(folder))
        throw DatabaseException(QStringLiteral("cannot create the folder %1").arg(folder));

    std::unique_ptr<SqliteDatabase> db;
    try {
        db = _openFile();
    } catch (const DatabaseException &error) {
        // A damaged file, one that is no database or one whose tables have
        // another shape would fail every start or every new download: keep
        // it aside for the user (it is never deleted) and begin a fresh list.
        if (error.sqliteCode() != SQLITE_NOTADB && error.sqliteCode() != SQLITE_CORRUPT)
            throw;
        const QString aside = _path + QStringLiteral(".damaged-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(_path, aside))
            throw;
        for (const char *suffix : {"-wal", "-shm"})
            QFile::rename(_path + QLatin1String(suffix), aside + QLatin1String(suffix));
        qWarning().noquote() << "DatabaseHelper: damaged download database moved to" << aside;
        {
            std::lock_guard lock(_asideMutex);
            _movedAside = aside;
        }
        db = _openFile();
    }
    _db = std::move(db);
    ++_openCount;
    return *_db;
}

QString DatabaseHelper::movedAsidePath() const {
    std::lock_guard lock(_asideMutex);
    return _movedAside;
}

std::unique_ptr<SqliteDatabase> DatabaseHelper::_openFile() {
    auto db = std::make_unique<SqliteDatabase>(_path);
    db->setBusyTimeout(_busyTimeout, &_thread.stopping());

    // The first read of the file, before anything is written: a file that
    // is no database, is damaged anywhere or has tables of another shape
    // fails here and can be moved aside exactly as it was.
    DownloadSchema::checkFile(*db);

    // One commit per downloaded chunk must stay cheap: with a write-ahead log
    // and synchronous=NORMAL a commit appends to the log without waiting for
    // the disk, and the file stays consistent after a crash (at worst the
    // last commits are lost, which the next start recovers from the length
    // of the partial file).
    const QString mode = db->queryValue(QStringLiteral("PRAGMA journal_mode=WAL")).toString();
    if (mode.compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
        qWarning().noquote() << "DatabaseHelper: write-ahead log unavailable, journal mode" << mode;
    db->execute(QStringLiteral("PRAGMA synchronous=NORMAL"));

    // Version 0 is a new, empty file: create the table and mark it. Any
    // other version is used as it is; there is no upgrade step. The side
    // table is added to files of older runs.
    inTransaction(*db, [&] {
        const qint64 version = db->queryValue(QStringLiteral("PRAGMA user_version")).toLongLong();
        if (version == 0) {
            db->execute(QString::fromUtf8(createTableStatement));
            db->execute(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
        }
        DownloadSchema::createSideTable(*db);
    });
    return db;
}

template <typename T>
std::function<T()> DatabaseHelper::_job(const char *operation, std::function<T(SqliteDatabase &)> work) {
    return [this, operation, work = std::move(work)]() -> T {
        QString message;
        int code = 0;
        try {
            return work(_database());
        } catch (const DatabaseException &error) {
            message = QString::fromUtf8(error.what());
            code = error.sqliteCode();
        } catch (const std::exception &error) {
            message = QString::fromUtf8(error.what());
        }
        const QString text = QStringLiteral("%1 failed: %2 (download database %3)")
                                 .arg(QString::fromLatin1(operation), message, _path);
        qWarning().noquote() << "DatabaseHelper:" << text;
        throw DatabaseException(text, code);
    };
}

// The public operations are plain functions that build the piece of work and
// hand it to this coroutine, which only awaits it. Keeping lambdas, captured
// records and std::function temporaries out of co_await expressions avoids
// GCC 12 destroying such temporaries twice.
template <typename T> QCoro::Task<T> DatabaseHelper::_complete(DatabaseThread::Call<T> call) {
    co_return co_await call;
}

QCoro::Task<void> DatabaseHelper::initializeDatabase() {
    return _complete(_thread.run<void>(_job<void>("initializeDatabase", [](SqliteDatabase &) {})));
}

QCoro::Task<QList<DownloadTaskModel>> DatabaseHelper::getAllTasks() {
    return _complete(_thread.run<QList<DownloadTaskModel>>(
        _job<QList<DownloadTaskModel>>("getAllTasks", [](SqliteDatabase &db) {
            SqliteStatement statement = db.prepare(QStringLiteral("SELECT * FROM downloads"));
            QList<DownloadTaskModel> tasks;
            while (statement.step()) {
                DownloadTaskMap row;
                for (int column = 0; column < statement.columnCount(); ++column)
                    row.append({statement.columnName(column), statement.column(column)});
                tasks.append(DownloadTaskModel::fromMap(row));
            }
            const QHash<QString, DownloadSideData> side = DownloadSchema::readSideData(db);
            for (DownloadTaskModel &task : tasks)
                task.side = side.value(task.url);
            return tasks;
        })));
}

QCoro::Task<void> DatabaseHelper::insertTask(DownloadTaskModel record) {
    return _complete(_thread.run<void>(_job<void>("insertTask", [record](SqliteDatabase &db) {
        inTransaction(db, [&] {
            SqliteStatement &statement = db.cached(insertStatement);
            bindRecord(statement, record);
            statement.step();
            DownloadSchema::writeSideData(db, record.url, record.side);
        });
    })));
}

QCoro::Task<void> DatabaseHelper::updateTask(DownloadTaskModel record) {
    // The queue rewrites a running download's row after every chunk without
    // waiting. An update that is still waiting behind other work when the
    // next one for the same row arrives is replaced by it, so a slow disk or
    // a lock held by another program cannot pile up thousands of stale
    // writes; the newest values are written all the same.
    std::string key = "updateTask\n" + record.url.toStdString();
    return _complete(
        _thread.runMerging(std::move(key), _job<void>("updateTask", [record](SqliteDatabase &db) {
                               SqliteStatement &statement = db.cached(updateStatement);
                               int index = 1;
                               for (const auto &[column, value] : record.toMap()) {
                                   if (column != QLatin1String("url"))
                                       statement.bind(index++, value);
                               }
                               statement.bind(index, record.url);
                               inTransaction(db, [&] {
                                   statement.step();
                                   // The side data follows its row; a row
                                   // that is gone gets none.
                                   if (db.changes() > 0)
                                       DownloadSchema::writeSideData(db, record.url, record.side);
                               });
                           })));
}

QCoro::Task<void> DatabaseHelper::deleteTask(QString url) {
    return _complete(_thread.run<void>(_job<void>("deleteTask", [url](SqliteDatabase &db) {
        inTransaction(db, [&] {
            SqliteStatement statement = db.prepare(QStringLiteral("DELETE FROM downloads WHERE url = ?"));
            statement.bind(1, url);
            statement.step();
            DownloadSchema::deleteSideData(db, url);
        });
    })));
}

QCoro::Task<void> DatabaseHelper::deleteAllTasks() {
    return _complete(_thread.run<void>(_job<void>("deleteAllTasks", [](SqliteDatabase &db) {
        inTransaction(db, [&] {
            db.execute(QStringLiteral("DELETE FROM downloads"));
            DownloadSchema::deleteSideData(db);
        });
    })));
}

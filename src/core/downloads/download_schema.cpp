/*
 * Guards the layout of the download database and stores the side data kept for each url.
 * checkFile() compares the columns found in the file with the tables listed here and throws on a
 * mismatch; createSideTable() adds the side table where it is missing. The read, write and delete
 * functions then work on that table by url. The column lists, the CREATE statement and the
 * numbered parameters must change together.
 */
#include "core/downloads/download_schema.h"

#include "core/downloads/database_exception.h"
#include "core/downloads/sqlite_database.h"

#include <QStringList>
#include <sqlite3.h>

namespace DownloadSchema {

namespace {

// IF NOT EXISTS leaves an existing table as it is, even with other columns; finding that out is
// the work of checkFile().
const char *const sideTableStatement = "CREATE TABLE IF NOT EXISTS download_details (url TEXT PRIMARY KEY,\n"
                                       "etag TEXT NOT NULL,\n"
                                       "lastModified TEXT NOT NULL,\n"
                                       "serverTotal INTEGER NOT NULL,\n"
                                       "fileKey TEXT NOT NULL)";

const char *const writeStatement =
    "INSERT OR REPLACE INTO download_details (url, etag, lastModified, serverTotal, "
    "fileKey) VALUES (?, ?, ?, ?, ?)";

struct Column {
    const char *name;
    const char *type;
};

// Order counts as well as name and type: the lists are compared whole, so the same columns in
// another order are refused.
const Column downloadsColumns[] = {
    {"url", "TEXT"},       {"filePath", "TEXT"},           {"fileName", "TEXT"},      {"isMovie", "INTEGER"},
    {"posterURL", "TEXT"}, {"bytesDownloaded", "INTEGER"}, {"totalBytes", "INTEGER"}, {"isPaused", "INTEGER"},
};
const Column sideColumns[] = {
    {"url", "TEXT"},     {"etag", "TEXT"}, {"lastModified", "TEXT"}, {"serverTotal", "INTEGER"},
    {"fileKey", "TEXT"},
};

// "name TYPE" of every column of the table, in order; empty when there is no such table.
QStringList columnsOf(SqliteDatabase &db, const QString &table) {
    SqliteStatement statement = db.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    statement.bind(1, table);
    QStringList columns;
    while (statement.step())
        columns << statement.column(0).toString() + QLatin1Char(' ') +
                       statement.column(1).toString().toUpper();
    return columns;
}

template <size_t N> QStringList expected(const Column (&columns)[N]) {
    QStringList out;
    for (const Column &column : columns)
        out << QString::fromLatin1(column.name) + QLatin1Char(' ') + QString::fromLatin1(column.type);
    return out;
}

// A missing table is created later; one with other columns cannot be used.
void requireShape(SqliteDatabase &db, const QString &table, const QStringList &want, bool mayBeMissing) {
    // Names must match by case, while declared types were raised to upper case by columnsOf().
    const QStringList have = columnsOf(db, table);
    if (have != want && !(have.isEmpty() && mayBeMissing))
        throw DatabaseException(
            QStringLiteral("table %1 has the columns (%2), not (%3)")
                .arg(table, have.join(QStringLiteral(", ")), want.join(QStringLiteral(", "))),
            SQLITE_CORRUPT);
}

} // namespace

void createSideTable(SqliteDatabase &db) {
    db.execute(QString::fromUtf8(sideTableStatement));
}

// Damage is looked for first, so that a broken file is reported as damaged and not as having odd
// columns.
void checkFile(SqliteDatabase &db) {
    // A file can be sound on its first page and damaged further on; reading
    // every page once at the open finds it before it fails a download.
    const QString verdict = db.queryValue(QStringLiteral("PRAGMA quick_check(1)")).toString();
    // A sound file answers with the single row "ok"; otherwise the row describes the problem, and
    // the argument 1 stops the check at the first one.
    if (verdict != QLatin1String("ok"))
        throw DatabaseException(QStringLiteral("damaged: %1").arg(verdict), SQLITE_CORRUPT);
    // Version 0 is a file this program has not set up yet.
    const bool fresh = db.queryValue(QStringLiteral("PRAGMA user_version")).toLongLong() == 0;
    requireShape(db, QStringLiteral("downloads"), expected(downloadsColumns), fresh);
    // The side table may be missing whatever the version, as createSideTable() can still add it. A
    // side table with other columns is refused.
    requireShape(db, QStringLiteral("download_details"), expected(sideColumns), true);
}

QHash<QString, DownloadSideData> readSideData(SqliteDatabase &db) {
    SqliteStatement statement = db.prepare(
        QStringLiteral("SELECT url, etag, lastModified, serverTotal, fileKey FROM download_details"));
    QHash<QString, DownloadSideData> out;
    while (statement.step()) {
        DownloadSideData side;
        side.etag = statement.column(1).toString();
        side.lastModified = statement.column(2).toString();
        side.serverTotal = statement.column(3).toLongLong();
        side.fileKey = statement.column(4).toString();
        out.insert(statement.column(0).toString(), side);
    }
    return out;
}

void writeSideData(SqliteDatabase &db, const QString &url, const DownloadSideData &side) {
    // The statement is reused between calls, so all five parameters are bound each time. REPLACE
    // swaps the whole row: a field left empty in `side` erases the stored one.
    SqliteStatement &statement = db.cached(writeStatement);
    statement.bind(1, url);
    statement.bind(2, side.etag);
    statement.bind(3, side.lastModified);
    statement.bind(4, side.serverTotal);
    statement.bind(5, side.fileKey);
    statement.step();
}

void deleteSideData(SqliteDatabase &db, const QString &url) {
    // Null and empty differ here: a default-constructed QString clears the table, while an empty
    // string that is not null removes at most the row with that url.
    if (url.isNull()) {
        db.execute(QStringLiteral("DELETE FROM download_details"));
        return;
    }
    SqliteStatement statement = db.prepare(QStringLiteral("DELETE FROM download_details WHERE url = ?"));
    statement.bind(1, url);
    statement.step();
}

} // namespace DownloadSchema

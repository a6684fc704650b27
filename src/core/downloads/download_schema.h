#pragma once

#include "core/downloads/download_task_model.h"

#include <QHash>
#include <QString>

class SqliteDatabase;

// The shape of the download database beyond the statement that creates the
// `downloads` table: the table of side data kept beside each row, and the
// check that an existing file has the tables this program reads and writes.
namespace DownloadSchema {

// Creates the side-data table when it is missing (files of older runs have
// only `downloads`).
void createSideTable(SqliteDatabase &db);

// Throws DatabaseException (SQLITE_CORRUPT) when SQLite's quick check finds
// the file damaged anywhere, when a table has other columns than this
// program's, or when a file already set up lacks the downloads table: such a
// file would fail every download from now on. Reads only.
void checkFile(SqliteDatabase &db);

// Side data of every row, by url.
QHash<QString, DownloadSideData> readSideData(SqliteDatabase &db);
// Writes (or replaces) the side data of the record's url.
void writeSideData(SqliteDatabase &db, const QString &url, const DownloadSideData &side);
// Removes the side data of one url, or of all when `url` is null.
void deleteSideData(SqliteDatabase &db, const QString &url = QString());

} // namespace DownloadSchema

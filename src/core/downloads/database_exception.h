#pragma once

#include <QString>
#include <stdexcept>

// A failure of the download database: the file cannot be opened or read, it
// is locked by another program, a statement failed, or a row is damaged. The
// message is English, names what was being done and carries SQLite's own
// words ("getAllTasks failed: file is not a database (/…/downloads.db)").
class DatabaseException : public std::runtime_error {
public:
    // sqliteCode is SQLite's primary result code (SQLITE_BUSY, SQLITE_NOTADB,
    // ...) or 0 when the failure did not come from SQLite.
    explicit DatabaseException(const QString &message, int sqliteCode = 0)
        : std::runtime_error(message.toStdString()), _sqliteCode(sqliteCode) {}

    int sqliteCode() const { return _sqliteCode; }

private:
    int _sqliteCode;
};

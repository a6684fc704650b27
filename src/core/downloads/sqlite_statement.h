#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// Owns one compiled SQLite statement and finalises it when destroyed.
// Failures throw DatabaseException with SQLite's message and result code.
class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();

    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Binds the 1-based parameter: texts as TEXT, whole numbers as INTEGER,
    // reals as REAL, byte arrays as BLOB, an invalid or null value as NULL.
    // Any other type is refused rather than guessed at.
    void bind(int index, const QVariant &value);

    // Advances: true when a row is ready to be read, false when the statement
    // has finished.
    bool step();

    // Makes the statement ready to run again and drops the bound values.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // The column of the current row with SQLite's own type: INTEGER as
    // qint64, TEXT as QString, REAL as double, BLOB as QByteArray, NULL as an
    // invalid QVariant.
    QVariant column(int column) const;

private:
    [[noreturn]] void fail(int code) const;

    sqlite3 *_db = nullptr;
    sqlite3_stmt *_stmt = nullptr;
};

/*
 * Carries one prepared statement through its life: the constructor compiles it, bind fills
 * parameters, step moves through rows, column reads the current one, and reset readies it for
 * another run. The statement handle belongs to the object and travels with a move, but the
 * connection is only borrowed and must outlive it. Error texts come from that connection, so they
 * have to be read before another call on it replaces them.
 */
#include "core/downloads/sqlite_statement.h"

#include "core/downloads/database_exception.h"

#include <QByteArray>
#include <QMetaType>
#include <sqlite3.h>
#include <utility>

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql) : _db(db) {
    const QByteArray text = sql.toUtf8();
    // The null tail pointer means that only the first statement in the text is compiled and
    // whatever follows it is ignored.
    const int code = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &_stmt, nullptr);
    if (code != SQLITE_OK) {
        // A constructor that throws never reaches its destructor, so the handle is dealt with
        // here; finalizing a null one does nothing.
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
        fail(code);
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_stmt);
}

// The source is left with null handles, so its destructor finalizes nothing and the statement
// keeps a single owner.
SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : _db(std::exchange(other._db, nullptr)), _stmt(std::exchange(other._stmt, nullptr)) {}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept {
    if (this != &other) {
        sqlite3_finalize(_stmt);
        _db = std::exchange(other._db, nullptr);
        _stmt = std::exchange(other._stmt, nullptr);
    }
    return *this;
}

void SqliteStatement::bind(int index, const QVariant &value) {
    int code = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        code = sqlite3_bind_null(_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed
            // because the buffer dies at the end of this case.
            code = sqlite3_bind_text64(_stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        // Unsigned 64-bit values are not listed, so they end in the refusal below; their upper
        // half would not fit SQLite's signed integer.
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            code = sqlite3_bind_int64(_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            code = sqlite3_bind_double(_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            code = sqlite3_bind_blob64(_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                       SQLITE_TRANSIENT);
            break;
        }
        default:
            throw DatabaseException(
                QStringLiteral("cannot store a value of type %1").arg(QString::fromLatin1(value.typeName())),
                SQLITE_MISMATCH);
        }
    }
    if (code != SQLITE_OK)
        fail(code);
}

bool SqliteStatement::step() {
    const int code = sqlite3_step(_stmt);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Keep the message before reset() could replace it, and leave the
    // statement reusable for the next attempt.
    const QString message = QString::fromUtf8(sqlite3_errmsg(_db));
    sqlite3_reset(_stmt);
    // The low byte is the primary result code: the extended code 517 (SQLITE_BUSY_SNAPSHOT)
    // becomes 5, SQLITE_BUSY.
    throw DatabaseException(message, code & 0xff);
}

void SqliteStatement::reset() {
    // sqlite3_reset keeps the bound values, so they are cleared separately. Its result only
    // repeats the failure of the last step, hence it is not checked.
    sqlite3_reset(_stmt);
    sqlite3_clear_bindings(_stmt);
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(_stmt);
}

QString SqliteStatement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(_stmt, column));
}

QVariant SqliteStatement::column(int column) const {
    switch (sqlite3_column_type(_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(_stmt, column));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(_stmt, column));
        // The size is asked for after the text pointer, so it counts the UTF-8 bytes just
        // produced; passing it keeps embedded zero characters.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(_stmt, column)));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(_stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(_stmt, column)));
    }
    default:
        return QVariant();
    }
}

void SqliteStatement::fail(int code) const {
    throw DatabaseException(QString::fromUtf8(sqlite3_errmsg(_db)), code & 0xff);
}

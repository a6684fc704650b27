/*
 * Converts a download record to and from the ordered column list of its database row, and decides
 * whether a rebuilt download starts paused. Writing is a direct mapping. Reading looks each column
 * up by name and checks its type before use: a bad text or byte count ends in one exception naming
 * the column, while a bad flag just reads as false. The side data takes no part in either
 * direction.
 */
#include "core/downloads/download_task_model.h"

#include <QMetaType>
#include <limits>
#include <optional>

namespace {

// Returns a pointer into the map itself, so it is valid only while the map lives unchanged. If a
// name occurs twice, the first entry wins.
const QVariant *find(const DownloadTaskMap &map, const QString &key) {
    for (const auto &[name, value] : map) {
        if (name == key)
            return &value;
    }
    return nullptr;
}

// What a value is, in words, for the failure message.
QString describe(const QVariant *value) {
    if (value == nullptr)
        return QStringLiteral("nothing (the column is missing)");
    if (!value->isValid() || value->isNull())
        return QStringLiteral("NULL");
    switch (value->typeId()) {
    case QMetaType::QString:
        return QStringLiteral("the text \"%1\"").arg(value->toString());
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("the real number %1").arg(value->toDouble());
    case QMetaType::QByteArray:
        return QStringLiteral("a blob of %1 bytes").arg(value->toByteArray().size());
    default:
        return QStringLiteral("a value of type %1").arg(QString::fromLatin1(value->typeName()));
    }
}

// The callers use the value right after calling this without another check, so it must never
// return.
[[noreturn]] void fail(const QString &key, const char *expected, const QVariant *value) {
    // The three texts go in through a single arg call, so a "%1" inside a damaged stored text is
    // not replaced in turn.
    throw DownloadTaskFormatError(QStringLiteral("Download record column \"%1\" must be %2, got %3")
                                      .arg(key, QString::fromLatin1(expected), describe(value))
                                      .toStdString());
}

// The value as a 64-bit integer when it is one; texts and reals are not
// converted, so a damaged row is noticed instead of being read as 0.
std::optional<qint64> integerOf(const QVariant *value) {
    if (value == nullptr || !value->isValid() || value->isNull())
        return std::nullopt;
    switch (value->typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return value->toLongLong();
    // An unsigned value above 9223372036854775807 would turn negative as a qint64, so it counts as
    // no integer.
    case QMetaType::ULongLong:
        if (value->toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return value->toLongLong();
    default:
        return std::nullopt;
    }
}

// Only the type is checked: an empty string passes, a NULL or a number does not.
QString requireText(const DownloadTaskMap &map, const QString &key) {
    const QVariant *value = find(map, key);
    if (value == nullptr || value->typeId() != QMetaType::QString)
        fail(key, "a string", value);
    return value->toString();
}

qint64 requireInteger(const DownloadTaskMap &map, const QString &key) {
    const QVariant *value = find(map, key);
    const std::optional<qint64> number = integerOf(value);
    if (!number)
        fail(key, "an integer", value);
    return *number;
}

// Uses integerOf directly instead of requireInteger, so a damaged flag does not reject the whole
// row.
bool flag(const DownloadTaskMap &map, const QString &key) {
    const std::optional<qint64> number = integerOf(find(map, key));
    return number && *number == 1;
}

} // namespace

// The flags are written as qint64 because integerOf does not accept a bool, and flag would then
// read a stored true as false.
DownloadTaskMap DownloadTaskModel::toMap() const {
    return {
        {QStringLiteral("url"), url},
        {QStringLiteral("filePath"), filePath},
        {QStringLiteral("fileName"), fileName},
        {QStringLiteral("isMovie"), qint64(isMovie ? 1 : 0)},
        {QStringLiteral("posterURL"), posterURL},
        {QStringLiteral("bytesDownloaded"), bytesDownloaded},
        {QStringLiteral("totalBytes"), totalBytes},
        {QStringLiteral("isPaused"), qint64(isPaused ? 1 : 0)},
    };
}

// The first bad column throws, so the caller never receives a half-filled record. The side member
// keeps its defaults here and has to be filled separately.
DownloadTaskModel DownloadTaskModel::fromMap(const DownloadTaskMap &map) {
    DownloadTaskModel model;
    model.url = requireText(map, QStringLiteral("url"));
    model.filePath = requireText(map, QStringLiteral("filePath"));
    model.fileName = requireText(map, QStringLiteral("fileName"));
    model.isMovie = flag(map, QStringLiteral("isMovie"));
    model.posterURL = requireText(map, QStringLiteral("posterURL"));
    model.bytesDownloaded = requireInteger(map, QStringLiteral("bytesDownloaded"));
    model.totalBytes = requireInteger(map, QStringLiteral("totalBytes"));
    model.isPaused = flag(map, QStringLiteral("isPaused"));
    return model;
}

// For example, 500 of 500 bytes gives true, while 300 of 500 gives false unless the user paused
// it.
bool loadsAsPaused(const DownloadTaskModel &model) {
    // 0 of 0 is a download that was added (or is unsized and unfinished) and
    // was waiting or running when the program stopped: it is queued again,
    // or it would never start. Finished unsized files store their final size.
    return model.isPaused || (model.totalBytes > 0 && model.bytesDownloaded == model.totalBytes);
}

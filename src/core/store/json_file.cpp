/*
 * Reads and replaces small JSON documents as a whole. A document that is too large or does not
 * parse is renamed out of the way through StoreFile and reported as absent, so the caller starts
 * anew. `what` only names the document in the log lines.
 */
#include "core/store/json_file.h"

#include "core/store/store_file.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace JsonFile {

void moveAside(const QString &path, const char *what) {
    QString error;
    const QString aside = StoreFile::moveAside(path, &error);
    // An empty name is the failure signal; `error` then holds the reason.
    if (aside.isEmpty())
        qWarning().noquote() << "The" << what << "is damaged and could not be moved aside:" << path << error;
    else
        qWarning().noquote() << "The" << what << "is damaged; it was kept as" << aside << "and a new one starts empty";
}

std::optional<nlohmann::ordered_json> read(const QString &path, qint64 maxBytes, const char *what) {
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    // The size is checked before opening, so an oversized file is not loaded into memory.
    if (file.size() > maxBytes) {
        file.close();
        moveAside(path, what);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "The" << what << "cannot be read:" << path;
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // Closed before parsing, because moveAside may rename the file next and an open handle can
    // block that on Windows.
    file.close();
    // With exceptions switched off, bad input, including an empty file, gives a discarded value
    // instead of a throw.
    auto json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded()) {
        moveAside(path, what);
        return std::nullopt;
    }
    return json;
}

bool write(const QString &path, const nlohmann::ordered_json &document, const char *what) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const std::string bytes = document.dump();
    // QSaveFile writes to a temporary file and replaces the target only in commit(); a short write
    // or failed open stops before that, so the old document stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
        !file.commit()) {
        qWarning().noquote() << "The" << what << "could not be written:" << path;
        return false;
    }
    return true;
}

} // namespace JsonFile

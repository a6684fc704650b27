#include "core/store/json_file.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace JsonFile {

std::optional<nlohmann::ordered_json> read(const QString &path, qint64 maxBytes, const char *what) {
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (file.size() > maxBytes || !file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "The" << what << "cannot be read:" << path;
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    auto json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded()) {
        qWarning().noquote() << "The" << what << "is damaged and starts empty:" << path;
        return std::nullopt;
    }
    return json;
}

bool write(const QString &path, const nlohmann::ordered_json &document, const char *what) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const std::string bytes = document.dump();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
        !file.commit()) {
        qWarning().noquote() << "The" << what << "could not be written:" << path;
        return false;
    }
    return true;
}

} // namespace JsonFile

#include "splash_services.h"

#include "build_settings.h"
#include "config_exception.h"
#include "config_network.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"

#include <QCoro/QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include "core/net/network_error_text.h"
#include <QSaveFile>
#include <QStandardPaths>
#include <memory>
#include <zip.h>

namespace {

struct ZipCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

QString zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString archiveErrorText(zip_t *archive) { return QString::fromUtf8(zip_error_strerror(zip_get_error(archive))); }

// GETs the archive into `path` whatever the status, stopping past the cap.
QCoro::Task<void> download(QString address, QString path) {
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        throw ConfigException(QStringLiteral("The archive address is empty or not an address"));
    QNetworkRequest request(url);
    request.setTransferTimeout(int(ConfigNetwork::timeout().count()));
    QNetworkReply *reply = ConfigNetwork::manager().get(request);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(reply, [](QNetworkReply *r) { r->deleteLater(); });
    qint64 received = 0;
    bool tooLarge = false;
    QByteArray body;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (received > SplashServices::maxArchiveBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        body += chunk;
    });
    co_await reply;
    if (!tooLarge) {
        const QByteArray rest = reply->readAll();
        received += rest.size();
        tooLarge = received > SplashServices::maxArchiveBytes;
        body += rest;
    }
    if (tooLarge)
        throw ConfigException(QStringLiteral("The archive is larger than %1 bytes").arg(SplashServices::maxArchiveBytes));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status == 0)
        throw ConfigException(QStringLiteral("The archive could not be fetched: %1").arg(networkErrorText(reply)));
    // An error page is written as it came; opening it as an archive fails next.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit())
        throw ConfigException(QStringLiteral("The archive could not be written to %1").arg(path));
}

} // namespace

QString SplashServices::workFolder() {
    // The user's own cache folder rather than a temporary folder shared with
    // other users, where a planted link could redirect our writes.
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/bootstrap");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString SplashServices::safeEntryName(const QString &entryName) {
    QString name = entryName;
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    // A drive prefix ("C:name") would make the path absolute on Windows.
    if (name.size() >= 2 && name[1] == u':' && name[0].isLetter())
        name = name.mid(2);
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0)))
        return {};
    return name;
}

SplashServices::Entry SplashServices::readFirstEntry(const QString &zipPath, const QByteArray &password) {
    int openError = 0;
    ZipHandle archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive)
        throw ConfigException(QStringLiteral("The archive cannot be opened: %1").arg(zipErrorText(openError)));
    if (zip_get_num_entries(archive.get(), 0) < 1)
        throw ConfigException(QStringLiteral("The archive is empty"));
    if (zip_set_default_password(archive.get(), password.constData()) != 0)
        throw ConfigException(QStringLiteral("The archive password cannot be set"));

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), 0, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
        throw ConfigException(QStringLiteral("The archive's first entry cannot be read: %1").arg(archiveErrorText(archive.get())));
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(maxEntryBytes))
        throw ConfigException(QStringLiteral("The archive's first entry is too large"));

    Entry entry;
    entry.name = QString::fromUtf8(stat.name);
    zip_file_t *file = zip_fopen_index(archive.get(), 0, 0);
    if (!file)
        throw ConfigException(QStringLiteral("The archive's first entry cannot be opened: %1").arg(archiveErrorText(archive.get())));
    // Read to the very end: the checksum is only checked there, and an entry
    // may deliver more than it declares, so the cap is enforced on what comes.
    char buffer[8192];
    bool failed = false;
    QString failure;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            failed = true;
            failure = QString::fromUtf8(zip_error_strerror(zip_file_get_error(file)));
            break;
        }
        if (n == 0)
            break;
        if (entry.content.size() + n > maxEntryBytes) {
            failed = true;
            failure = QStringLiteral("the entry is larger than it may be");
            break;
        }
        entry.content.append(buffer, qsizetype(n));
    }
    const int closeError = zip_fclose(file);
    if (failed)
        throw ConfigException(QStringLiteral("The archive's first entry is damaged: %1").arg(failure));
    if (closeError != 0)
        throw ConfigException(QStringLiteral("The archive's first entry is damaged: %1").arg(zipErrorText(closeError)));
    if ((stat.valid & ZIP_STAT_SIZE) && zip_uint64_t(entry.content.size()) != stat.size)
        throw ConfigException(QStringLiteral("The archive's first entry has the wrong size"));
    return entry;
}

QString SplashServices::mainAddressFrom(const QByteArray &json) {
    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(json.constData(), json.constData() + json.size());
    } catch (const std::exception &error) {
        throw ConfigException(QStringLiteral("The archive entry is not JSON: %1").arg(error.what()));
    }
    if (!document.is_object() || !document.contains("mainAddress") || !document["mainAddress"].is_string())
        throw ConfigException(QStringLiteral("The archive entry has no text \"mainAddress\""));
    const QString address = QString::fromStdString(document["mainAddress"].get<std::string>());
    // An empty address would store "win/3/" as the API address.
    if (address.trimmed().isEmpty())
        throw ConfigException(QStringLiteral("The archive entry's \"mainAddress\" is empty"));
    return address;
}

QCoro::Task<std::optional<QString>> SplashServices::manageZip(QString archiveAddress) {
    try {
        const QString folder = workFolder();
        const QString zipPath = folder + QStringLiteral("/info2.zip");
        co_await download(archiveAddress, zipPath);

        const Entry entry = readFirstEntry(zipPath, QByteArray(BuildSettings::archivePassword));
        const QString name = safeEntryName(entry.name);
        if (name.isEmpty())
            throw ConfigException(QStringLiteral("The archive's first entry has no usable name"));
        const QString outFolder = folder + QStringLiteral("/out");
        QDir().mkpath(outFolder);
        const QString outPath = outFolder + u'/' + name;
        QSaveFile out(outPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(entry.content) != entry.content.size() || !out.commit())
            throw ConfigException(QStringLiteral("The archive entry could not be written"));

        QFile written(outPath);
        if (!written.open(QIODevice::ReadOnly))
            throw ConfigException(QStringLiteral("The extracted entry could not be read"));
        const QString mainAddress = mainAddressFrom(written.readAll());

        co_await LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                         (mainAddress + QStringLiteral("win") + QStringLiteral("/3/")).toStdString());
        co_return mainAddress;
    } catch (const std::exception &error) {
        qWarning("Configuration archive failed: %s", error.what());
        co_return std::nullopt;
    }
}

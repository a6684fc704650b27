/*
 * Fetches the archive, opens its first entry and stores the API address that the entry leads to.
 * manageZip() drives the other functions in a fixed order: download to disk, read the entry,
 * reduce its name to a plain file name, write it out, read it back and parse it. The settings are
 * written last, so a failure in an earlier step leaves them as they were. Failures travel as
 * exceptions up to manageZip(), which logs them and returns an empty result.
 */
#include "splash_services.h"

#include "build_settings.h"
#include "config_exception.h"
#include "config_network.h"
#include "zip_first_entry.h"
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

namespace {

// GETs the archive into `path` whatever the status, stopping past the cap.
QCoro::Task<void> download(QString address, QString path) {
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        throw ConfigException(QStringLiteral("The archive address is empty or not an address"));
    QNetworkRequest request(url);
    request.setTransferTimeout(int(ConfigNetwork::timeout().count()));
    QNetworkReply *reply = ConfigNetwork::manager().get(request);
    // The reply is released on each way out, throws included; deleteLater() is used because its
    // own signals may still be running.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(reply, [](QNetworkReply *r) { r->deleteLater(); });
    qint64 received = 0;
    bool tooLarge = false;
    QByteArray body;
    // Counts the bytes as they arrive, so an oversized answer is cut off early instead of being
    // held in memory whole.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (received > SplashServices::maxArchiveBytes) {
            // Set before abort(), which finishes the reply and so can resume the coroutine that
            // reads this flag.
            tooLarge = true;
            reply->abort();
            return;
        }
        body += chunk;
    });
    co_await reply;
    // Bytes may still be waiting when the reply finishes, so they are collected and counted
    // against the cap too. After an abort there is nothing worth reading.
    if (!tooLarge) {
        const QByteArray rest = reply->readAll();
        received += rest.size();
        tooLarge = received > SplashServices::maxArchiveBytes;
        body += rest;
    }
    if (tooLarge)
        throw ConfigException(QStringLiteral("The archive is larger than %1 bytes").arg(SplashServices::maxArchiveBytes));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt reports an error for a status such as 404 as well, so status 0 is what tells that no HTTP
    // answer came.
    if (reply->error() != QNetworkReply::NoError && status == 0)
        throw ConfigException(QStringLiteral("The archive could not be fetched: %1").arg(networkErrorText(reply)));
    // An error page is written as it came; opening it as an archive fails next.
    QSaveFile file(path);
    // QSaveFile replaces the target only in commit(), so a failed write leaves an earlier file
    // untouched.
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
    // Applied on each call, so a folder that already existed is narrowed as well. The execute bit
    // is what lets the owner enter a folder on Unix.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

// Both kinds of slash count as separators on every platform: "..\..\x.json" becomes "x.json". A
// name that ends in a slash, as folder entries do, has an empty last part and comes back empty.
QString SplashServices::safeEntryName(const QString &entryName) {
    QString name = entryName;
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    // A drive prefix ("C:name") would make the path absolute on Windows.
    if (name.size() >= 2 && name[1] == u':' && name[0].isLetter())
        name = name.mid(2);
    // Tested after the drive prefix is gone, since "C:.." turns into ".." only then.
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0)))
        return {};
    return name;
}

SplashServices::Entry SplashServices::readFirstEntry(const QString &zipPath, const QByteArray &password) {
    ZipFirstEntry::Entry read = ZipFirstEntry::read(zipPath, password, maxArchiveBytes, maxEntryBytes);
    return Entry{std::move(read.name), std::move(read.content)};
}

QString SplashServices::mainAddressFrom(const QByteArray &json) {
    nlohmann::ordered_json document;
    try {
        // The end pointer bounds the parse to the array's size; empty input is a parse error and
        // takes the catch below.
        document = nlohmann::ordered_json::parse(json.constData(), json.constData() + json.size());
    } catch (const std::exception &error) {
        throw ConfigException(QStringLiteral("The archive entry is not JSON: %1").arg(error.what()));
    }
    // contains() has to come before operator[], which would add a null member for a missing key.
    if (!document.is_object() || !document.contains("mainAddress") || !document["mainAddress"].is_string())
        throw ConfigException(QStringLiteral("The archive entry has no text \"mainAddress\""));
    const QString address = QString::fromStdString(document["mainAddress"].get<std::string>());
    // An empty address would store "win/3/" as the API address.
    if (address.trimmed().isEmpty())
        throw ConfigException(QStringLiteral("The archive entry's \"mainAddress\" is empty"));
    // Returned as it was read: the trimming above serves only the test for emptiness.
    return address;
}

QCoro::Task<std::optional<QString>> SplashServices::manageZip(QString archiveAddress) {
    try {
        const QString folder = workFolder();
        const QString zipPath = folder + QStringLiteral("/info2.zip");
        co_await download(archiveAddress, zipPath);

        const Entry entry = readFirstEntry(zipPath, QByteArray(BuildSettings::archivePassword));
        const QString name = safeEntryName(entry.name);
        // Without this check an empty name would make outPath the "out" folder itself.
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

        // The parts are joined without a separator, so the main address has to bring its own final
        // slash: "host/" gives "host/win/3/".
        co_await LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                         (mainAddress + QStringLiteral("win") + QStringLiteral("/3/")).toStdString());
        // The caller gets the address without the "win/3/" ending that was stored.
        co_return mainAddress;
    } catch (const std::exception &error) {
        qWarning("Configuration archive failed: %s", error.what());
        co_return std::nullopt;
    }
}

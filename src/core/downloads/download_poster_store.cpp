/*
 * Keeps poster images as files whose names are derived from the poster address, so a copy is found
 * again from the address alone, with no index. keep() fetches through the shared download manager,
 * checks status, size and leading bytes, then writes the file in one step. localCopy() and drop()
 * work out the same path, so a change to localPath() orphans the copies already on disk.
 */
#include "core/downloads/download_poster_store.h"

#include "core/downloads/download_network.h"

#include <QCoro/QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>
#include <memory>

namespace DownloadPosterStore {

namespace {

// What a poster is, by its first bytes: the type the server names is not
// trusted for a file the list will decode.
bool looksLikeImage(const QByteArray &bytes) {
    // In a WebP file bytes 4 to 7 hold a length that varies, so the check skips from "RIFF" to the
    // tag at offset 8.
    return bytes.startsWith("\xFF\xD8\xFF") || bytes.startsWith("\x89PNG\r\n\x1A\n") ||
           bytes.startsWith("GIF8") || (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP");
}

bool isWebAddress(const QUrl &address) {
    return address.isValid() && !address.host().isEmpty() &&
           (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"));
}

} // namespace

QString folder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("posters"));
}

QString localPath(const QString &posterURL) {
    // The first 32 hex digits, 128 bits of the hash, give a name of fixed length free of
    // characters a file system refuses.
    const QByteArray hash = QCryptographicHash::hash(posterURL.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(folder()).filePath(QString::fromLatin1(hash.left(32)));
}

QString localCopy(const QString &posterURL) {
    const QString path = localPath(posterURL);
    // An empty address would also hash to a usable path, so it is ruled out by itself.
    return !posterURL.isEmpty() && QFile::exists(path) ? path : QString();
}

QCoro::Task<bool> keep(QString posterURL) {
    if (posterURL.isEmpty())
        co_return false;
    if (!localCopy(posterURL).isEmpty())
        co_return true;
    const QUrl address(posterURL, QUrl::StrictMode);
    if (!isWebAddress(address))
        co_return false;
    QNetworkRequest request(address);
    // Overrides the manager's manual policy: Qt follows redirects here, but not from https down to
    // http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = DownloadNetwork::manager().get(request);
    // deleteLater, because the coroutine may be resumed from one of the reply's own signals, where
    // deleting it at once would pull it from under its caller.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(
        reply, [](QNetworkReply *r) { r->deleteLater(); });
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, &tooLarge](qint64 received, qint64) {
                         if (received > maxPosterBytes && !tooLarge) {
                             // Set before abort(), which can emit further signals: the flag keeps
                             // a nested progress report from aborting again.
                             tooLarge = true;
                             reply->abort();
                         }
                     });
    co_await reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = tooLarge ? QByteArray() : reply->readAll();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299 ||
        bytes.size() > maxPosterBytes || !looksLikeImage(bytes)) {
        qDebug().noquote() << "DownloadPosterStore: poster not kept:" << address.host() + address.path()
                           << status;
        co_return false;
    }
    const QString path = localPath(posterURL);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The bytes go to a temporary file that commit() renames into place; leaving early discards
    // it, so localCopy() does not find half a poster.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qDebug().noquote() << "DownloadPosterStore: poster not written:" << file.errorString();
        co_return false;
    }
    co_return true;
}

void drop(const QString &posterURL) {
    if (!posterURL.isEmpty())
        QFile::remove(localPath(posterURL));
}

} // namespace DownloadPosterStore

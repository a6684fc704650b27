/*
 * Turns one subtitle address into cues. The coroutine load() splits by scheme: a file address is
 * read at once, but only if allowLocalFile() registered it earlier, while an http or https address
 * goes through the shared network manager and suspends until the reply finishes. Both ways end in
 * decodeBody() and then parseWebVTT(), and the checks on address, size, transfer and encoding
 * throw CaptionLoadError. The allowed paths and the manager are shared by all loads.
 */
#include "core/playback/caption_loader.h"

#include "core/playback/webvtt_parser.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QCoro/QCoroNetworkReply>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>
#include <memory>

namespace {

// A subtitle server that stops sending must not keep a load open for ever.
constexpr int kTransferTimeoutMs = 30000;

QSet<QString> &allowedLocalFiles() {
    static QSet<QString> files;
    return files;
}

// Registration and lookup both pass through here, so two spellings of one path, or a symbolic link
// and its target, match. A file that does not exist has no canonical path; without the absolute
// path in its place, all missing files would share the empty key.
QString canonical(const QString &path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
}

CaptionCues readLocalFile(const QString &path) {
    if (!allowedLocalFiles().contains(canonical(path)))
        throw CaptionLoadError(QStringLiteral("Not a subtitle file of a download: %1").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CaptionLoadError(QStringLiteral("The subtitle file could not be opened: %1").arg(path));
    if (file.size() > CaptionLoader::maxBodyBytes)
        throw CaptionLoadError(
            QStringLiteral("The subtitle file is larger than %1 bytes").arg(CaptionLoader::maxBodyBytes));
    // Reading at most one byte past the limit bounds the memory even if the file grows after the
    // size check.
    return parseWebVTT(CaptionLoader::decodeBody(file.read(CaptionLoader::maxBodyBytes + 1)));
}

} // namespace

void CaptionLoader::allowLocalFile(const QString &path) { allowedLocalFiles().insert(canonical(path)); }

QNetworkAccessManager &CaptionLoader::network() {
    // The application object owns the manager and deletes it; QPointer then turns null, so a later
    // call creates a new one instead of returning a dangling reference.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QString CaptionLoader::decodeBody(const QByteArray &body) {
    // Stateless, so a sequence cut off at the end of the body is an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy proxy, and the conversion runs when it is assigned to a QString.
    // With auto here, hasError() would be asked before anything was decoded.
    QString text = decoder.decode(body);
    if (decoder.hasError())
        throw CaptionLoadError(QStringLiteral("The subtitle file is not valid UTF-8"));
    return text;
}

QCoro::Task<CaptionCues> CaptionLoader::load(QString address) {
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && scheme == QLatin1String("file"))
        co_return readLocalFile(url.toLocalFile());
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw CaptionLoadError(QStringLiteral("Not a subtitle address: %1").arg(address));

    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply *reply = network().get(request);
    // The coroutine resumes inside a signal of the reply, so the reply must not be deleted
    // directly; deleteLater() waits for the event loop. The holder also covers every throw below.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> release(
        reply, [](QNetworkReply *r) { r->deleteLater(); });
    QByteArray body;
    bool tooLarge = false;
    const auto take = [&] {
        if (tooLarge)
            return;
        body += reply->readAll();
        if (body.size() > maxBodyBytes) {
            // The flag is set before abort(), which can emit finished() at once and so lead back
            // into take(); the second call then returns immediately.
            tooLarge = true;
            body.clear();
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    co_await reply;
    // Collects bytes still buffered when the reply finished.
    take();

    // Tested first because abort() also leaves a network error, which would hide the real reason.
    if (tooLarge)
        throw CaptionLoadError(QStringLiteral("The subtitle file is larger than %1 bytes").arg(maxBodyBytes));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto failure = [reply] {
        const char *key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
        return CaptionLoadError(QStringLiteral("The subtitle file could not be fetched: %1")
                                    .arg(QLatin1String(key ? key : "unknown error")));
    };
    // Without an HTTP answer the attribute is missing and reads as 0, so the network error is the
    // only explanation. With an answer, the status is reported ahead of error(), which Qt also
    // sets for codes such as 404.
    if (status == 0)
        throw failure();
    if (status < 200 || status > 299)
        throw CaptionLoadError(QStringLiteral("The subtitle file was answered with status %1").arg(status));
    if (reply->error() != QNetworkReply::NoError)
        throw failure();
    // Qt does not always report a connection cut before the end of the body.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // Content-Length counts the encoded bytes, while readAll() may deliver decompressed ones, so
    // the lengths are compared only for an unencoded body.
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (length.isValid() && (encoding.isEmpty() || encoding == "identity") &&
        length.toLongLong() != body.size())
        throw CaptionLoadError(QStringLiteral("The subtitle file ended after %1 of %2 bytes")
                                   .arg(body.size())
                                   .arg(length.toLongLong()));
    co_return parseWebVTT(decodeBody(body));
}

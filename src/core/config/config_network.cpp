/*
 * Sends the configuration POSTs through one shared network manager and turns the raw answer into
 * text. `post` throws only when no HTTP status arrived, so callers must check `status` themselves
 * and can pass `body` and `contentType` on to decodeBody.
 */
#include "config_network.h"

#include "config_exception.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include "core/net/network_error_text.h"
#include <QStringDecoder>

namespace ConfigNetwork {

namespace {
std::chrono::milliseconds g_timeout{60000};
}

QNetworkAccessManager &manager() {
    // Created on first use and never deleted, so no destructor runs during static teardown at
    // exit.
    static QNetworkAccessManager *instance = new QNetworkAccessManager;
    return *instance;
}

std::chrono::milliseconds timeout() { return g_timeout; }
void setTimeoutForTesting(std::chrono::milliseconds value) { g_timeout = value; }

QCoro::Task<Response> post(QNetworkRequest request, QByteArray body) {
    request.setTransferTimeout(int(g_timeout.count()));
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager().post(request, body);
    co_await reply;
    // Deletion waits for the event loop, so the reads below still work; do not add a co_await
    // before them.
    reply->deleteLater();
    Response response;
    // Without an answer the attribute is unset and converts to 0.
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.body = reply->readAll();
    response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // An HTTP error status still carries a body the caller reports; only a
    // failure without any answer is a transport failure.
    if (reply->error() != QNetworkReply::NoError && response.status == 0) {
        // An expired transfer time-out aborts the reply, which reports it as a cancelled
        // operation.
        if (reply->error() == QNetworkReply::OperationCanceledError)
            throw ConfigException(QStringLiteral("Configuration request timed out: %1").arg(request.url().host()));
        throw ConfigException(QStringLiteral("Configuration request failed: %1").arg(networkErrorText(reply)));
    }
    co_return response;
}

QString decodeBody(const QByteArray &body, const QByteArray &contentType) {
    QByteArray charset;
    for (const QByteArray &part : contentType.split(';')) {
        const QByteArray trimmed = part.trimmed();
        // `text/html; charset="UTF-8"` yields UTF-8: the 8 characters of "charset=" are cut off,
        // then the quotes.
        if (trimmed.toLower().startsWith("charset="))
            charset = trimmed.mid(8).trimmed().replace('"', "");
    }
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    // Also reached when the named charset is unknown to the decoder.
    return QString::fromLatin1(body);
}

} // namespace ConfigNetwork

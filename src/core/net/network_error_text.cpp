/*
 * Builds one diagnostic line from a reply's error code, HTTP status and host, such as
 * "ContentNotFoundError (HTTP 404) for" and the host.
 */
#include "network_error_text.h"

#include <QMetaEnum>
#include <QNetworkReply>

QString networkErrorText(const QNetworkReply *reply) {
    const QMetaEnum errors = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    const char *name = errors.valueToKey(reply->error());
    QString text = name ? QString::fromLatin1(name) : QStringLiteral("NetworkError %1").arg(int(reply->error()));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without an HTTP response, as when the host is not found, there is no status to add.
    if (status.isValid())
        text += QStringLiteral(" (HTTP %1)").arg(status.toInt());
    return text + QStringLiteral(" for ") + reply->url().host();
}

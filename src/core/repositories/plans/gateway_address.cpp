/*
 * Checks the service's gateway address and appends the purchase to its query. build asks
 * isAcceptable before adding anything and returns an empty optional on failure, so the caller
 * never gets a half-built URL.
 */
#include "core/repositories/plans/gateway_address.h"

#include <QHostAddress>

namespace GatewayAddress {

namespace {

// Reserved characters are escaped too, so a code such as "A&B" becomes "A%26B" and cannot start a
// parameter of its own.
QString component(const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

bool isLoopbackHost(const QString &host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Only a literal IP address parses here and no name is looked up, so a host name other than
    // localhost gives a null address and is refused over http.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

bool isAcceptable(const QUrl &url) {
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

std::optional<QUrl> build(const QString &domainAppGateway, const QString &userId, const QString &planId,
                          const QString &gatewayKey, const QString &code) {
    QUrl url(domainAppGateway.trimmed(), QUrl::StrictMode);
    if (!isAcceptable(url))
        return std::nullopt;
    const QString added = QStringLiteral("user_id=") + component(userId) + QStringLiteral("&plan_id=") +
                          component(planId) + QStringLiteral("&gateway_key=") + component(gatewayKey) +
                          QStringLiteral("&code=") + component(code);
    // The fully encoded form keeps the escapes of existing parameters. A query "a=1" gets a "&"
    // before the new fields, while "a=1&" does not get a second one.
    QString query = url.query(QUrl::FullyEncoded);
    if (!query.isEmpty() && !query.endsWith(QLatin1Char('&')))
        query += QLatin1Char('&');
    query += added;
    url.setQuery(query, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace GatewayAddress

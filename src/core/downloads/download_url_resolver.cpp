/*
 * Works out the request headers for a download address and follows a redirecting link to the
 * address that finally answers with the file. The resolve loop sends one probe per hop: it builds
 * headers for the current address, waits for the answer's headers, and then stops or moves on by
 * status. The API host, looked up anew for each set of headers, decides whether the stored access
 * token is added. Nothing is kept between calls.
 */
#include "core/downloads/download_url_resolver.h"

#include "core/api/api_base_core.h"
#include "core/downloads/download_exchange.h"
#include "core/downloads/download_network.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QUrlQuery>
#include <memory>

namespace {

// Checks the state before waiting, because a signal that was already emitted would not come again
// and the coroutine would stay suspended.
QCoro::Task<void> settle(DownloadExchange *exchange) {
    if (!exchange->headersKnown() && !exchange->isEnded())
        co_await qCoro(exchange, &DownloadExchange::headersArrived);
}

} // namespace

QString DownloadUrlResolver::siteRoot(const QUrl &address) {
    return address.scheme() + QStringLiteral("://") + address.host() + QLatin1Char('/');
}

// The path is matched without regard to case, but the three query names are case-sensitive. They
// only have to be present; their values are not examined.
bool DownloadUrlResolver::isSignedGatewayLink(const QUrl &address) {
    if (!address.path().toLower().contains(QLatin1String("/links/")))
        return false;
    const QUrlQuery query(address);
    return query.hasQueryItem(QStringLiteral("hash")) && query.hasQueryItem(QStringLiteral("expire")) &&
           query.hasQueryItem(QStringLiteral("url"));
}

bool DownloadUrlResolver::isSignedGatewayUrl(const QString &text) {
    const QUrl address(text, QUrl::StrictMode);
    return address.isValid() && isSignedGatewayLink(address);
}

bool DownloadUrlResolver::looksLikeRedirectDownloadUrl(const QString &text) {
    const QUrl address(text, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        return false;
    if (isSignedGatewayLink(address))
        return true;
    const QString path = address.path().toLower();
    // The marks are searched as substrings of the path alone, so "/downloads/a.mkv" matches while
    // "download" in the host name does not. A match only costs a probe, since resolve falls back
    // to the given link.
    for (const char *mark : {"/links/", "redirect", "/dl/", "download"})
        if (path.contains(QLatin1String(mark)))
            return true;
    return !QUrlQuery(address).queryItemValue(QStringLiteral("token")).isEmpty();
}

QCoro::Task<QString> DownloadUrlResolver::apiHost() {
    QString address;
    try {
        const nlohmann::ordered_json stored = co_await LocalStorageCore().read(QString::fromLatin1(StoreKeys::appURL));
        if (stored.is_string())
            address = QString::fromStdString(stored.get<std::string>());
    } catch (const std::exception &) {
        // A failed read counts as no stored address, so the fallback below still applies.
        address.clear();
    }
    // Signing in empties the store until the next start; the API clients
    // keep the address they follow meanwhile.
    if (address.isEmpty())
        address = ApiBaseCore::opts().baseUrl;
    co_return QUrl(address).host();
}

// The address is taken by value because the coroutine can suspend, and a reference might outlive
// its object. The empty check keeps an address without a host from matching an unknown API host.
QCoro::Task<bool> DownloadUrlResolver::_isAppApiHost(QUrl address) {
    const QString host = co_await apiHost();
    co_return !host.isEmpty() && address.host().compare(host, Qt::CaseInsensitive) == 0;
}

// The host must match in full, so a subdomain of the API host gets no token. An unknown API host
// matches nothing.
bool DownloadUrlResolver::mayCarryToken(const QUrl &address, const QString &host) {
    if (host.isEmpty() || address.host().compare(host, Qt::CaseInsensitive) != 0)
        return false;
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && DownloadNetwork::isLoopbackHost(address.host()));
}

// An explicit referer comes first, then a signed link serves as its own referer, and any other
// address gets its site root.
QCoro::Task<DownloadHeaders> DownloadUrlResolver::downloadHeaders(QString url, std::optional<QString> referer) {
    const QUrl address(url);
    DownloadHeaders headers;
    headers.append({QStringLiteral("user-agent"), userAgent});
    headers.append({QStringLiteral("accept"), QStringLiteral("*/*")});
    QString ref;
    if (referer && !referer->isEmpty())
        ref = *referer;
    else if (isSignedGatewayLink(address))
        ref = url;
    else
        ref = siteRoot(address);
    headers.append({QStringLiteral("referer"), ref});
    if (mayCarryToken(address, co_await apiHost())) {
        JwtTokenHelper tokens;
        if (co_await tokens.existJwtToken()) {
            // With an empty token the header is left out altogether rather than sent as a bare
            // "Bearer ".
            const QString token = co_await tokens.getAccessToken();
            if (!token.isEmpty())
                headers.append({QStringLiteral("authorization"), QStringLiteral("Bearer ") + token});
        }
    }
    co_return headers;
}

// setRawHeader replaces an earlier value of the same name, so the last of two equal names wins.
void DownloadUrlResolver::_applyProbeHeaders(QNetworkRequest &request, const DownloadHeaders &headers) {
    for (const auto &[name, value] : headers)
        request.setRawHeader(name.toLatin1(), value.toUtf8());
}

// Every failure returns the original link, not the hop reached so far, so a partly followed chain
// leaves no trace in the result.
QCoro::Task<QString> DownloadUrlResolver::resolve(QString url) {
    const QUrl given(url);
    if (isSignedGatewayLink(given)) {
        qDebug().noquote() << "DownloadUrlResolver: signed gateway — download via gateway URL";
        co_return url;
    }
    if (!looksLikeRedirectDownloadUrl(url))
        co_return url;
    QUrl current = given;
    // The limit counts requests, not redirects: 14 redirects followed by a 2xx succeed on the 15th
    // request, while a 15th redirect gives the original link back.
    for (int request = 0; request < maxProbeRequests; ++request) {
        const std::optional<QString> referer =
            isSignedGatewayLink(current) ? std::optional<QString>(current.toString()) : std::nullopt;
        // Headers are built again for each hop, so a token added for the API host is not carried
        // along when the chain leaves it.
        DownloadHeaders headers = co_await downloadHeaders(current.toString(), referer);
        QNetworkRequest probe = DownloadNetwork::plainRequest(current);
        _applyProbeHeaders(probe, headers);
        auto exchange = std::make_unique<DownloadExchange>(probe);
        co_await settle(exchange.get());
        const int status = exchange->status();
        if (!exchange->headersKnown() || status == 0) {
            qDebug().noquote() << "DownloadUrlResolver: " + exchange->errorText();
            co_return url;
        }
        if (status >= 200 && status < 300)
            co_return current.toString(); // the file: its body is not wanted here
        if (status < 300 || status > 399)
            co_return url;
        const QByteArray location = exchange->header("Location").trimmed();
        if (location.isEmpty())
            co_return url;
        // Location may be relative: "/files/a.mkv" is resolved against the address that sent it,
        // not against the original link.
        const QUrl next = current.resolved(QUrl::fromEncoded(location));
        // Only a redirect to the same address is caught here; a loop over two or more addresses
        // runs until the request limit ends it.
        if (next.toString() == current.toString() || !next.isValid())
            co_return url;
        current = next;
    }
    co_return url;
}

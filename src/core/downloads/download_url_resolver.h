#pragma once

#include "core/downloads/download_headers.h"

#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <optional>

// Decides the request headers of a download and, before a link is queued,
// turns a redirecting link into the address of the file itself.
class DownloadUrlResolver {
public:
    // The address to download: a signed gateway link or an address that does
    // not look like a redirect as it is; otherwise the first address of its
    // redirect chain that answers 2xx (the body is not read). Any failure, a
    // loop or 15 requests without a 2xx give the link back unchanged.
    static QCoro::Task<QString> resolve(QString url);

    // The header map of a request to `url`, in order: "user-agent", "accept",
    // "referer", and "authorization" when the address is the service's own
    // API host, reached over https (or on this machine), and a token is stored.
    static QCoro::Task<DownloadHeaders> downloadHeaders(QString url, std::optional<QString> referer = std::nullopt);

    static bool isSignedGatewayLink(const QUrl &address);
    static bool isSignedGatewayUrl(const QString &text);
    static bool looksLikeRedirectDownloadUrl(const QString &text);
    // "scheme://host/": the referer a gateway expects when none is given.
    static QString siteRoot(const QUrl &address);

    // Whether the address's host is the host of the stored API address.
    static QCoro::Task<bool> _isAppApiHost(QUrl address);
    // Whether a bearer token may go to this address at all: its host is the
    // API host and the scheme is https (plain http only on this machine).
    static bool mayCarryToken(const QUrl &address, const QString &apiHost);
    // The API host as stored ("appURL"), or else the address the API clients
    // follow; empty when neither is known.
    static QCoro::Task<QString> apiHost();

    static void _applyProbeHeaders(QNetworkRequest &request, const DownloadHeaders &headers);

    static inline const QString userAgent = QStringLiteral(
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/120.0.0.0 Safari/537.36");

    static constexpr int maxProbeRequests = 15;
};

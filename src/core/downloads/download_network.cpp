/*
 * Sets up what downloads share on the network side: one manager built on first use, the inactivity
 * timeout, and GET requests stripped of Qt's own redirect, cookie and cache handling.
 */
#include "core/downloads/download_network.h"

#include <QHostAddress>
#include <QNetworkAccessManager>

namespace {
std::chrono::milliseconds g_timeout{60000};
}

namespace DownloadNetwork {

QNetworkAccessManager &manager() {
    static QNetworkAccessManager *instance = [] {
        auto *m = new QNetworkAccessManager;
        m->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        // Replies from this manager stay until their owner deletes them; DownloadPosterStore::keep
        // does so with its guard.
        m->setAutoDeleteReplies(false);
        return m;
    }();
    return *instance;
}

std::chrono::milliseconds inactivityTimeout() { return g_timeout; }
void setInactivityTimeoutForTesting(std::chrono::milliseconds timeout) { g_timeout = timeout; }

QNetworkRequest plainRequest(const QUrl &address) {
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

bool isLoopbackHost(const QString &host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace DownloadNetwork

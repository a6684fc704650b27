#pragma once

#include <QNetworkRequest>
#include <QUrl>
#include <chrono>

class QNetworkAccessManager;

// The network side shared by every transfer and link probe.
namespace DownloadNetwork {

// One long-lived manager for downloads (kept apart from the API's so a large
// transfer never queues behind or in front of API calls). Its own cookie
// store is not used: each chain keeps its cookies in a DownloadCookieJar.
QNetworkAccessManager &manager();

// How long a transfer or probe may go without receiving anything before it
// fails (and can be resumed). 60 s; tests shorten it.
std::chrono::milliseconds inactivityTimeout();
void setInactivityTimeoutForTesting(std::chrono::milliseconds timeout);

// A GET with redirects, cookies and content decoding left to us: redirects
// are followed by hand, cookies come from the chain's jar, and the body must
// arrive exactly as the file's bytes ("identity"), or a resumed range would
// not fit the bytes on disk.
QNetworkRequest plainRequest(const QUrl &address);

// Whether the host is this machine (tokens sent there never leave it).
bool isLoopbackHost(const QString &host);

} // namespace DownloadNetwork

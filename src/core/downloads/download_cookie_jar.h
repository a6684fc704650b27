#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// One cookie a download gateway set.
struct DownloadCookie {
    QByteArray name;
    QByteArray value;
    // The Domain attribute as the server sent it; empty for a host-only cookie.
    QString domain;
    // The host that set a host-only cookie (it goes back to that host alone).
    QString host;
    bool secure = false;
};

// The cookies of one chain of requests (one start of a transfer): gateways
// answer a first request with "set this cookie and come back", so the jar
// lives exactly as long as that chain.
class DownloadCookieJar {
public:
    // Whether the cookie goes with a request to `address`. A cookie with a
    // Domain goes to that host and its sub-domains; one without goes back
    // only to the host that set it; a Secure cookie only over https.
    static bool _matches(const QUrl &address, const DownloadCookie &cookie);

    // Replaces every cookie of the same name, whatever its domain.
    void _upsert(const DownloadCookie &cookie);

    // Takes the cookies of an answer's Set-Cookie headers (one per line, as
    // Qt joins them) received from `from`.
    void takeFrom(const QByteArray &setCookieHeaders, const QUrl &from);

    // The "Cookie" header for a request to `address`; empty when none matches.
    QByteArray headerFor(const QUrl &address) const;

    const QList<DownloadCookie> &cookies() const { return _cookies; }

private:
    QList<DownloadCookie> _cookies;
};

/*
 * Stores the cookies that answers set and picks those a later request may carry. Qt parses the
 * headers, _upsert() files each cookie under its name, and headerFor() tests the stored ones
 * against the address again for every request, so a redirect to another host changes what is sent.
 */
#include "core/downloads/download_cookie_jar.h"

#include <QNetworkCookie>

bool DownloadCookieJar::_matches(const QUrl &address, const DownloadCookie &cookie) {
    if (cookie.secure && address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return false;
    const QString host = address.host().toLower();
    QString domain = cookie.domain.toLower();
    if (domain.isEmpty())
        return !cookie.host.isEmpty() && host == cookie.host.toLower();
    // The leading dot goes so that one rule serves both spellings: ".b.c" and "b.c" each match
    // "b.c" and "a.b.c", but not "xb.c", because the suffix is compared with its dot.
    if (domain.startsWith(QLatin1Char('.')))
        domain.remove(0, 1);
    if (domain.isEmpty())
        return false;
    return host == domain || host.endsWith(QLatin1Char('.') + domain);
}

void DownloadCookieJar::_upsert(const DownloadCookie &cookie) {
    // Removing before appending moves a cookie that is set again to the end of the header.
    _cookies.removeIf([&](const DownloadCookie &old) { return old.name == cookie.name; });
    _cookies.append(cookie);
}

void DownloadCookieJar::takeFrom(const QByteArray &setCookieHeaders, const QUrl &from) {
    if (setCookieHeaders.isEmpty())
        return;
    for (const QNetworkCookie &parsed : QNetworkCookie::parseCookies(setCookieHeaders)) {
        DownloadCookie cookie;
        cookie.name = parsed.name();
        cookie.value = parsed.value();
        cookie.domain = parsed.domain();
        cookie.host = from.host();
        cookie.secure = parsed.isSecure();
        if (!cookie.name.isEmpty())
            _upsert(cookie);
    }
}

QByteArray DownloadCookieJar::headerFor(const QUrl &address) const {
    QByteArray header;
    for (const DownloadCookie &cookie : _cookies) {
        if (!_matches(address, cookie))
            continue;
        if (!header.isEmpty())
            header += "; ";
        header += cookie.name + '=' + cookie.value;
    }
    return header;
}

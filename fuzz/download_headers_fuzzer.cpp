// What a download gateway's answer says in its headers: Set-Cookie lines
// (kept in the jar and sent back only where they may go), Location and
// Content-Range. The input is three header values split at NUL bytes.
#include "core/downloads/download_cookie_jar.h"
#include "core/downloads/download_headers.h"
#include "fuzz_support.h"

#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::quiet();
    const QList<QByteArray> parts = fuzz::bytes(data, size).split('\0');
    const QByteArray cookies = parts.value(0), location = parts.value(1), range = parts.value(2);
    const QUrl from(QStringLiteral("https://gw.example.com/dl/file.mkv?sig=1"));

    DownloadCookieJar jar;
    jar.takeFrom(cookies, from);
    for (const char *to : {"https://gw.example.com/dl/file.mkv", "http://gw.example.com/x", "https://cdn.example.com/y",
                           "https://example.com/"})
        (void)jar.headerFor(QUrl(QString::fromLatin1(to)));

    if (const std::optional<QUrl> next = redirectTarget(from, location)) {
        if (next->scheme() != QLatin1String("http") && next->scheme() != QLatin1String("https"))
            __builtin_trap(); // only web addresses may be followed
    }
    const ContentRange parsed = parseContentRange(range);
    if (parsed.first < -1 || parsed.total < -1 || (parsed.first >= 0 && parsed.last < parsed.first))
        __builtin_trap();
    return 0;
}

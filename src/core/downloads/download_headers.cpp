#include "core/downloads/download_headers.h"

#include <QRegularExpression>

ContentRange parseContentRange(const QByteArray &value) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*bytes\\s+(?:(\\d+)-(\\d+)|\\*)/(\\d+|\\*)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromLatin1(value));
    if (!match.hasMatch())
        return {};
    ContentRange range;
    bool ok = true;
    bool lastOk = true;
    if (match.capturedLength(1) > 0) {
        range.first = match.captured(1).toLongLong(&ok);
        range.last = match.captured(2).toLongLong(&lastOk);
    }
    if (ok && lastOk && match.captured(3) != QLatin1String("*"))
        range.total = match.captured(3).toLongLong(&ok);
    // A number past 64 bits would read as 0: a range that starts at 0 is
    // the one answer that must never be taken by mistake.
    if (!ok || !lastOk)
        return {};
    // A range that ends before it starts or past the file cannot be stored.
    if (range.first >= 0 && (range.last < range.first || (range.total >= 0 && range.last >= range.total)))
        return {};
    return range;
}

std::optional<QUrl> redirectTarget(const QUrl &current, const QByteArray &location) {
    const QByteArray trimmed = location.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl next = current.resolved(QUrl::fromEncoded(trimmed));
    if (!next.isValid() || (next.scheme() != QLatin1String("http") && next.scheme() != QLatin1String("https")))
        return std::nullopt;
    return next;
}

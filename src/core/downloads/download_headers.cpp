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
    if (match.capturedLength(1) > 0)
        range.first = match.captured(1).toLongLong(&ok);
    if (ok && match.captured(3) != QLatin1String("*"))
        range.total = match.captured(3).toLongLong(&ok);
    // A number past 64 bits would read as 0: a range that starts at 0 is
    // the one answer that must never be taken by mistake.
    return ok ? range : ContentRange{};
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

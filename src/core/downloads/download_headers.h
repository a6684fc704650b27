#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <utility>

// Request headers of a download, names lower-case, in the order they are set.
using DownloadHeaders = QList<std::pair<QString, QString>>;

// The value of a header, or an empty text when the map has none of that name.
inline QString headerValue(const DownloadHeaders &headers, const QString &name) {
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// A Content-Range value: "bytes first-last/total" or "bytes */total"; -1
// where a part is absent, and all -1 for anything else (numbers too large
// for 64 bits, a last byte before the first or at or past the total included).
struct ContentRange {
    qint64 first = -1;
    qint64 last = -1;
    qint64 total = -1;
};
ContentRange parseContentRange(const QByteArray &value);

// Where a redirect's Location leads from `current`: an http or https address,
// or none when the value is empty or leads anywhere else.
std::optional<QUrl> redirectTarget(const QUrl &current, const QByteArray &location);

#pragma once

#include <QList>
#include <QString>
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

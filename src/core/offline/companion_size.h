#pragma once

#include "core/offline/offline_entry.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

// The size of the files that come with a download (captions, Persian audio),
// asked of their server with HEAD requests, for the picker to show before the
// user queues the download.
namespace CompanionSize {

// The total in bytes; none when a server did not say (or could not be reached).
QCoro::Task<std::optional<qint64>> total(OfflineEntry entry);

// "۳٫۴ مگابایت"-style text of a byte count, in Persian digits.
QString text(qint64 bytes);

} // namespace CompanionSize

#pragma once

#include "core/offline/offline_entry.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

// A downloaded video as the built-in player opens it: the player's route
// arguments with the files on disk in place of the service's addresses.
namespace OfflinePlayback {

// A download of the catalogue as found on disk.
struct LocalVideo {
    OfflineEntry entry;
    QString videoPath; // the complete video file
};

// The "/player" arguments for `chosen`. A series gets its season list with
// every complete downloaded episode of the same title at its own place
// (others empty), so the episode panel and the next episode work offline.
// Only companions that are complete and present on disk are offered: a
// missing or partial caption or audio file is simply left out. `position`
// gives the recorded position (whole seconds) of a title's episode.
QVariantMap playerArguments(const LocalVideo &chosen, const QList<LocalVideo> &downloaded,
                            const std::function<std::optional<qint64>(const QString &titleId, int season, int episode)>
                                &position);

// The arguments for the queue's download `taskUrl`: none when the download
// is not complete on disk or the catalogue does not know what it is (a file
// queued before the catalogue, or from outside a title page).
std::optional<QVariantMap> argumentsForDownload(const QString &taskUrl);

// The companion file of `kind` when it is complete and on disk; empty otherwise.
QString presentCompanion(const LocalVideo &video, CompanionKind kind);

} // namespace OfflinePlayback

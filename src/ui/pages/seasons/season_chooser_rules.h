#pragma once

#include "core/models/single_data_model.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

// The season chooser's decisions, apart from its views. Seasons and episodes
// are always named by their index in the combined season list (the regular
// seasons followed by the special ones), which is the list the player gets.
namespace SeasonChooserRules {

// Where the player starts: a season index and an episode index of the combined list.
struct EpisodeRef {
    int season = 0;
    int episode = 0;
    bool operator==(const EpisodeRef &) const = default;
};

// The seasons offered for choosing: the indexes of the combined seasons that
// hold at least one episode. An empty season has nothing to play, and opening
// the player on it would give it an episode index that does not exist.
QList<int> offeredSeasons(const SingleDataModel &record);

// The season shown: `current` while it is still offered, else the first
// offered one; nothing when no season is offered.
std::optional<int> keptSelection(int current, const QList<int> &offered);

// The last episode of the last regular season that has episodes; nothing when
// no regular season has any.
std::optional<EpisodeRef> lastEpisode(const SingleDataModel &record);

// The "/player" arguments for one episode of the record's combined seasons,
// starting at its beginning.
QVariantMap playerArguments(const SingleDataModel &record, const QString &titleId, EpisodeRef episode);

// An episode counts as watched when its first version carries a position other than 0.
bool isWatched(const EpisodeVersions &versions);

// The episode count of a season row, e.g. "3 قسمت".
QString episodeCountText(qsizetype count);
// The heading above the episodes of a season, e.g. "قسمت های فصل 2".
QString episodesHeading(qsizetype seasonIndex, qsizetype regularSeasonCount);

// The tiles fade in one after another: at animation progress `t` (0 to 1),
// tile `index` of `count` has started at index / count and eases out to full
// opacity at the end.
double tileOpacity(double t, int index, int count);

} // namespace SeasonChooserRules

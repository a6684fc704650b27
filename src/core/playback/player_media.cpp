/*
 * Holds either the versions of a movie or the seasons of a series and answers lookups by episode
 * position and quality. series() sets the flag on which the lookups branch, and both kinds of
 * version are converted to PlayableVersion, so callers handle one shape. videoAddress() picks from
 * mediaList(), which for a series asks versionAt() about each episode of the season.
 */
#include "core/playback/player_media.h"

namespace {
// A missing value and an empty one become the same from here on.
QString text(const std::optional<QString> &value) { return value.value_or(QString()); }

PlayableVersion fromEpisode(const PlayOnlineSeries &v) {
    PlayableVersion version;
    version.video = text(v.url);
    version.dubAudio = text(v.aac);
    version.dubSubtitle = text(v.vtt);
    version.english = text(v.enVtt);
    version.persian = text(v.faVtt);
    version.playCurrent = v.playCurrent;
    return version;
}

// Movies have no counterpart to playCurrent here, so it keeps its default.
PlayableVersion fromMovie(const PlayOnlineMovie &v) {
    PlayableVersion version;
    version.video = text(v.link);
    version.dubAudio = text(v.acc);
    version.dubSubtitle = text(v.vcc);
    version.english = text(v.subEn);
    version.persian = text(v.sub);
    return version;
}
} // namespace

PlayerMedia PlayerMedia::movie(QList<PlayOnlineMovie> versions) {
    PlayerMedia media;
    media._movies = std::move(versions);
    return media;
}

PlayerMedia PlayerMedia::series(SeasonList seasons) {
    PlayerMedia media;
    media._series = true;
    media._seasons = std::move(seasons);
    return media;
}

// A season out of range counts as empty, which lets contains(), mediaList() and nextEpisode() pass
// any number without checking it first.
int PlayerMedia::episodeCount(int season) const {
    if (season < 0 || season >= _seasons.size())
        return 0;
    return int(_seasons[season].size());
}

bool PlayerMedia::contains(const EpisodePosition &position) const {
    // The position means nothing for a movie, so any is accepted.
    if (!_series)
        return true;
    return position.episode >= 0 && position.episode < episodeCount(position.season);
}

std::optional<PlayableVersion> PlayerMedia::versionAt(const EpisodePosition &position, const QString &quality) const {
    if (_series) {
        // Must come before the indexing below, since QList does not accept an index out of range.
        if (!contains(position))
            return std::nullopt;
        // The first version with the quality wins if several share it; a version without a quality
        // matches the empty string.
        for (const PlayOnlineSeries &v : _seasons[position.season][position.episode])
            if (text(v.quality) == quality)
                return fromEpisode(v);
        return std::nullopt;
    }
    for (const PlayOnlineMovie &v : _movies)
        if (text(v.quality) == quality)
            return fromMovie(v);
    return std::nullopt;
}

QStringList PlayerMedia::offeredQualities(const EpisodePosition &position) const {
    QStringList offered;
    auto add = [&offered](const std::optional<QString> &quality) {
        const QString q = text(quality);
        // Keeps the order of first appearance: 720, 1080, 720 is offered as 720, 1080.
        if (!offered.contains(q))
            offered << q;
    };
    if (_series) {
        if (contains(position))
            for (const PlayOnlineSeries &v : _seasons[position.season][position.episode])
                add(v.quality);
    } else {
        for (const PlayOnlineMovie &v : _movies)
            add(v.quality);
    }
    return offered;
}

QStringList PlayerMedia::mediaList(const EpisodePosition &position, const QString &quality) const {
    QStringList list;
    if (_series) {
        const int count = episodeCount(position.season);
        for (int e = 0; e < count; ++e) {
            const auto version = versionAt({position.season, e}, quality);
            // An episode lacking this quality still takes an empty entry, so the list index stays
            // equal to the episode number, as videoAddress() requires.
            list << (version ? version->video : QString());
        }
        return list;
    }
    for (const PlayOnlineMovie &v : _movies)
        if (text(v.quality) == quality)
            list << text(v.link);
    return list;
}

QString PlayerMedia::videoAddress(const EpisodePosition &position, const QString &quality) const {
    const QStringList list = mediaList(position, quality);
    // For a movie the list holds just the matching versions, and the first is used.
    const int index = _series ? position.episode : 0;
    if (index < 0 || index >= list.size())
        return {};
    return list[index];
}

std::optional<EpisodePosition> PlayerMedia::nextEpisode(const EpisodePosition &position) const {
    if (!_series)
        return std::nullopt;
    if (position.episode + 1 < episodeCount(position.season))
        return EpisodePosition{position.season, position.episode + 1};
    // Empty seasons are skipped: with 3, 0 and 2 episodes, the one after season 0, episode 2 is
    // season 2, episode 0. The max keeps a negative season from producing a negative index.
    for (int s = std::max(position.season + 1, 0); s < seasonCount(); ++s)
        if (episodeCount(s) > 0)
            return EpisodePosition{s, 0};
    return std::nullopt;
}

// Prefers the highest of the three known qualities, else the first offered: 480 and 720 give 720,
// while 360 and 240 give 360. An empty list gives an empty string.
QString PlayerMedia::bestQuality(const QStringList &offered) {
    for (const char *q : {"1080", "720", "480"})
        if (offered.contains(QLatin1String(q)))
            return QLatin1String(q);
    return offered.isEmpty() ? QString() : offered.first();
}

#pragma once

#include "core/models/single_data_model.h"

#include <QString>
#include <QStringList>
#include <optional>

// The version of the current episode or movie at one quality, as the player
// uses it: the video and the addresses that go with it.
struct PlayableVersion {
    QString video;
    QString dubAudio;    // separate Persian audio track
    QString dubSubtitle; // captions that go with the dubbed audio
    QString english;     // English captions
    QString persian;     // Persian captions
    std::optional<qint64> playCurrent; // series: the recorded position of this episode, whole seconds

    bool hasDub() const { return !dubAudio.isEmpty(); }
    bool hasPersian() const { return !persian.isEmpty(); }
};

// A season and episode of the player's season list (zero-based).
struct EpisodePosition {
    int season = 0;
    int episode = 0;
    bool operator==(const EpisodePosition &) const = default;
};

// What the player plays: a movie's versions, or a series' season list, and
// the rules that pick a version from them. Every index is bounds-checked: an
// index from outside (route arguments, the watch history) that points past
// the lists finds nothing instead of reading out of range.
class PlayerMedia {
public:
    PlayerMedia() = default;
    static PlayerMedia movie(QList<PlayOnlineMovie> versions);
    static PlayerMedia series(SeasonList seasons);

    bool isSeries() const { return _series; }
    const SeasonList &seasons() const { return _seasons; }
    int seasonCount() const { return int(_seasons.size()); }
    int episodeCount(int season) const;

    // The first version at `quality` of the episode (series) or of the movie.
    std::optional<PlayableVersion> versionAt(const EpisodePosition &position, const QString &quality) const;
    // The distinct quality texts offered, in first-seen order (the empty text
    // for a version without one).
    QStringList offeredQualities(const EpisodePosition &position) const;
    // One slot per episode of the season (series) so an episode without the
    // quality never shifts which episode plays; a movie's versions at the quality.
    QStringList mediaList(const EpisodePosition &position, const QString &quality) const;
    // The video to play: the episode's slot (series) or the first entry (movie).
    QString videoAddress(const EpisodePosition &position, const QString &quality) const;

    // The episode after `position`, crossing into the next season that has
    // episodes; none after the last episode of the last such season.
    std::optional<EpisodePosition> nextEpisode(const EpisodePosition &position) const;
    // Whether the position names an existing episode (series) — always true for a movie.
    bool contains(const EpisodePosition &position) const;

    // "1080" when offered, else "720", else "480", else the first offered; empty when none.
    static QString bestQuality(const QStringList &offered);

private:
    bool _series = false;
    SeasonList _seasons;
    QList<PlayOnlineMovie> _movies;
};

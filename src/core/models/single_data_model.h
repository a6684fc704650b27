#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

// The title record and its nested records. Every field is read strictly: an
// absent key or a JSON null gives an empty field, a value of any other JSON
// type than the declared one fails the whole record, and numbers are never
// read from text. Lists that are absent or null are empty; present lists must
// hold objects. Each field carries its key's name in lower camel case.

// A person of the cast or crew.
struct Ctor {
    std::optional<QString> text;  // name
    std::optional<QString> id;    // opens the person's cast page
    std::optional<QString> image; // portrait address

    static Ctor fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Ctor &) const = default;
};

// A labelled entry: genre, country, language, age rating or network.
struct Age {
    std::optional<QString> text; // label shown
    std::optional<qint64> key;   // value used as a search filter

    static Age fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Age &) const = default;
};

// A title tile of the related and collection rows.
struct Related {
    std::optional<qint64> id;
    std::optional<QString> imdbRate;
    std::optional<QString> titleEn;
    std::optional<QString> release;
    std::optional<qint64> dub;
    std::optional<qint64> sub;
    std::optional<QString> starRate;
    std::optional<qint64> onlineplay;
    std::optional<QString> update;
    std::optional<QString> plot;
    std::optional<qint64> isMark;
    std::optional<QString> cover;
    std::optional<QString> poster;
    QList<Age> genre;
    std::optional<qint64> playCurrent;
    std::optional<QString> type;

    bool isDubbed() const;
    bool isSubtitled() const;
    bool isOnlinePlayable() const;
    bool isMarked() const;

    static Related fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Related &) const = default;
};

// One playable version (quality) of one episode.
struct PlayOnlineSeries {
    std::optional<QString> url;
    std::optional<QString> quality; // "480", "720" or "1080", matched by exact text
    std::optional<QString> dub;
    std::optional<QString> title; // the episode's title
    std::optional<QString> enVtt; // English subtitles
    std::optional<QString> faVtt; // Persian subtitles
    std::optional<QString> season;
    std::optional<QString> part;
    std::optional<QString> sub;
    std::optional<qint64> playCurrent; // resume position in whole seconds
    std::optional<QString> aac;        // separate Persian (dubbed) audio track
    std::optional<QString> vtt;        // subtitles that go with the dubbed audio

    // "link" and "sub_en" must be text when present, but are not kept.
    static PlayOnlineSeries fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const PlayOnlineSeries &) const = default;
};

// One playable version of a movie.
struct PlayOnlineMovie {
    std::optional<QString> link;
    std::optional<QString> dub;
    std::optional<QString> quality;
    std::optional<QString> subEn; // English subtitles
    std::optional<QString> sub;   // Persian subtitles
    std::optional<QString> acc;   // separate Persian (dubbed) audio track
    std::optional<QString> vcc;   // subtitles that go with the dubbed audio

    static PlayOnlineMovie fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const PlayOnlineMovie &) const = default;
};

// The online playback lists of a series: seasons of episodes of versions.
// Positions are the zero-based season and episode indexes.
using EpisodeVersions = QList<PlayOnlineSeries>;
using Season = QList<EpisodeVersions>;
using SeasonList = QList<Season>;

// One downloadable episode of an Item.
struct Episode {
    std::optional<QString> e;     // label; numbered by the picker when empty
    std::optional<QString> url;   // video file
    std::optional<QString> sound; // separate audio file

    static Episode fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Episode &) const = default;
};

// One downloadable version.
struct Item {
    std::optional<QString> season;
    std::optional<QString> quality;
    std::optional<QString> count;
    std::optional<QString> size;
    std::optional<QString> description;
    std::optional<QString> dub;
    std::optional<QString> sub;
    std::optional<QString> sound;
    std::optional<QString> subtype;
    std::optional<QString> sample;
    std::optional<QString> encoder;
    std::optional<QString> tag;
    std::optional<QString> url;
    QList<Episode> episodes;

    static Item fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Item &) const = default;
};

// One group of download versions.
struct Sub {
    std::optional<QString> tagText; // "tag-text"
    std::optional<QString> title;
    std::optional<QString> icon;
    std::optional<QString> color;
    QList<Item> items;

    static Sub fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Sub &) const = default;
};

// The download offer of a movie.
struct Movie {
    std::optional<Sub> sub;   // subtitled versions
    std::optional<Sub> empty; // versions without subtitles
    std::optional<Sub> dub;   // dubbed versions

    static Movie fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Movie &) const = default;
};

// The download offer of one season.
struct Series {
    std::optional<QString> count;
    std::optional<QString> status; // shown next to the season
    QList<Item> items;

    static Series fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Series &) const = default;
};

// The download offer.
struct Dl {
    // Season number as text ("00" is the special season) → its offer, in the
    // order the service sent them.
    QList<std::pair<QString, Series>> series;
    std::optional<Movie> movie;

    // The offer of a season key, or nullptr.
    const Series *seriesFor(const QString &key) const;
    QStringList seasonKeys() const;

    static Dl fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Dl &) const = default;
};

// One movie or series.
struct SingleDataModel {
    std::optional<qint64> id;
    std::optional<QString> imdbRate;
    std::optional<QString> titleEn;
    std::optional<QString> title;
    std::optional<QString> release;
    std::optional<qint64> dub;
    std::optional<qint64> sub;
    std::optional<QString> type;
    std::optional<QString> starRate;
    std::optional<qint64> onlineplay;
    std::optional<QString> update;
    std::optional<QString> plot;
    std::optional<qint64> isMark;
    std::optional<QString> cover;
    std::optional<qint64> collectionId;
    std::optional<QString> poster;
    std::optional<QString> dubDescription;
    std::optional<QString> moreDescription;
    std::optional<QString> time;
    std::optional<QString> imdb;
    std::optional<QString> statusText;
    std::optional<QString> imdbVotes;
    std::optional<QString> rotten;
    std::optional<QString> meta;
    std::optional<qint64> playCurrent;
    std::optional<QString> malRate;
    std::optional<QString> malVotes;
    std::optional<QString> starVotes;
    std::optional<QString> trailerUrl;
    std::optional<QString> day;
    std::optional<qint64> commentCount;
    std::optional<QString> mdlRate;
    std::optional<QString> mdlVotes;
    QList<Ctor> director;
    QList<Ctor> actor;
    QList<Age> language;
    QList<Age> age;
    QList<Age> network;
    std::optional<QString> titleFa;
    std::optional<qint64> imdb250Movie;
    std::optional<qint64> imdb250Series;
    std::optional<bool> oscar;
    std::optional<QString> oscarText;
    QList<Age> genre;
    QList<Related> related;
    QList<Related> collection;
    QList<Age> country;
    std::optional<Dl> dl;
    SeasonList playOnlineSeries;       // the regular seasons
    SeasonList playOnlineSeriesBefore; // further (special) seasons
    QList<PlayOnlineMovie> playOnlineMovies;

    // Throws JsonParseError naming the key path when a value has the wrong type.
    static SingleDataModel fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const SingleDataModel &) const = default;

    // A record without an id stands for "no title".
    bool hasTitle() const { return id.has_value(); }
    bool isSeries() const { return type == QStringLiteral("series"); }
    // Integer flags: yes only when exactly 1.
    bool isDubbed() const;
    bool isSubtitled() const;
    bool isOnlinePlayable() const;
    bool isMarked() const;

    // The regular seasons followed by the special ones.
    SeasonList combinedSeasons() const;
    // The number of regular seasons (the length of play_online_series).
    qsizetype regularSeasonCount() const { return playOnlineSeries.size(); }
    // The names of the combined seasons, in order.
    QStringList seasonNames() const;

    // A season's name: "فصل " + (index + 1) below the regular season count, "فصل ویژه" after.
    static QString seasonName(qsizetype index, qsizetype regularSeasonCount);
    // An episode's title, from its first version; empty when it has none.
    static std::optional<QString> episodeTitle(const EpisodeVersions &versions);
};

#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

// The start-up content record and its nested records. Keys that are absent or
// null give empty values; a value of the wrong JSON type fails the whole
// record, except for the fields whose conversion is written next to them.

// A genre entry of the start-up record.
struct Genre {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<qint64> count;
    std::optional<QString> cover;

    static Genre fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Genre &) const = default;
};

// A title tile of the start-up rows.
struct NewMovie {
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
    QList<Genre> genre;
    std::optional<qint64> isMark;
    std::optional<QString> cover;
    std::optional<QString> poster;
    std::optional<QString> type;

    // Integer flags: yes only when exactly 1.
    bool isDubbed() const;
    bool isSubtitled() const;
    bool isOnlinePlayable() const;
    bool isMarked() const;
    bool isSeries() const { return type == QStringLiteral("series"); }

    static NewMovie fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const NewMovie &) const = default;
};

// A title with the user's viewing position.
struct Views {
    std::optional<QString> id;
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
    std::optional<qint64> current; // position reached
    std::optional<QString> time;   // running time
    std::optional<qint64> d;
    std::optional<QString> playId; // media item last played
    std::optional<QString> e;      // episode number
    std::optional<QString> s;      // season number
    std::optional<QString> type;

    bool isDubbed() const;
    bool isSubtitled() const;
    bool isOnlinePlayable() const;
    bool isMarked() const;

    static Views fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Views &) const = default;
};

// Whether password recovery by SMS is offered.
struct ForgetBySms {
    // A boolean gives its own value; the number 1 or the text "1" is yes; anything else no.
    bool enable = false;
    std::optional<QString> formCaption;

    static ForgetBySms fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const ForgetBySms &) const = default;
};

// An entry of the category and search options. Every field is text; a value
// of another JSON type is kept in its compact JSON text form (12 -> "12",
// 7.5 -> "7.5", true -> "true", an object or list -> its JSON text).
struct MenuItem {
    std::optional<QString> title;
    std::optional<QString> catId;
    std::optional<QString> type;
    std::optional<QString> dub;
    std::optional<QString> action;
    std::optional<QString> oscar;
    std::optional<QString> genre;
    std::optional<QString> country;
    std::optional<QString> seriesStatus;
    std::optional<QString> anime;
    std::optional<QString> doc;

    static MenuItem fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const MenuItem &) const = default;
};

// Where a home row's "more" link leads.
struct HomeRowMore {
    std::optional<QString> text;
    std::optional<QString> action;
    // Search filters; every value in text form, null as "". Empty when absent or not an object.
    QMap<QString, QString> searchArgs;

    static HomeRowMore fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const HomeRowMore &) const = default;
};

// One row of the home page. The row's "type" decides the kind of its items.
struct HomeRow {
    using Items = std::variant<QList<NewMovie>, QList<Genre>, QList<Views>>;

    std::optional<QString> type;
    std::optional<QString> title;
    // Genre items for type "genre", Views items for type "view", NewMovie items otherwise.
    Items list;
    bool haveMore = false;
    std::optional<HomeRowMore> more; // empty when absent or not an object

    // The items when the row holds that kind, else an empty list.
    QList<NewMovie> newMovies() const;
    QList<Genre> genres() const;
    QList<Views> views() const;

    static HomeRow fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const HomeRow &) const = default;
};

struct SplashDataModel {
    std::optional<QString> dlUrl;
    std::optional<QString> version; // the service's build number, as text
    std::optional<qint64> onlineplayInterval;
    std::optional<qint64> newNotification;
    QList<NewMovie> updatedSeries;
    QList<NewMovie> updatedSeriesKorean;
    QList<NewMovie> updatedSeriesAnime;
    QList<NewMovie> newMovies;
    QList<NewMovie> topWeek;
    QList<NewMovie> suggested;
    QList<Genre> genre;
    QList<Views> views;
    QList<HomeRow> homeRows;
    std::optional<QString> token;
    std::optional<QString> socTelegram;
    std::optional<QString> socInstagram;
    std::optional<QString> socTwitter;
    std::optional<QString> mainDomain;
    std::optional<QString> captchaUrl;
    // Tri-state switch: empty when absent, null or not recognisable.
    std::optional<bool> affiliateEnable;
    std::optional<ForgetBySms> forgetBySms;
    QList<MenuItem> menu;

    // Throws JsonParseError naming the key path when a value has the wrong type.
    static SplashDataModel fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const SplashDataModel &) const = default;
};

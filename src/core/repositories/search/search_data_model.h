#pragma once

#include "core/models/json_reader.h"
#include "core/models/single_data_model.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// One title summary of a search answer; every field may be missing.
struct Result {
    std::optional<qint64> id;
    std::optional<QString> imdbRate;
    std::optional<QString> titleEn;
    std::optional<QString> release;
    std::optional<qint64> dub; // 1 = dubbed
    std::optional<qint64> sub; // 1 = subtitled
    std::optional<QString> starRate;
    std::optional<qint64> onlineplay; // 1 = playable online
    std::optional<QString> update;    // series progress line
    std::optional<QString> plot;
    std::optional<qint64> isMark;
    std::optional<QString> cover;
    std::optional<QString> poster;
    std::optional<QString> type; // "movie" or "series"
    QList<Age> genre;

    static Result fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Result &) const = default;

    bool isDubbed() const { return isFlagSet(dub); }
    bool isSubtitled() const { return isFlagSet(sub); }
    bool isOnlinePlayable() const { return isFlagSet(onlineplay); }
};

// The answer of "search": how many titles match and one page of them.
struct SearchDataModel {
    std::optional<qint64> found; // shown as 0 when absent
    QList<Result> results;

    static SearchDataModel fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const SearchDataModel &) const = default;
};

// An option whose key is text ("type", "type2", "sort", "imdb").
struct Imdb {
    std::optional<QString> text;
    std::optional<QString> key;

    static Imdb fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Imdb &) const = default;
};

// An option whose key is a number ("genre", "country", "language").
struct Country {
    std::optional<QString> text;
    std::optional<qint64> key;

    static Country fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const Country &) const = default;
};

// One choice of an option sheet: its label and the key sent for it (as text).
struct FilterOption {
    QString text;
    QString key;
    bool operator==(const FilterOption &) const = default;
};

// The answer of "search_fields": the seven option lists of the filters.
struct FilterCategoryDataModel {
    QList<Imdb> type;
    QList<Imdb> type2;
    QList<Imdb> sort;
    QList<Imdb> imdb;
    QList<Country> genre;
    QList<Country> country;
    QList<Country> language;

    // The options of the category sent under `key` ("genre", "sort", ...),
    // keys as text; empty for an unknown category.
    QList<FilterOption> options(const QString &key) const;

    static FilterCategoryDataModel fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const FilterCategoryDataModel &) const = default;
};

#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// One watch-history entry: a title with the last episode watched and how far.
struct ListElement {
    std::optional<QString> id;     // the title's id
    std::optional<QString> playId; // the entry's id, used to delete it
    std::optional<QString> type;
    std::optional<QString> titleEn;
    std::optional<QString> release;
    std::optional<QString> s; // season number, from 1
    std::optional<QString> e; // episode number, from 1
    std::optional<qint64> current;
    std::optional<QString> time; // watched time as the service writes it
    std::optional<qint64> d;     // percentage watched
    std::optional<QString> poster;
    std::optional<QString> imdbRate;
    std::optional<QString> starRate;
    std::optional<QString> update;
    std::optional<QString> plot;
    std::optional<QString> cover;
    std::optional<qint64> dub;
    std::optional<qint64> sub;
    std::optional<qint64> onlineplay;
    std::optional<qint64> isMark;

    bool isSeries() const { return type == QStringLiteral("series"); }

    static ListElement fromJson(const nlohmann::ordered_json &json);
    bool operator==(const ListElement &) const = default;
};

// One page of the watch history.
struct SeenDataModel {
    std::optional<qint64> totalpage;
    QList<ListElement> list;

    static SeenDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const SeenDataModel &) const = default;
};

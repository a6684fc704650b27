/*
 * Holds one page of a ranked chart as plain values: the entries and the number of pages the
 * service announced. Optional fields keep a missing value apart from an empty text or a zero, and
 * the defaulted comparisons cover every field, so a newly added one takes part in equality by
 * itself.
 */
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// One page of a ranked chart.
struct TopsDataModel {
    // One chart entry; every field may be missing.
    struct ListElement {
        std::optional<QString> num; // the place, whatever JSON type it came as
        std::optional<QString> title;
        std::optional<qint64> id;
        std::optional<QString> weeks;
        std::optional<QString> weekend;
        std::optional<QString> gross;
        std::optional<QString> poster;
        std::optional<QString> imdbRate;
        std::optional<QString> titleEn;
        std::optional<QString> release;
        std::optional<qint64> dub;
        std::optional<qint64> sub;
        std::optional<qint64> onlineplay;
        std::optional<qint64> isMark;
        std::optional<QString> starRate;
        std::optional<QString> update;
        std::optional<QString> cover;
        std::optional<QString> plot;

        static ListElement fromJson(const nlohmann::ordered_json &json);
        bool operator==(const ListElement &) const = default;
    };

    QList<ListElement> list;
    // When absent, TopsNotifier::ended can recognise the end only by an empty page.
    std::optional<qint64> totalpage;

    static TopsDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const TopsDataModel &) const = default;
};

#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// The signed-in user's own lists ("user_list").
struct MyArchiveListDataModel {
    // One own list; every field may be missing.
    struct ListElement {
        std::optional<QString> id;
        std::optional<QString> title;
        std::optional<QString> date;
        std::optional<qint64> count;
        QList<QString> images; // image addresses
        // Read when the service sends them, so that editing a list's name
        // does not silently change its privacy, description or kind.
        std::optional<qint64> isPrivate; // 1 = private
        std::optional<QString> description;
        std::optional<QString> type; // "movie" or "series"

        static ListElement fromJson(const nlohmann::ordered_json &json);
        bool operator==(const ListElement &) const = default;
    };

    std::optional<QString> stat;
    std::optional<qint64> totalpage;
    QList<ListElement> list;

    static MyArchiveListDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const MyArchiveListDataModel &) const = default;
};

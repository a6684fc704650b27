#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// One page of the public lists of all users ("list_archive").
struct UsersArchiveListDataModel {
    // One public list; every field may be missing.
    struct Result {
        std::optional<QString> id;
        std::optional<QString> title;
        std::optional<qint64> count;
        std::optional<QString> date;
        std::optional<QString> userName;
        std::optional<QString> userId;
        QList<QString> image; // image addresses

        static Result fromJson(const nlohmann::ordered_json &json);
        bool operator==(const Result &) const = default;
    };

    std::optional<qint64> totalpage;
    QList<Result> results;

    static UsersArchiveListDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const UsersArchiveListDataModel &) const = default;
};

#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// One page of the service's collections ("collection_archive").
struct CollectionArchiveDataModel {
    // One collection; every field may be missing.
    struct Result {
        std::optional<qint64> id;
        std::optional<QString> title;
        std::optional<qint64> count; // number of titles
        std::optional<QString> cover;
        std::optional<QString> image;

        static Result fromJson(const nlohmann::ordered_json &json);
        bool operator==(const Result &) const = default;
    };

    std::optional<qint64> totalpage;
    QList<Result> results;

    static CollectionArchiveDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const CollectionArchiveDataModel &) const = default;
};

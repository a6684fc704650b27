#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// One page of the artists archive.
struct CastArchiveDataModel {
    // One person of the archive; every field may be missing.
    struct ListElement {
        std::optional<qint64> id;
        std::optional<QString> name;
        std::optional<QString> image;
        std::optional<qint64> count;

        static ListElement fromJson(const nlohmann::ordered_json &json);
        bool operator==(const ListElement &) const = default;
    };

    std::optional<qint64> totalpage;
    QList<ListElement> list;

    static CastArchiveDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const CastArchiveDataModel &) const = default;
};

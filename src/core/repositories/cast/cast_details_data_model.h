#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// A person as their page shows them; every field may be missing.
struct CastDetailsDataModel {
    std::optional<QString> name;
    std::optional<QString> imdbUrl;
    std::optional<QString> image;
    std::optional<qint64> count; // number of works

    static CastDetailsDataModel fromJson(const nlohmann::ordered_json &json);
    bool operator==(const CastDetailsDataModel &) const = default;
};

#pragma once

#include <QString>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

// The user's playback preferences as the service keeps them ("user_player").
// Every field is an integer, empty when absent or null; a value of another
// JSON type fails the whole record.
struct PlayerSettingsDataModel {
    std::optional<qint64> quality;     // "quality": preferred quality index
    std::optional<qint64> enable;      // "enable": subtitle type
    std::optional<qint64> size;        // "size": subtitle size index
    std::optional<qint64> color;       // "color": subtitle colour index
    std::optional<qint64> background;  // "background": subtitle background index
    std::optional<qint64> subPosition; // "sub_position": subtitle position
    std::optional<qint64> subEnFa;     // "sub_en_fa": dual captions
    std::optional<qint64> speed;       // "speed": speed index

    static PlayerSettingsDataModel fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    // The field of a service key ("quality", "sub_position", ...); null for
    // an unknown key.
    std::optional<qint64> *field(const QString &key);

    bool operator==(const PlayerSettingsDataModel &) const = default;
};

/*
 * Maps the playback preferences between JSON and typed fields, and gives access to a single field
 * by its service key. The same eight keys appear in the reader, the writer and the lookup, so a
 * new preference has to be added to all three.
 */
#include "core/repositories/player_settings/player_settings_data_model.h"

#include "core/models/json_reader.h"
#include "core/models/json_writer.h"

PlayerSettingsDataModel PlayerSettingsDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    PlayerSettingsDataModel s;
    s.quality = r.integer("quality");
    s.enable = r.integer("enable");
    s.size = r.integer("size");
    s.color = r.integer("color");
    s.background = r.integer("background");
    s.subPosition = r.integer("sub_position");
    s.subEnFa = r.integer("sub_en_fa");
    s.speed = r.integer("speed");
    return s;
}

nlohmann::ordered_json PlayerSettingsDataModel::toJson() const {
    return JsonWriter()
        .put("quality", quality)
        .put("enable", enable)
        .put("size", size)
        .put("color", color)
        .put("background", background)
        .put("sub_position", subPosition)
        .put("sub_en_fa", subEnFa)
        .put("speed", speed)
        .take();
}

// The pointer leads into this very record, so it is valid only while the record lives, and writing
// through it changes the record. Callers must check for null: the data provider skips a saved
// change whose key is not found here.
std::optional<qint64> *PlayerSettingsDataModel::field(const QString &key) {
    if (key == QLatin1String("quality"))
        return &quality;
    if (key == QLatin1String("enable"))
        return &enable;
    if (key == QLatin1String("size"))
        return &size;
    if (key == QLatin1String("color"))
        return &color;
    if (key == QLatin1String("background"))
        return &background;
    if (key == QLatin1String("sub_position"))
        return &subPosition;
    if (key == QLatin1String("sub_en_fa"))
        return &subEnFa;
    if (key == QLatin1String("speed"))
        return &speed;
    return nullptr;
}

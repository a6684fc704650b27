/*
 * Builds a person record from the service's JSON, reading imdbUrl from the member spelled
 * "imdb_url".
 */
#include "core/repositories/cast/cast_details_data_model.h"

#include "core/models/json_reader.h"

CastDetailsDataModel CastDetailsDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    CastDetailsDataModel d;
    d.name = r.text("name");
    d.imdbUrl = r.text("imdb_url");
    d.image = r.text("image");
    d.count = r.integer("count");
    return d;
}

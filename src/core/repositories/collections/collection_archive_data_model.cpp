/*
 * Turns one decoded JSON page of collections into plain structs, with the page reader taking the
 * announced total and handing the "results" entries to `JsonReader::records`; a collection's id
 * and count are read as integers.
 */
#include "core/repositories/collections/collection_archive_data_model.h"

#include "core/models/json_reader.h"

CollectionArchiveDataModel::Result CollectionArchiveDataModel::Result::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    Result e;
    e.id = r.integer("id");
    e.title = r.text("title");
    e.count = r.integer("count");
    e.cover = r.text("cover");
    e.image = r.text("image");
    return e;
}

CollectionArchiveDataModel CollectionArchiveDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    CollectionArchiveDataModel page;
    page.totalpage = r.integer("totalpage");
    page.results = r.records<Result>("results");
    return page;
}

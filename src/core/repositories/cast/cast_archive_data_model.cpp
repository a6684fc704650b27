/*
 * Turns a JSON answer of the artists archive into typed records: the page takes its total from
 * "totalpage" and its entries, as ListElement records, from the "list" member.
 */
#include "core/repositories/cast/cast_archive_data_model.h"

#include "core/models/json_reader.h"

CastArchiveDataModel::ListElement
CastArchiveDataModel::ListElement::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    ListElement e;
    e.id = r.integer("id");
    e.name = r.text("name");
    e.image = r.text("image");
    e.count = r.integer("count");
    return e;
}

CastArchiveDataModel CastArchiveDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    CastArchiveDataModel page;
    page.totalpage = r.integer("totalpage");
    page.list = r.records<ListElement>("list");
    return page;
}

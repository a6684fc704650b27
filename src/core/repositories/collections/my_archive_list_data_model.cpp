/*
 * Reads the signed-in user's own lists from decoded JSON into plain structs: the page's status and
 * total, then the entries under "list".
 */
#include "core/repositories/collections/my_archive_list_data_model.h"

#include "core/models/json_reader.h"

MyArchiveListDataModel::ListElement MyArchiveListDataModel::ListElement::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    ListElement e;
    // Kept as text because `MyArchiveNotifier::deleteItem` compares it with a string id to find
    // the entry to remove.
    e.id = r.text("id");
    e.title = r.text("title");
    e.date = r.text("date");
    e.count = r.integer("count");
    e.images = r.list("images", &JsonReader::toText);
    e.isPrivate = r.integer("is_private");
    e.description = r.text("description");
    e.type = r.text("type");
    return e;
}

MyArchiveListDataModel MyArchiveListDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    MyArchiveListDataModel page;
    page.stat = r.text("stat");
    page.totalpage = r.integer("totalpage");
    page.list = r.records<ListElement>("list");
    return page;
}

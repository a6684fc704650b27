/*
 * Turns one decoded page of all users' public lists into plain structs: the announced page total
 * and the entries under "results".
 */
#include "core/repositories/collections/users_archive_list_data_model.h"

#include "core/models/json_reader.h"

UsersArchiveListDataModel::Result UsersArchiveListDataModel::Result::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    Result e;
    // List and user ids are read as text, whereas a collection's id is read as an integer.
    e.id = r.text("id");
    e.title = r.text("title");
    e.count = r.integer("count");
    e.date = r.text("date");
    e.userName = r.text("user_name");
    e.userId = r.text("user_id");
    // The key is singular, yet it is read as a list of texts.
    e.image = r.list("image", &JsonReader::toText);
    return e;
}

UsersArchiveListDataModel UsersArchiveListDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    UsersArchiveListDataModel page;
    page.totalpage = r.integer("totalpage");
    page.results = r.records<Result>("results");
    return page;
}

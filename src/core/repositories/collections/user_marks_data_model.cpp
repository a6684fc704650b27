/*
 * Reads one watchlist page from decoded JSON, turning the entries under "list" into the `Result`
 * records that search uses.
 */
#include "core/repositories/collections/user_marks_data_model.h"

#include "core/models/json_reader.h"

UserMarksDataModel UserMarksDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    UserMarksDataModel page;
    page.stat = r.text("stat");
    page.totalpage = r.integer("totalpage");
    page.list = r.records<Result>("list");
    return page;
}

/*
 * Converts the service's chart answer into typed records. TopsDataModel::fromJson reads the page
 * and has each element of "list" read by ListElement::fromJson; the snake_case keys of the answer
 * are mapped to member names here, so a renamed key needs a change only in this place.
 */
#include "core/repositories/tops/tops_data_model.h"

#include "core/models/json_reader.h"

TopsDataModel::ListElement TopsDataModel::ListElement::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    ListElement e;
    // Read with anyText, unlike the other texts, because the place may come as a number or as
    // text.
    e.num = r.anyText("num");
    e.title = r.text("title");
    e.id = r.integer("id");
    e.weeks = r.text("weeks");
    e.weekend = r.text("weekend");
    e.gross = r.text("gross");
    e.poster = r.text("poster");
    e.imdbRate = r.text("imdb_rate");
    e.titleEn = r.text("title_en");
    e.release = r.text("release");
    e.dub = r.integer("dub");
    e.sub = r.integer("sub");
    e.onlineplay = r.integer("onlineplay");
    e.isMark = r.integer("is_mark");
    e.starRate = r.text("star_rate");
    e.update = r.text("update");
    e.cover = r.text("cover");
    e.plot = r.text("plot");
    return e;
}

TopsDataModel TopsDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    TopsDataModel page;
    page.list = r.records<ListElement>("list");
    page.totalpage = r.integer("totalpage");
    return page;
}

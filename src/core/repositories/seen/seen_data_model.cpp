/*
 * Turns the service's watch-history JSON into a page of entries, reading both levels through
 * JsonReader into optional fields.
 */
#include "core/repositories/seen/seen_data_model.h"

#include "core/models/json_reader.h"

// Numbers the service sends as text, such as "s", "e" and the ratings, are read as text, while the
// flags and progress values are read as integers. A field added to the struct needs its line here;
// the defaulted equality picks it up by itself.
ListElement ListElement::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    ListElement e;
    e.id = r.text("id");
    e.playId = r.text("play_id");
    e.type = r.text("type");
    e.titleEn = r.text("title_en");
    e.release = r.text("release");
    e.s = r.text("s");
    e.e = r.text("e");
    e.current = r.integer("current");
    e.time = r.text("time");
    e.d = r.integer("d");
    e.poster = r.text("poster");
    e.imdbRate = r.text("imdb_rate");
    e.starRate = r.text("star_rate");
    e.update = r.text("update");
    e.plot = r.text("plot");
    e.cover = r.text("cover");
    e.dub = r.integer("dub");
    e.sub = r.integer("sub");
    e.onlineplay = r.integer("onlineplay");
    e.isMark = r.integer("is_mark");
    return e;
}

SeenDataModel SeenDataModel::fromJson(const nlohmann::ordered_json &json) {
    const JsonReader r(json);
    SeenDataModel page;
    page.totalpage = r.integer("totalpage");
    page.list = r.records<ListElement>("list");
    return page;
}

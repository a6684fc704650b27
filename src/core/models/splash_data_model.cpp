/*
 * Converts the start-up answer, with its title lists, home rows, menu and settings, between JSON
 * and structs. SplashDataModel::fromJson() is the entry point and reads the nested records through
 * their own fromJson(). Most fields are read strictly, but a few switches, the menu entries and
 * parts of the home rows accept several forms, and the helpers below turn the switches into
 * booleans. Writing gives the settled form: a switch that came as "1" leaves as true, which the
 * same helpers read back unchanged.
 */
#include "core/models/splash_data_model.h"

#include "core/models/json_reader.h"
#include "core/models/json_writer.h"

using Json = nlohmann::ordered_json;

namespace {

// Expects a JSON text; both callers test is_string() first.
QString trimmedLower(const Json &text) {
    return JsonReader::toText(text).trimmed().toLower();
}

// "affiliate_enable": a boolean as it is, a number yes unless 0, the texts
// "true"/"1" and "false"/"0" (any case, blanks around them ignored); anything
// else says nothing.
std::optional<bool> tristateSwitch(const Json *value) {
    // No value gives an empty optional, which is kept apart from an explicit no and which toJson()
    // leaves out.
    if (!value)
        return std::nullopt;
    if (value->is_boolean())
        return value->get<bool>();
    // Reading as double covers whole and fractional numbers alike: 0.5 counts as yes, where an
    // integer read would cut it to 0.
    if (value->is_number())
        return value->get<double>() != 0;
    if (value->is_string()) {
        // " TRUE " becomes "true" and matches below.
        const QString text = trimmedLower(*value);
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
    }
    // Reached by other texts, such as "yes" or "2", and also by null, arrays and objects.
    return std::nullopt;
}

// "have_more": a boolean as it is, a number yes unless 0, the texts "true"
// and "1" yes; anything else, also an absent key, no.
bool lenientSwitch(const Json *value) {
    // Unlike tristateSwitch(), this one has to settle on an answer, so whatever is missing or
    // unknown becomes no.
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number())
        return value->get<double>() != 0;
    if (value->is_string()) {
        const QString text = trimmedLower(*value);
        // Texts are judged more narrowly than numbers: the number 2 is yes, but the text "2" is
        // no.
        return text == QLatin1String("true") || text == QLatin1String("1");
    }
    return false;
}

// "forget_by_sms.enable": a boolean as it is; only the number 1 or the text "1" is yes.
bool oneSwitch(const Json *value) {
    // The narrowest of the three switches: the number 2 and the text "true" are both no here,
    // though lenientSwitch() takes them as yes.
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    // The comparison is made on doubles, so 1.0 counts as well as 1.
    if (value->is_number())
        return value->get<double>() == 1;
    // The text is compared as it stands, without trimming, so " 1" is no. get_ref() avoids a copy
    // but throws on any other JSON type, hence the check before it.
    if (value->is_string())
        return value->get_ref<const std::string &>() == "1";
    return false;
}

} // namespace

Genre Genre::fromJson(const Json &json) {
    const JsonReader r(json);
    Genre g;
    g.id = r.integer("id");
    g.name = r.text("name");
    g.count = r.integer("count");
    g.cover = r.text("cover");
    return g;
}

Json Genre::toJson() const {
    return JsonWriter().put("id", id).put("name", name).put("count", count).put("cover", cover).take();
}

// The same rule as for the other title records: the stored integer is tested here and written back
// untouched by toJson().
bool NewMovie::isDubbed() const {
    return isFlagSet(dub);
}
bool NewMovie::isSubtitled() const {
    return isFlagSet(sub);
}
bool NewMovie::isOnlinePlayable() const {
    return isFlagSet(onlineplay);
}
bool NewMovie::isMarked() const {
    return isFlagSet(isMark);
}

// Close to Related in the title model, but "genre" holds Genre records here, with id, name, count
// and cover, instead of Age entries with text and key.
NewMovie NewMovie::fromJson(const Json &json) {
    const JsonReader r(json);
    NewMovie m;
    m.id = r.integer("id");
    m.imdbRate = r.text("imdb_rate");
    m.titleEn = r.text("title_en");
    m.release = r.text("release");
    m.dub = r.integer("dub");
    m.sub = r.integer("sub");
    m.starRate = r.text("star_rate");
    m.onlineplay = r.integer("onlineplay");
    m.update = r.text("update");
    m.plot = r.text("plot");
    m.genre = r.records<Genre>("genre");
    m.isMark = r.integer("is_mark");
    m.cover = r.text("cover");
    m.poster = r.text("poster");
    m.type = r.text("type");
    return m;
}

Json NewMovie::toJson() const {
    return JsonWriter()
        .put("id", id)
        .put("imdb_rate", imdbRate)
        .put("title_en", titleEn)
        .put("release", release)
        .put("dub", dub)
        .put("sub", sub)
        .put("star_rate", starRate)
        .put("onlineplay", onlineplay)
        .put("update", update)
        .put("plot", plot)
        .put("genre", genre)
        .put("is_mark", isMark)
        .put("cover", cover)
        .put("poster", poster)
        .put("type", type)
        .take();
}

// Although the id of a view is text, its flags are integers as in NewMovie, so the same test
// applies.
bool Views::isDubbed() const {
    return isFlagSet(dub);
}
bool Views::isSubtitled() const {
    return isFlagSet(sub);
}
bool Views::isOnlinePlayable() const {
    return isFlagSet(onlineplay);
}
bool Views::isMarked() const {
    return isFlagSet(isMark);
}

Views Views::fromJson(const Json &json) {
    const JsonReader r(json);
    Views v;
    // Text here, while NewMovie reads "id" as an integer; a number under this key fails the
    // record, and code that matches views to titles has to convert.
    v.id = r.text("id");
    v.imdbRate = r.text("imdb_rate");
    v.titleEn = r.text("title_en");
    v.release = r.text("release");
    v.dub = r.integer("dub");
    v.sub = r.integer("sub");
    v.starRate = r.text("star_rate");
    v.onlineplay = r.integer("onlineplay");
    v.update = r.text("update");
    v.plot = r.text("plot");
    v.isMark = r.integer("is_mark");
    v.cover = r.text("cover");
    v.poster = r.text("poster");
    v.current = r.integer("current");
    v.time = r.text("time");
    v.d = r.integer("d");
    v.playId = r.text("play_id");
    v.e = r.text("e");
    v.s = r.text("s");
    v.type = r.text("type");
    return v;
}

// Each field leaves with the JSON type that fromJson() demands, "id" as text included, so the
// result can be read back.
Json Views::toJson() const {
    return JsonWriter()
        .put("id", id)
        .put("imdb_rate", imdbRate)
        .put("title_en", titleEn)
        .put("release", release)
        .put("dub", dub)
        .put("sub", sub)
        .put("star_rate", starRate)
        .put("onlineplay", onlineplay)
        .put("update", update)
        .put("plot", plot)
        .put("is_mark", isMark)
        .put("cover", cover)
        .put("poster", poster)
        .put("current", current)
        .put("time", time)
        .put("d", d)
        .put("play_id", playId)
        .put("e", e)
        .put("s", s)
        .put("type", type)
        .take();
}

ForgetBySms ForgetBySms::fromJson(const Json &json) {
    const JsonReader r(json);
    ForgetBySms f;
    // find() hands over the raw value, because a strict boolean read would reject the number 1 and
    // the text "1". An absent key gives no.
    f.enable = oneSwitch(r.find("enable"));
    f.formCaption = r.text("form_caption");
    return f;
}

// "enable" is written as a JSON boolean whichever form it arrived in.
Json ForgetBySms::toJson() const {
    return JsonWriter().put("enable", enable).put("form_caption", formCaption).take();
}

// Menu entries use anyText() for every key instead of the strict text() of the other records;
// moving a key to text() would narrow what the menu accepts.
MenuItem MenuItem::fromJson(const Json &json) {
    const JsonReader r(json);
    MenuItem m;
    m.title = r.anyText("title");
    m.catId = r.anyText("cat_id");
    m.type = r.anyText("type");
    m.dub = r.anyText("dub");
    m.action = r.anyText("action");
    m.oscar = r.anyText("oscar");
    m.genre = r.anyText("genre");
    m.country = r.anyText("country");
    m.seriesStatus = r.anyText("series_status");
    m.anime = r.anyText("anime");
    m.doc = r.anyText("doc");
    return m;
}

Json MenuItem::toJson() const {
    return JsonWriter()
        .put("title", title)
        .put("cat_id", catId)
        .put("type", type)
        .put("dub", dub)
        .put("action", action)
        .put("oscar", oscar)
        .put("genre", genre)
        .put("country", country)
        .put("series_status", seriesStatus)
        .put("anime", anime)
        .put("doc", doc)
        .take();
}

HomeRowMore HomeRowMore::fromJson(const Json &json) {
    const JsonReader r(json);
    HomeRowMore m;
    m.text = r.text("text");
    m.action = r.text("action");
    // Anything but an object is ignored without an error and leaves the arguments empty. The test
    // must come before items(), which would walk an array too and use its positions as argument
    // names.
    if (const Json *args = r.find("search_args"); args && args->is_object()) {
        // A null argument keeps its key and gets an empty text: {"type": "movie", "dub": null}
        // gives two entries, the second one empty.
        for (const auto &[key, value] : args->items())
            m.searchArgs.insert(QString::fromStdString(key),
                                value.is_null() ? QString() : JsonReader::anyToText(value));
    }
    return m;
}

Json HomeRowMore::toJson() const {
    // Starts as an object and not as null, so put() writes "search_args": {} even without
    // arguments. An argument that arrived as null goes out as "".
    Json args = Json::object();
    for (auto it = searchArgs.cbegin(); it != searchArgs.cend(); ++it)
        args[it.key().toStdString()] = it.value().toStdString();
    return JsonWriter().put("text", text).put("action", action).put("search_args", args).take();
}

QList<NewMovie> HomeRow::newMovies() const {
    // get_if() gives nullptr when the row holds another kind of item, where std::get() would
    // throw. The caller then receives an empty list, the same as for an empty row of the right
    // kind.
    const auto *items = std::get_if<QList<NewMovie>>(&list);
    return items ? *items : QList<NewMovie>();
}

QList<Genre> HomeRow::genres() const {
    // Filled only for rows of type "genre".
    const auto *items = std::get_if<QList<Genre>>(&list);
    return items ? *items : QList<Genre>();
}

QList<Views> HomeRow::views() const {
    // Filled only for rows of type "view".
    const auto *items = std::get_if<QList<Views>>(&list);
    return items ? *items : QList<Views>();
}

HomeRow HomeRow::fromJson(const Json &json) {
    const JsonReader r(json);
    HomeRow row;
    row.type = r.text("type");
    row.title = r.text("title");
    // The row's items are lenient: a "list" that is not a list gives no items
    // and elements that are not objects are skipped; the objects themselves
    // are read strictly.
    static const Json noList;
    const Json *items = r.find("list");
    // Both sides are const lvalues, so this refers to the arriving list without copying it; noList
    // is static and outlives the reference.
    const Json &value = items ? *items : noList;
    JsonParseError::within("list", [&] {
        // The type, read above, picks the record used for the items, so it must be set before this
        // point. The match is exact: "Genre", an unknown type or no type at all falls through to
        // NewMovie. An object that does not fit the chosen record still throws, with "list" in its
        // path.
        if (row.type == QLatin1String("genre"))
            row.list = JsonReader::objectsOf(value, &JsonReader::toRecord<Genre>);
        else if (row.type == QLatin1String("view"))
            row.list = JsonReader::objectsOf(value, &JsonReader::toRecord<Views>);
        else
            row.list = JsonReader::objectsOf(value, &JsonReader::toRecord<NewMovie>);
    });
    row.haveMore = lenientSwitch(r.find("have_more"));
    // A "more" that is not an object is dropped silently, but once it is an object, a wrong type
    // under "text" or "action" fails the row.
    if (const Json *more = r.find("more"); more && more->is_object())
        row.more = JsonParseError::within("more", [&] { return HomeRowMore::fromJson(*more); });
    return row;
}

Json HomeRow::toJson() const {
    // One generic lambda handles whichever list the row holds. The result is an array even when
    // empty, so "list" is written each time, and "type" next to it lets fromJson() choose the same
    // record again.
    const Json items = std::visit([](const auto &l) { return JsonWriter::toValue(l); }, list);
    return JsonWriter()
        .put("type", type)
        .put("title", title)
        .put("list", items)
        .put("have_more", haveMore)
        .put("more", more)
        .take();
}

SplashDataModel SplashDataModel::fromJson(const Json &json) {
    const JsonReader r(json);
    SplashDataModel m;
    m.dlUrl = r.text("dl_url");
    m.version = r.text("version");
    m.onlineplayInterval = r.integer("onlineplay_interval");
    m.newNotification = r.integer("new_notification");
    m.updatedSeries = r.records<NewMovie>("updated_series");
    m.updatedSeriesKorean = r.records<NewMovie>("updated_series_korean");
    m.updatedSeriesAnime = r.records<NewMovie>("updated_series_anime");
    m.newMovies = r.records<NewMovie>("new_movies");
    m.topWeek = r.records<NewMovie>("top_week");
    m.suggested = r.records<NewMovie>("suggested");
    m.genre = r.records<Genre>("genre");
    m.views = r.records<Views>("views");
    // The leniency of a row applies to its own items only: home_rows goes through records() like
    // the other lists here, so an element that is not an object fails the whole answer.
    m.homeRows = r.records<HomeRow>("home_rows");
    m.token = r.text("token");
    m.socTelegram = r.text("soc_telegram");
    m.socInstagram = r.text("soc_instagram");
    m.socTwitter = r.text("soc_twitter");
    m.mainDomain = r.text("main_domain");
    m.captchaUrl = r.text("captcha_url");
    // Passed on raw because the strict boolean() would refuse the number and text forms that
    // tristateSwitch() accepts.
    m.affiliateEnable = tristateSwitch(r.find("affiliate_enable"));
    // An absent key leaves this empty, which differs from a record that is present with its switch
    // off.
    m.forgetBySms = r.record<ForgetBySms>("forget_by_sms");
    m.menu = r.records<MenuItem>("menu");
    return m;
}

// "affiliate_enable" appears only when an answer was recognised, and then as a boolean; the title
// lists, the home rows and the menu appear even when empty.
Json SplashDataModel::toJson() const {
    return JsonWriter()
        .put("dl_url", dlUrl)
        .put("version", version)
        .put("onlineplay_interval", onlineplayInterval)
        .put("new_notification", newNotification)
        .put("updated_series", updatedSeries)
        .put("updated_series_korean", updatedSeriesKorean)
        .put("updated_series_anime", updatedSeriesAnime)
        .put("new_movies", newMovies)
        .put("top_week", topWeek)
        .put("suggested", suggested)
        .put("genre", genre)
        .put("views", views)
        .put("home_rows", homeRows)
        .put("token", token)
        .put("soc_telegram", socTelegram)
        .put("soc_instagram", socInstagram)
        .put("soc_twitter", socTwitter)
        .put("main_domain", mainDomain)
        .put("captcha_url", captchaUrl)
        .put("affiliate_enable", affiliateEnable)
        .put("forget_by_sms", forgetBySms)
        .put("menu", menu)
        .take();
}

/*
 * Converts between the service's search JSON and the typed models. Reading goes through JsonReader
 * and writing through JsonWriter under the same key names, so a key changed in a fromJson must
 * change in its toJson too. For the filter sheets, options flattens the two kinds of option,
 * text-keyed and number-keyed, into a single form.
 */
#include "core/repositories/search/search_data_model.h"

#include "core/models/json_reader.h"
#include "core/models/json_writer.h"

using Json = nlohmann::ordered_json;

Result Result::fromJson(const Json &json) {
    const JsonReader r(json);
    Result x;
    x.id = r.integer("id");
    // Ratings are read as text, as is star_rate below, while dub, sub and onlineplay are integers,
    // the form that isDubbed and its siblings test.
    x.imdbRate = r.text("imdb_rate");
    x.titleEn = r.text("title_en");
    x.release = r.text("release");
    x.dub = r.integer("dub");
    x.sub = r.integer("sub");
    x.starRate = r.text("star_rate");
    x.onlineplay = r.integer("onlineplay");
    x.update = r.text("update");
    x.plot = r.text("plot");
    x.isMark = r.integer("is_mark");
    x.cover = r.text("cover");
    x.poster = r.text("poster");
    x.type = r.text("type");
    x.genre = r.records<Age>("genre");
    return x;
}

Json Result::toJson() const {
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
        .put("type", type)
        .put("genre", genre)
        .take();
}

SearchDataModel SearchDataModel::fromJson(const Json &json) {
    const JsonReader r(json);
    SearchDataModel x;
    // Independent of the number of results below: 120 found with 20 results is an ordinary page.
    x.found = r.integer("found");
    x.results = r.records<Result>("results");
    return x;
}

Json SearchDataModel::toJson() const {
    return JsonWriter().put("found", found).put("results", results).take();
}

Imdb Imdb::fromJson(const Json &json) {
    const JsonReader r(json);
    // The order must follow the declaration, text before key. Both are optional strings, so
    // swapping them would still compile.
    return Imdb{r.text("text"), r.text("key")};
}

Json Imdb::toJson() const {
    return JsonWriter().put("text", text).put("key", key).take();
}

Country Country::fromJson(const Json &json) {
    const JsonReader r(json);
    // The key is read as a number here; numberKeyed turns it into text when the options are
    // listed.
    return Country{r.text("text"), r.integer("key")};
}

Json Country::toJson() const {
    return JsonWriter().put("text", text).put("key", key).take();
}

namespace {

// Each option gives exactly one entry, in the same order. A missing label or key becomes an empty
// string instead of dropping the option.
QList<FilterOption> textKeyed(const QList<Imdb> &options) {
    QList<FilterOption> out;
    for (const Imdb &o : options)
        out.append(FilterOption{o.text.value_or(QString()), o.key.value_or(QString())});
    return out;
}

QList<FilterOption> numberKeyed(const QList<Country> &options) {
    QList<FilterOption> out;
    // Key 12 becomes "12". A missing key gives empty text and not "0", which keeps it apart from a
    // real key of 0.
    for (const Country &o : options)
        out.append(FilterOption{o.text.value_or(QString()), o.key ? QString::number(*o.key) : QString()});
    return out;
}

} // namespace

// Matches the key exactly, so "Genre" finds nothing. The result is built anew on each call and
// does not follow later changes to the model.
QList<FilterOption> FilterCategoryDataModel::options(const QString &key) const {
    // A new category needs a branch here as well as in fromJson and toJson, with textKeyed for
    // Imdb lists and numberKeyed for Country lists. Without the branch its options come back empty
    // and no error is raised.
    if (key == QLatin1String("type"))
        return textKeyed(type);
    if (key == QLatin1String("type2"))
        return textKeyed(type2);
    if (key == QLatin1String("sort"))
        return textKeyed(sort);
    if (key == QLatin1String("imdb"))
        return textKeyed(imdb);
    if (key == QLatin1String("genre"))
        return numberKeyed(genre);
    if (key == QLatin1String("country"))
        return numberKeyed(country);
    if (key == QLatin1String("language"))
        return numberKeyed(language);
    return {};
}

FilterCategoryDataModel FilterCategoryDataModel::fromJson(const Json &json) {
    const JsonReader r(json);
    FilterCategoryDataModel x;
    x.type = r.records<Imdb>("type");
    x.type2 = r.records<Imdb>("type2");
    x.sort = r.records<Imdb>("sort");
    x.imdb = r.records<Imdb>("imdb");
    // From here on the keys are numbers, hence Country; the four lists above have text keys and
    // use Imdb.
    x.genre = r.records<Country>("genre");
    x.country = r.records<Country>("country");
    x.language = r.records<Country>("language");
    return x;
}

Json FilterCategoryDataModel::toJson() const {
    return JsonWriter()
        .put("type", type)
        .put("type2", type2)
        .put("sort", sort)
        .put("imdb", imdb)
        .put("genre", genre)
        .put("country", country)
        .put("language", language)
        .take();
}

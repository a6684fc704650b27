/*
 * Converts a title record between JSON and nested structs, and works out season and episode names
 * from it. Each fromJson() puts a JsonReader over its object and reads nested records through
 * their own fromJson(), so one call on SingleDataModel walks the whole tree. The toJson() methods
 * walk it back through JsonWriter, where the order of the put() calls becomes the order of the
 * keys. Every key is spelled once per direction, and the two spellings have to agree for a record
 * to survive a round trip. Empty optionals are left out on writing, while empty lists come out as
 * [].
 */
#include "core/models/single_data_model.h"

#include "core/models/json_reader.h"
#include "core/models/json_writer.h"

using Json = nlohmann::ordered_json;

namespace {

// One season of a season list: a list of episodes, each a list of version objects.
Season readSeason(const Json &season) {
    // The outer toList() splits a season into episodes and the inner one turns each episode into
    // PlayOnlineSeries records. Used as the element reader of r.list(), which adds the season
    // level, it makes [[[a, b]]] one season with one episode in two versions.
    return JsonReader::toList(season, [](const Json &episode) {
        return JsonReader::toList(episode, &JsonReader::toRecord<PlayOnlineSeries>);
    });
}

} // namespace

Ctor Ctor::fromJson(const Json &json) {
    const JsonReader r(json);
    Ctor c;
    c.text = r.text("text");
    c.id = r.text("id");
    c.image = r.text("image");
    return c;
}

Json Ctor::toJson() const {
    // take() moves the object out of the temporary writer, so it has to be the last call of the
    // chain.
    return JsonWriter().put("text", text).put("id", id).put("image", image).take();
}

Age Age::fromJson(const Json &json) {
    const JsonReader r(json);
    Age a;
    a.text = r.text("text");
    a.key = r.integer("key");
    return a;
}

Json Age::toJson() const {
    return JsonWriter().put("text", text).put("key", key).take();
}

// These flags stay integers in the record and are judged only here: 1 is yes, while 0, 2 and an
// absent value are no. The three tests below follow the same rule.
bool Related::isDubbed() const {
    return isFlagSet(dub);
}
bool Related::isSubtitled() const {
    return isFlagSet(sub);
}
bool Related::isOnlinePlayable() const {
    return isFlagSet(onlineplay);
}
bool Related::isMarked() const {
    return isFlagSet(isMark);
}

// The tile has its own shorter field set and repeats the key names and types of SingleDataModel,
// so a change to a shared key usually concerns both.
Related Related::fromJson(const Json &json) {
    const JsonReader r(json);
    Related m;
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
    m.isMark = r.integer("is_mark");
    m.cover = r.text("cover");
    m.poster = r.text("poster");
    m.genre = r.records<Age>("genre");
    m.playCurrent = r.integer("play_current");
    m.type = r.text("type");
    return m;
}

Json Related::toJson() const {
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
        .put("genre", genre)
        .put("play_current", playCurrent)
        .put("type", type)
        .take();
}

// Here "dub" and "sub" are texts, unlike the integer flags of the same name in Related and
// SingleDataModel, so isFlagSet() does not apply to them.
PlayOnlineSeries PlayOnlineSeries::fromJson(const Json &json) {
    const JsonReader r(json);
    PlayOnlineSeries v;
    v.url = r.text("url");
    v.quality = r.text("quality");
    v.dub = r.text("dub");
    v.title = r.text("title");
    v.enVtt = r.text("en_vtt");
    v.faVtt = r.text("fa_vtt");
    v.season = r.text("season");
    v.part = r.text("part");
    v.sub = r.text("sub");
    v.playCurrent = r.integer("play_current");
    v.aac = r.text("aac");
    v.vtt = r.text("vtt");
    // Checked for their type only; the program has no use for their values.
    (void)r.text("link");
    (void)r.text("sub_en");
    return v;
}

// A record that arrived with "link" or "sub_en" is written without them, since no field holds
// their values.
Json PlayOnlineSeries::toJson() const {
    return JsonWriter()
        .put("url", url)
        .put("quality", quality)
        .put("dub", dub)
        .put("title", title)
        .put("en_vtt", enVtt)
        .put("fa_vtt", faVtt)
        .put("season", season)
        .put("part", part)
        .put("sub", sub)
        .put("play_current", playCurrent)
        .put("aac", aac)
        .put("vtt", vtt)
        .take();
}

// The keys differ from those of an episode version: the address is under "link" instead of "url",
// the separate audio under "acc" instead of "aac", and its subtitles under "vcc" instead of "vtt".
PlayOnlineMovie PlayOnlineMovie::fromJson(const Json &json) {
    const JsonReader r(json);
    PlayOnlineMovie v;
    v.link = r.text("link");
    v.dub = r.text("dub");
    v.quality = r.text("quality");
    v.subEn = r.text("sub_en");
    v.sub = r.text("sub");
    v.acc = r.text("acc");
    v.vcc = r.text("vcc");
    return v;
}

Json PlayOnlineMovie::toJson() const {
    return JsonWriter()
        .put("link", link)
        .put("dub", dub)
        .put("quality", quality)
        .put("sub_en", subEn)
        .put("sub", sub)
        .put("acc", acc)
        .put("vcc", vcc)
        .take();
}

Episode Episode::fromJson(const Json &json) {
    const JsonReader r(json);
    Episode e;
    e.e = r.text("e");
    e.url = r.text("url");
    e.sound = r.text("sound");
    return e;
}

Json Episode::toJson() const {
    return JsonWriter().put("e", e).put("url", url).put("sound", sound).take();
}

// "count" and "size" are taken as text, and "count" is not compared with the number of episodes
// read.
Item Item::fromJson(const Json &json) {
    const JsonReader r(json);
    Item i;
    i.season = r.text("season");
    i.quality = r.text("quality");
    i.count = r.text("count");
    i.size = r.text("size");
    i.description = r.text("description");
    i.dub = r.text("dub");
    i.sub = r.text("sub");
    i.sound = r.text("sound");
    i.subtype = r.text("subtype");
    i.sample = r.text("sample");
    i.encoder = r.text("encoder");
    i.tag = r.text("tag");
    i.url = r.text("url");
    i.episodes = r.records<Episode>("episodes");
    return i;
}

// "episodes" is written even when the list is empty, so an item that arrived without the key
// leaves with "episodes": [].
Json Item::toJson() const {
    return JsonWriter()
        .put("season", season)
        .put("quality", quality)
        .put("count", count)
        .put("size", size)
        .put("description", description)
        .put("dub", dub)
        .put("sub", sub)
        .put("sound", sound)
        .put("subtype", subtype)
        .put("sample", sample)
        .put("encoder", encoder)
        .put("tag", tag)
        .put("url", url)
        .put("episodes", episodes)
        .take();
}

Sub Sub::fromJson(const Json &json) {
    const JsonReader r(json);
    Sub s;
    // This key has a hyphen where the others use underscores; toJson() must spell it the same way.
    s.tagText = r.text("tag-text");
    s.title = r.text("title");
    s.icon = r.text("icon");
    s.color = r.text("color");
    s.items = r.records<Item>("items");
    return s;
}

Json Sub::toJson() const {
    return JsonWriter()
        .put("tag-text", tagText)
        .put("title", title)
        .put("icon", icon)
        .put("color", color)
        .put("items", items)
        .take();
}

// An absent group stays an empty optional and is not written again. That differs from a group that
// is present but holds nothing, which is written as {"items": []}.
Movie Movie::fromJson(const Json &json) {
    const JsonReader r(json);
    Movie m;
    m.sub = r.record<Sub>("sub");
    m.empty = r.record<Sub>("empty");
    m.dub = r.record<Sub>("dub");
    return m;
}

Json Movie::toJson() const {
    return JsonWriter().put("sub", sub).put("empty", empty).put("dub", dub).take();
}

Series Series::fromJson(const Json &json) {
    const JsonReader r(json);
    Series s;
    s.count = r.text("count");
    s.status = r.text("status");
    s.items = r.records<Item>("items");
    return s;
}

Json Series::toJson() const {
    return JsonWriter().put("count", count).put("status", status).put("items", items).take();
}

// A linear search that compares the exact text, so "1" does not find "01"; the first match wins.
// The pointer refers into the series list and holds only until that list is changed or the Dl goes
// away.
const Series *Dl::seriesFor(const QString &key) const {
    for (const auto &[seasonKey, offer] : series) {
        if (seasonKey == key)
            return &offer;
    }
    return nullptr;
}

// Keys keep the order of the series list, so position i here belongs to series[i].
QStringList Dl::seasonKeys() const {
    QStringList keys;
    keys.reserve(series.size());
    for (const auto &entry : series)
        keys.append(entry.first);
    return keys;
}

Dl Dl::fromJson(const Json &json) {
    const JsonReader r(json);
    Dl d;
    // "series" is an object keyed by season instead of an array, so it is walked by hand and not
    // with records().
    if (const Json *seasons = r.find("series")) {
        // The nested within() calls build the key path of an error: a wrong value in season "01"
        // is reported below "series" and then "01". The type check sits inside the first call so
        // that its own error also names "series".
        JsonParseError::within("series", [&] {
            // This check has to come before items(), which would also walk an array and hand out
            // "0", "1" and so on as if they were season keys.
            if (!seasons->is_object())
                throw JsonReader::mismatch("object", *seasons);
            // ordered_json iterates in the order the keys arrived.
            for (const auto &item : seasons->items()) {
                // A reference into the parsed document, not a copy; the lambda below uses it
                // within the same pass of the loop.
                const nlohmann::ordered_json &value = item.value();
                d.series.append({QString::fromStdString(item.key()),
                                 JsonParseError::within(jsonKeySegment(item.key()),
                                                        [&] { return Series::fromJson(value); })});
            }
        });
    }
    d.movie = r.record<Movie>("movie");
    return d;
}

// The pair list becomes an object again, and ordered_json keeps the seasons in list order. Because
// seasons starts as an object and not as null, put() writes "series": {} even when there are no
// seasons.
Json Dl::toJson() const {
    Json seasons = Json::object();
    // Object keys are unique: if the list held the same key twice, the later offer would replace
    // the earlier one while keeping its position.
    for (const auto &[key, offer] : series)
        seasons[key.toStdString()] = offer.toJson();
    return JsonWriter().put("series", seasons).put("movie", movie).take();
}

// The integer is kept as received and toJson() writes it back unchanged, so a 2 leaves as 2
// although it reads as no.
bool SingleDataModel::isDubbed() const {
    return isFlagSet(dub);
}
bool SingleDataModel::isSubtitled() const {
    return isFlagSet(sub);
}
bool SingleDataModel::isOnlinePlayable() const {
    return isFlagSet(onlineplay);
}
bool SingleDataModel::isMarked() const {
    return isFlagSet(isMark);
}

// Builds a new list. An index below regularSeasonCount() points into the regular seasons, and
// subtracting that count from a higher one gives the position among the special seasons. With 3
// regular and 2 special seasons, index 4 is special season 1, counted from zero.
SeasonList SingleDataModel::combinedSeasons() const {
    return playOnlineSeries + playOnlineSeriesBefore;
}

QStringList SingleDataModel::seasonNames() const {
    // Only the sizes are needed, so the joined list is not built. The total must still match
    // combinedSeasons(), so that name i belongs to season i.
    const qsizetype total = playOnlineSeries.size() + playOnlineSeriesBefore.size();
    QStringList names;
    names.reserve(total);
    // With 2 regular seasons and 1 special one, i runs from 0 to 2 and gives the names for season
    // 1, season 2 and the special season.
    for (qsizetype i = 0; i < total; ++i)
        names.append(seasonName(i, regularSeasonCount()));
    return names;
}

// The index counts from zero through the combined seasons. With a count of 2, index 1 gives number
// 2 and index 2 already gives the special name; with a count of 0, index 0 does too. Special
// seasons all share one name, so a name cannot serve as a key for a season.
QString SingleDataModel::seasonName(qsizetype index, qsizetype regularSeasonCount) {
    if (index < regularSeasonCount)
        return QStringLiteral("فصل") + QLatin1Char(' ') + QString::number(index + 1);
    return QStringLiteral("فصل ویژه");
}

std::optional<QString> SingleDataModel::episodeTitle(const EpisodeVersions &versions) {
    // first() requires a non-empty list, so this check has to stay ahead of it.
    if (versions.isEmpty())
        return std::nullopt;
    // Only the first version is consulted: if it has no title the result is empty, even when a
    // later version has one.
    return versions.first().title;
}

// The first value of a wrong type throws, so the caller gets either a complete model or none. The
// order of the reads only decides which of several errors is reported.
SingleDataModel SingleDataModel::fromJson(const Json &json) {
    const JsonReader r(json);
    SingleDataModel m;
    m.id = r.integer("id");
    m.imdbRate = r.text("imdb_rate");
    m.titleEn = r.text("title_en");
    m.title = r.text("title");
    m.release = r.text("release");
    m.dub = r.integer("dub");
    m.sub = r.integer("sub");
    m.type = r.text("type");
    m.starRate = r.text("star_rate");
    m.onlineplay = r.integer("onlineplay");
    m.update = r.text("update");
    m.plot = r.text("plot");
    m.isMark = r.integer("is_mark");
    m.cover = r.text("cover");
    m.collectionId = r.integer("collection_id");
    m.poster = r.text("poster");
    m.dubDescription = r.text("dub_description");
    m.moreDescription = r.text("more_description");
    m.time = r.text("time");
    m.imdb = r.text("imdb");
    m.statusText = r.text("status_text");
    m.imdbVotes = r.text("imdb_votes");
    m.rotten = r.text("rotten");
    m.meta = r.text("meta");
    m.playCurrent = r.integer("play_current");
    m.malRate = r.text("mal_rate");
    m.malVotes = r.text("mal_votes");
    m.starVotes = r.text("star_votes");
    m.trailerUrl = r.text("trailer_url");
    m.day = r.text("day");
    m.commentCount = r.integer("comment_count");
    m.mdlRate = r.text("mdl_rate");
    m.mdlVotes = r.text("mdl_votes");
    m.director = r.records<Ctor>("director");
    m.actor = r.records<Ctor>("actor");
    // Age serves for all labelled lists of a title: language, age, network, genre and country.
    m.language = r.records<Age>("language");
    m.age = r.records<Age>("age");
    m.network = r.records<Age>("network");
    m.titleFa = r.text("title_fa");
    m.imdb250Movie = r.integer("imdb_250_movie");
    m.imdb250Series = r.integer("imdb_250_series");
    // A real JSON boolean, unlike the integer flags such as "dub"; a 1 here is a type error.
    m.oscar = r.boolean("oscar");
    m.oscarText = r.text("oscar_text");
    m.genre = r.records<Age>("genre");
    m.related = r.records<Related>("related");
    m.collection = r.records<Related>("collection");
    m.country = r.records<Age>("country");
    // Stays an empty optional for a title without a download offer, which differs from an offer
    // that has no seasons and no movie.
    m.dl = r.record<Dl>("dl");
    // Both season lists use the same reader and so have the same shape, which lets
    // combinedSeasons() join them.
    m.playOnlineSeries = r.list("play_online_series", &readSeason);
    m.playOnlineSeriesBefore = r.list("play_online_series_before", &readSeason);
    m.playOnlineMovies = r.records<PlayOnlineMovie>("play_online_movies");
    return m;
}

// The two season lists are written under separate keys, so the split that regularSeasonCount()
// depends on survives a round trip. Their three levels need no code of their own, because
// JsonWriter::toValue() calls itself for each inner list until it reaches the PlayOnlineSeries
// records.
Json SingleDataModel::toJson() const {
    return JsonWriter()
        .put("id", id)
        .put("imdb_rate", imdbRate)
        .put("title_en", titleEn)
        .put("title", title)
        .put("release", release)
        .put("dub", dub)
        .put("sub", sub)
        .put("type", type)
        .put("star_rate", starRate)
        .put("onlineplay", onlineplay)
        .put("update", update)
        .put("plot", plot)
        .put("is_mark", isMark)
        .put("cover", cover)
        .put("collection_id", collectionId)
        .put("poster", poster)
        .put("dub_description", dubDescription)
        .put("more_description", moreDescription)
        .put("time", time)
        .put("imdb", imdb)
        .put("status_text", statusText)
        .put("imdb_votes", imdbVotes)
        .put("rotten", rotten)
        .put("meta", meta)
        .put("play_current", playCurrent)
        .put("mal_rate", malRate)
        .put("mal_votes", malVotes)
        .put("star_votes", starVotes)
        .put("trailer_url", trailerUrl)
        .put("day", day)
        .put("comment_count", commentCount)
        .put("mdl_rate", mdlRate)
        .put("mdl_votes", mdlVotes)
        .put("director", director)
        .put("actor", actor)
        .put("language", language)
        .put("age", age)
        .put("network", network)
        .put("title_fa", titleFa)
        .put("imdb_250_movie", imdb250Movie)
        .put("imdb_250_series", imdb250Series)
        .put("oscar", oscar)
        .put("oscar_text", oscarText)
        .put("genre", genre)
        .put("related", related)
        .put("collection", collection)
        .put("country", country)
        .put("dl", dl)
        .put("play_online_series", playOnlineSeries)
        .put("play_online_series_before", playOnlineSeriesBefore)
        .put("play_online_movies", playOnlineMovies)
        .take();
}

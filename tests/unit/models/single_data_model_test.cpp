/*
 * Checks the record of a single title: reading it, writing it back, its yes/no flags and its
 * season lists. Two tests load a full fixture, check chosen fields and compare the written JSON
 * with the source, so reader and writer are held to each other. Others start from small documents,
 * or from a fixture with one value replaced, to fix what counts as empty, what fails and under
 * which path. The season tests fill the model's lists directly and check how regular and special
 * seasons are joined and named.
 */
#include "core/models/json_parse_error.h"
#include "core/models/single_data_model.h"
#include "model_fixtures.h"

#include <gtest/gtest.h>

namespace {

using modelfixtures::Json;

// Expected labels: regular seasons are numbered from 1, while the special seasons share one label
// without a number.
const QString season1 = QStringLiteral("فصل 1");
const QString special = QStringLiteral("فصل ویژه");

TEST(SingleDataModel, ReadsAFullSeriesRecordAndWritesItBackUnchanged) {
    const Json fixture = modelfixtures::load("single_series.json");
    // Throws on a wrong type anywhere in the record, so reaching the checks below already shows
    // that the whole fixture was readable.
    const SingleDataModel m = SingleDataModel::fromJson(fixture);

    EXPECT_TRUE(m.hasTitle());
    EXPECT_EQ(m.id, 501);
    EXPECT_TRUE(m.isSeries());
    EXPECT_TRUE(m.isDubbed());
    EXPECT_TRUE(m.isOnlinePlayable());
    EXPECT_FALSE(m.isMarked());
    EXPECT_EQ(m.collectionId, 44);
    EXPECT_EQ(m.imdb250Movie, 0);
    EXPECT_EQ(m.imdb250Series, 17);
    EXPECT_EQ(m.oscar, false);
    EXPECT_EQ(m.malRate, QString(""));
    EXPECT_EQ(m.titleFa, QStringLiteral("سریال نمونه یک"));
    // ASSERT, not EXPECT, guards the indexing that follows: going past the end of a QList would
    // stop the whole test program.
    ASSERT_EQ(m.actor.size(), 2);
    EXPECT_EQ(m.actor[1].id, QStringLiteral("p-22"));
    EXPECT_FALSE(m.actor[1].image);
    EXPECT_EQ(m.genre.size(), 2);
    EXPECT_EQ(m.genre[1].key, 8);
    ASSERT_EQ(m.related.size(), 1);
    EXPECT_EQ(m.related[0].playCurrent, 300);
    EXPECT_TRUE(m.related[0].isMarked());
    EXPECT_FALSE(m.related[0].isDubbed());

    ASSERT_EQ(m.playOnlineSeries.size(), 1);
    ASSERT_EQ(m.playOnlineSeries[0].size(), 2);
    // The three indexes are season, episode and version. This is the first version of the first
    // episode; [0][0][1] is the same episode in quality 720.
    const PlayOnlineSeries &first = m.playOnlineSeries[0][0][0];
    EXPECT_EQ(first.quality, QStringLiteral("480"));
    EXPECT_EQ(first.playCurrent, 95);
    EXPECT_EQ(first.aac, QStringLiteral("https://media.example.invalid/501/s1e1.fa.m4a"));
    EXPECT_EQ(m.playOnlineSeries[0][0][1].quality, QStringLiteral("720"));
    EXPECT_FALSE(m.playOnlineSeries[0][0][1].aac);
    // episodeTitle takes the versions of one episode, so two indexes are enough here.
    EXPECT_EQ(SingleDataModel::episodeTitle(m.playOnlineSeries[0][1]), QStringLiteral("راه"));
    EXPECT_TRUE(m.playOnlineMovies.isEmpty());

    ASSERT_TRUE(m.dl);
    EXPECT_FALSE(m.dl->movie);
    // Looked up by the season's key, which is text, and not by position. An unknown key such as
    // "3" gives a null pointer, hence the ASSERT before it is used.
    const Series *latest = m.dl->seriesFor(QStringLiteral("10"));
    ASSERT_TRUE(latest);
    ASSERT_EQ(latest->items.size(), 1);
    EXPECT_EQ(latest->items[0].encoder, QStringLiteral("نمونه"));
    ASSERT_EQ(latest->items[0].episodes.size(), 2);
    EXPECT_EQ(latest->items[0].episodes[1].e, QString(""));
    EXPECT_FALSE(latest->items[0].episodes[1].sound);
    EXPECT_EQ(m.dl->seriesFor(QStringLiteral("00"))->status, QStringLiteral("ویژه"));
    EXPECT_EQ(m.dl->seriesFor(QStringLiteral("3")), nullptr);

    // Comparing indented text covers key order as well as values, and a failure shows the lines
    // that differ. A key added to the fixture must therefore also be written by toJson, in the
    // same place, or this fails.
    EXPECT_EQ(m.toJson().dump(2), fixture.dump(2));
    // Reading the written JSON again must give an equal model.
    EXPECT_EQ(SingleDataModel::fromJson(m.toJson()), m);
}

// The counterpart for a film: the versions sit in a flat list, the download offer is under movie,
// and both the season list and the download series stay empty.
TEST(SingleDataModel, ReadsAMovieRecordWithItsDownloadOfferAndVersions) {
    const Json fixture = modelfixtures::load("single_movie.json");
    const SingleDataModel m = SingleDataModel::fromJson(fixture);

    EXPECT_FALSE(m.isSeries());
    EXPECT_FALSE(m.isDubbed()); // "dub": 2 is not the flag value 1
    EXPECT_TRUE(m.isSubtitled());
    EXPECT_TRUE(m.isMarked());
    EXPECT_EQ(m.playCurrent, 1834);
    EXPECT_EQ(m.oscar, true);
    EXPECT_FALSE(m.starRate);
    ASSERT_EQ(m.playOnlineMovies.size(), 2);
    EXPECT_EQ(m.playOnlineMovies[0].acc, QStringLiteral("https://media.example.invalid/601/fa.m4a"));
    EXPECT_EQ(m.playOnlineMovies[0].subEn, QStringLiteral("https://media.example.invalid/601/en.vtt"));
    EXPECT_FALSE(m.playOnlineMovies[1].acc);
    EXPECT_EQ(m.regularSeasonCount(), 0);
    EXPECT_TRUE(m.seasonNames().isEmpty());

    // The left side is tested first, so an empty dl is never dereferenced.
    ASSERT_TRUE(m.dl && m.dl->movie);
    EXPECT_TRUE(m.dl->series.isEmpty());
    ASSERT_TRUE(m.dl->movie->sub);
    EXPECT_EQ(m.dl->movie->sub->tagText, QStringLiteral("زیرنویس"));
    EXPECT_EQ(m.dl->movie->sub->items[0].quality, QStringLiteral("1080"));
    EXPECT_FALSE(m.dl->movie->empty);
    // An offer without items is kept as an empty offer instead of being dropped; otherwise the
    // written JSON would lose the key.
    ASSERT_TRUE(m.dl->movie->dub);
    EXPECT_TRUE(m.dl->movie->dub->items.isEmpty());

    EXPECT_EQ(m.toJson().dump(2), fixture.dump(2));
}

TEST(SingleDataModel, AbsentAndNullKeysGiveTheEmptyRecord) {
    // A response without a title: "stat" is not a field of the record and is ignored.
    const SingleDataModel statOnly = SingleDataModel::fromJson(Json::parse(R"({"stat": "ok"})"));
    // The default-constructed model is the measure of empty: a record in which nothing was read
    // must equal it.
    EXPECT_EQ(statOnly, SingleDataModel());
    EXPECT_FALSE(statOnly.hasTitle());
    EXPECT_FALSE(statOnly.dl);
    EXPECT_TRUE(statOnly.genre.isEmpty());
    EXPECT_TRUE(statOnly.combinedSeasons().isEmpty());

    // Starting from the full fixture sets each of its top-level keys to null at once, including
    // lists and nested records. The loop variable refers to the element itself, so the assignment
    // changes the document.
    Json nulls = modelfixtures::load("single_series.json");
    for (auto &[key, value] : nulls.items())
        value = nullptr;
    EXPECT_EQ(SingleDataModel::fromJson(nulls), SingleDataModel());

    // Nested records follow the same rule.
    EXPECT_EQ(Dl::fromJson(Json::parse(R"({"series": null, "movie": null})")), Dl());
    EXPECT_EQ(Item::fromJson(Json::parse(R"({"episodes": null, "url": null})")), Item());
    EXPECT_EQ(PlayOnlineSeries::fromJson(Json::parse(R"({"link": null, "sub_en": null, "aac": null})")),
              PlayOnlineSeries());
}

// The flags are integers in the JSON, and 2 or -1 is accepted as a value but does not mean yes.
TEST(SingleDataModel, IntegerFlagsMeanYesOnlyForOne) {
    const struct {
        const char *value;
        bool yes;
    } cases[] = {{"1", true}, {"0", false}, {"2", false}, {"-1", false}, {"null", false}};
    for (const auto &c : cases) {
        const Json v = Json::parse(c.value);
        // The same value goes under four keys, so a flag that followed another rule would stand
        // out. nlohmann turns a braced list of pairs that start with a text into an object.
        const SingleDataModel m =
            SingleDataModel::fromJson(Json{{"dub", v}, {"sub", v}, {"onlineplay", v}, {"is_mark", v}});
        EXPECT_EQ(m.isDubbed(), c.yes) << c.value;
        EXPECT_EQ(m.isSubtitled(), c.yes) << c.value;
        EXPECT_EQ(m.isOnlinePlayable(), c.yes) << c.value;
        EXPECT_EQ(m.isMarked(), c.yes) << c.value;
        EXPECT_EQ(Related::fromJson(Json{{"onlineplay", v}}).isOnlinePlayable(), c.yes) << c.value;
    }
    // An absent key gives the same answer as null.
    EXPECT_FALSE(SingleDataModel::fromJson(Json::object()).isOnlinePlayable());
}

TEST(SingleDataModel, AValueOfTheWrongTypeFailsTheRecord) {
    // Each case changes a fresh copy of the fixture, so the faults do not add up and the message
    // can only come from the one patched value. This relies on the unpatched fixture being
    // readable. In a pointer such as /dl/series/10, the 10 is a key, because series is an object;
    // the message therefore shows it quoted, as dl.series["10"], while list positions appear bare,
    // as items[0].
    modelfixtures::expectParseErrors(
        modelfixtures::load("single_series.json"),
        {
            {"/imdb_rate", "7.5", "imdb_rate: expected text, got float (7.5)"},
            {"/id", "\"501\"", "id: expected integer, got text (\"501\")"},
            {"/collection_id", "44.0", "collection_id: expected integer, got float (44.0)"},
            {"/dub", "true", "dub: expected integer, got boolean (true)"},
            {"/play_current", "\"0\"", "play_current: expected integer, got text (\"0\")"},
            {"/oscar", "0", "oscar: expected boolean, got integer (0)"},
            {"/oscar", "\"false\"", "oscar: expected boolean, got text (\"false\")"},
            {"/release", "2021", "release: expected text, got integer (2021)"},
            {"/genre", "{}", "genre: expected list, got object"},
            {"/actor/1", "\"بازیگر\"", "actor[1]: expected object, got text (\"بازیگر\")"},
            {"/country/0/key", "\"98\"", "country[0].key: expected integer, got text (\"98\")"},
            {"/related/0/genre/0/key", "3.5", "related[0].genre[0].key: expected integer, got float (3.5)"},
            {"/dl", "[]", "dl: expected object, got list"},
            {"/dl/series", "[]", "dl.series: expected object, got list"},
            {"/dl/series/2/count", "10", "dl.series[\"2\"].count: expected text, got integer (10)"},
            {"/dl/series/00", "\"x\"", "dl.series[\"00\"]: expected object, got text (\"x\")"},
            {"/dl/series/10/items/0/episodes/1/url", "3",
             "dl.series[\"10\"].items[0].episodes[1].url: expected text, got integer (3)"},
            {"/dl/movie", "1", "dl.movie: expected object, got integer (1)"},
            {"/play_online_series", "{}", "play_online_series: expected list, got object"},
            {"/play_online_series/0/0", "{}", "play_online_series[0][0]: expected list, got object"},
            {"/play_online_series/0/1/0", "[]", "play_online_series[0][1][0]: expected object, got list"},
            {"/play_online_series/0/1/0/play_current", "\"0\"",
             "play_online_series[0][1][0].play_current: expected integer, got text (\"0\")"},
            {"/play_online_series/0/0/1/link", "12",
             "play_online_series[0][0][1].link: expected text, got integer (12)"},
            {"/play_online_series/0/0/1/sub_en", "false",
             "play_online_series[0][0][1].sub_en: expected text, got boolean (false)"},
            {"/play_online_series_before/0/0/0/quality", "720",
             "play_online_series_before[0][0][0].quality: expected text, got integer (720)"},
            {"/play_online_movies", "[7]", "play_online_movies[0]: expected object, got integer (7)"},
        },
        [](const Json &json) { SingleDataModel::fromJson(json); });
}

// The two keys are checked for type on reading, as the error cases above show, but are neither
// stored nor written. Reading and writing back therefore drops them, and a fixture used for the
// round trip cannot contain them.
TEST(SingleDataModel, SeriesVersionChecksLinkAndSubEnWithoutKeepingThem) {
    const PlayOnlineSeries plain =
        PlayOnlineSeries::fromJson(Json::parse(R"({"url": "u", "quality": "720"})"));
    const PlayOnlineSeries extra = PlayOnlineSeries::fromJson(Json::parse(
        R"({"url": "u", "quality": "720", "link": "https://x.invalid/a.mp4", "sub_en": "e.vtt"})"));
    EXPECT_EQ(extra, plain);
    EXPECT_EQ(extra.toJson().dump(), R"({"url":"u","quality":"720"})");
}

TEST(SingleDataModel, DownloadSeasonsKeepTheServiceOrder) {
    // The order 10, 2, 1, 00 matches neither a sort by text, which would start with 00, nor a
    // rising sort by number, so a container that sorts its keys would fail here.
    const Json json =
        Json::parse(R"({"series": {"10": {"count": "8"}, "2": {}, "1": {"status": "کامل"}, "00": {}}})");
    const Dl dl = Dl::fromJson(json);
    EXPECT_EQ(dl.seasonKeys(), (QStringList{"10", "2", "1", "00"}));
    EXPECT_EQ(dl.seriesFor(QStringLiteral("10"))->count, QStringLiteral("8"));
    EXPECT_EQ(dl.seriesFor(QStringLiteral("1"))->status, QStringLiteral("کامل"));

    // Written back, the order stays (ordered_json would otherwise allow any order).
    const Json writtenJson = dl.toJson();
    std::vector<std::string> written;
    // Loops over a named document because items() only refers to the JSON it is called on; a
    // temporary made inside the loop header could be gone before the first step.
    for (const auto &[key, value] : writtenJson["series"].items())
        written.push_back(key);
    EXPECT_EQ(written, (std::vector<std::string>{"10", "2", "1", "00"}));

    // A second order that sorting would change: by text as well as by number, 00 comes before 1.
    const Dl twoKeys = Dl::fromJson(Json::parse(R"({"series": {"1": {}, "00": {}}})"));
    EXPECT_EQ(twoKeys.seasonKeys(), (QStringList{"1", "00"}));
}

// A season list of n seasons whose single episode is titled with a marker.
SeasonList seasons(int count, const QString &marker) {
    // For a count of 2 and the marker b, the titles are b0 and b1. A count of 0 gives an empty
    // list.
    SeasonList list;
    for (int i = 0; i < count; ++i) {
        PlayOnlineSeries version;
        version.title = marker + QString::number(i);
        // The braces build one season holding one episode, which holds one version.
        list.append(Season{EpisodeVersions{version}});
    }
    return list;
}

// Regular seasons come first and the ones from the "before" list follow. With two of each, the
// names are two numbered labels and then the special label twice, so names are not unique and
// cannot serve as keys.
TEST(SingleDataModel, CombinedSeasonListAndSeasonNames) {
    const struct {
        int regular;
        int before;
        QStringList names;
    } cases[] = {
        {0, 0, {}},
        {1, 0, {season1}},
        {1, 1, {season1, special}},
        {3, 0, {season1, QStringLiteral("فصل 2"), QStringLiteral("فصل 3")}},
        {0, 2, {special, special}},
        {2, 2, {season1, QStringLiteral("فصل 2"), special, special}},
    };
    for (const auto &c : cases) {
        // The lists are assigned directly, without JSON, so the counts can vary without a fixture
        // for each.
        SingleDataModel m;
        m.playOnlineSeries = seasons(c.regular, QStringLiteral("r"));
        m.playOnlineSeriesBefore = seasons(c.before, QStringLiteral("b"));
        EXPECT_EQ(m.regularSeasonCount(), c.regular);
        EXPECT_EQ(m.seasonNames(), c.names) << c.regular << "+" << c.before;

        const SeasonList combined = m.combinedSeasons();
        ASSERT_EQ(combined.size(), c.regular + c.before);
        // The marker letter shows which list a season came from. With two regular seasons, index 2
        // must be b0, since 2 - 2 = 0: the special part keeps its own order, counted from its
        // start.
        for (int i = 0; i < combined.size(); ++i) {
            const QString expected =
                i < c.regular ? QStringLiteral("r%1").arg(i) : QStringLiteral("b%1").arg(i - c.regular);
            EXPECT_EQ(SingleDataModel::episodeTitle(combined[i][0]), expected);
        }
    }

    // From the fixture: one regular season and one special season.
    const SingleDataModel fixture = SingleDataModel::fromJson(modelfixtures::load("single_series.json"));
    EXPECT_EQ(fixture.regularSeasonCount(), 1);
    EXPECT_EQ(fixture.seasonNames(), (QStringList{season1, special}));
    // With one regular season, index 1 of the combined list is the first special season, and 0
    // picks its first episode.
    EXPECT_EQ(SingleDataModel::episodeTitle(fixture.combinedSeasons()[1][0]), QStringLiteral("ویژه نوروز"));

    // Names for an index given with the player's own regular season count.
    EXPECT_EQ(SingleDataModel::seasonName(9, 10), QStringLiteral("فصل 10"));
    EXPECT_EQ(SingleDataModel::seasonName(10, 10), special);
    EXPECT_EQ(SingleDataModel::seasonName(0, 0), special);
    // An episode without versions has no title; the empty list must not be indexed.
    EXPECT_EQ(SingleDataModel::episodeTitle(EpisodeVersions()), std::nullopt);
}

} // namespace

// What a series remembers of the audio, captions and quality chosen in its
// player: the stored entry itself (real local store in the test's scratch
// folder), and a session started on the scripted engine with that memory.

#include "core/playback/player_preferences.h"
#include "core/playback/player_session.h"
#include "core/playback/series_playback_memory.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_backend.h"
#include "core/store/store_keys.h"
#include "scripted_media_engine.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QVariant>

namespace {

using json = nlohmann::ordered_json;

QString key() { return QString::fromLatin1(StoreKeys::seriesPlayback); }

// Reads the raw JSON past SeriesPlaybackMemory, so a test sees exactly what was written.
// ordered_json keeps insertion order, so comparing dump() also pins the order of series and of
// fields.
json stored() { return testsupport::await(LocalStorageCore().read(key())); }
// Plants any value, even one that remember() would not write, which is how the tests set up
// damaged content and a full store.
void store(json value) { testsupport::await(LocalStorageCore().save(key(), std::move(value))); }
SeriesChoices recall(const QString &postId) { return testsupport::await(SeriesPlaybackMemory::recall(postId)); }
void remember(const QString &postId, SeriesChoices choices) {
    testsupport::await(SeriesPlaybackMemory::remember(postId, std::move(choices)));
}

// Arguments go in the order audio, subtitle, dual, quality. An empty one means "not chosen", which
// differs from 0: 0 is a real choice (the dub, Persian captions, 480).
SeriesChoices choices(std::optional<int> audio, std::optional<int> subtitle, std::optional<int> dual,
                      std::optional<int> quality) {
    SeriesChoices c;
    c.audioType = audio;
    c.subtitleType = subtitle;
    c.dualCaptions = dual;
    c.quality = quality;
    return c;
}

// The entry is removed on both sides of a test: before it, so that the exact dumps start from
// nothing, and after it, so that other tests using the same store find no choices.
class SeriesMemoryStore : public ::testing::Test {
protected:
    void SetUp() override { testsupport::await(LocalStorageCore().remove(key())); }
    void TearDown() override { testsupport::await(LocalStorageCore().remove(key())); }
};

} // namespace

// ---- the entry --------------------------------------------------------------

TEST(SeriesChoicesJson, ReadsOnlyIntegersInRange) {
    struct Case {
        const char *name;
        json entry;
        SeriesChoices expected;
    };
    // Each field is checked on its own against its range: audio 2, subtitle -1, dual 5 and quality
    // 3 are just outside or beyond it and come back empty. There is no conversion either: "0" is
    // text, 1.0 a floating-point number and true a boolean, so none of them counts as an integer.
    // An entry that is no object reads as no choices and does not throw.
    const Case cases[] = {
        {"all four", json{{"audio", 0}, {"subtitle", 1}, {"dual", 1}, {"quality", 2}}, choices(0, 1, 1, 2)},
        {"some", json{{"subtitle", 2}}, choices({}, 2, {}, {})},
        {"out of range", json{{"audio", 2}, {"subtitle", -1}, {"dual", 5}, {"quality", 3}}, SeriesChoices{}},
        {"wrong types", json{{"audio", "0"}, {"subtitle", 1.0}, {"dual", true}, {"quality", nullptr}}, SeriesChoices{}},
        {"array", json::array({0, 1}), SeriesChoices{}},
        {"text", json("dub"), SeriesChoices{}},
        {"null", json(), SeriesChoices{}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SeriesChoices::fromJson(c.entry), c.expected);
    }
    // The empty subtitle is left out of the JSON, not written as null.
    EXPECT_EQ(choices(0, {}, 1, 2).toJson().dump(), R"({"audio":0,"dual":1,"quality":2})");
}

TEST(SeriesChoicesJson, PanelPreferencesThatBelongToTheSeries) {
    struct Case {
        const char *key;
        int value;
        std::optional<SeriesChoices> expected;
    };
    // Three of the panel's keys belong to the series, and the names differ from those in the
    // entry: "enable" becomes subtitle and "sub_en_fa" becomes dual. The look of the captions and
    // the speed give nullopt, so a caller must test the result before using it.
    const Case cases[] = {
        {"enable", 1, choices({}, 1, {}, {})},   {"sub_en_fa", 1, choices({}, {}, 1, {})},
        {"quality", 2, choices({}, {}, {}, 2)},  {"size", 3, std::nullopt},
        {"color", 1, std::nullopt},              {"background", 2, std::nullopt},
        {"sub_position", 2, std::nullopt},       {"speed", 3, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(SeriesChoices::forPreference(QString::fromLatin1(c.key), c.value), c.expected);
    }
}

// ---- the store ----------------------------------------------------------------

TEST_F(SeriesMemoryStore, AChoiceIsSavedAtOnceAndMergedWithEarlierOnes) {
    remember(QStringLiteral("2001"), choices(0, {}, {}, {}));
    EXPECT_EQ(stored().dump(), R"({"2001":{"audio":0}})") << "visible to the next read without any exit step";
    // The empty audio and dual here mean "no change": audio 0 from the first call stays, and the
    // entry becomes audio 0, subtitle 1, quality 2.
    remember(QStringLiteral("2001"), choices({}, 1, {}, 2));
    remember(QStringLiteral("2002"), choices({}, 2, {}, {}));
    EXPECT_EQ(stored().dump(), R"({"2001":{"audio":0,"subtitle":1,"quality":2},"2002":{"subtitle":2}})");
    EXPECT_EQ(recall(QStringLiteral("2001")), choices(0, 1, {}, 2));
    // An unknown series and an empty post id both give empty choices, not an error.
    EXPECT_EQ(recall(QStringLiteral("2003")), SeriesChoices{});
    EXPECT_EQ(recall(QString()), SeriesChoices{});

    // On disk, as a new process would read it.
    ASSERT_TRUE(LocalStorageCore::flush());
    // The flush has to come first, because a backend reopened from disk can only show what has
    // been written there.
    StoreBackend::instance().reopenFromDisk();
    EXPECT_EQ(recall(QStringLiteral("2002")), choices({}, 2, {}, {}));
}

TEST_F(SeriesMemoryStore, DamagedContentIsNoMemoryAndTheNextChoiceReplacesIt) {
    struct Case {
        const char *name;
        json value;
        SeriesChoices expected2001; // what survives for 2001
        const char *afterChoice;    // the stored value after a choice for 2001
    };
    // A top-level value that is no object is replaced whole. Inside an object the damage stays
    // local: a bad entry for 2001 leaves series 9 alone, and a bad field leaves its neighbours
    // alone, so subtitle 1 outlives audio 9 and the text quality. In the "9" case 2001 was stored
    // first and ends up last, since saving a choice makes its series the most recent.
    const Case cases[] = {
        {"text", json("{broken"), SeriesChoices{}, R"({"2001":{"dual":1}})"},
        {"array", json::array({1, 2}), SeriesChoices{}, R"({"2001":{"dual":1}})"},
        {"number", json(7), SeriesChoices{}, R"({"2001":{"dual":1}})"},
        {"entry not an object", json{{"2001", "dub"}, {"9", {{"audio", 0}}}}, SeriesChoices{},
         R"({"9":{"audio":0},"2001":{"dual":1}})"},
        {"fields out of range", json{{"2001", {{"audio", 9}, {"quality", "1080"}, {"subtitle", 1}}}},
         choices({}, 1, {}, {}), R"({"2001":{"subtitle":1,"dual":1}})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store(c.value);
        EXPECT_EQ(recall(QStringLiteral("2001")), c.expected2001);
        // The write starts from what could be read, so the unusable fields disappear from the
        // store with the first new choice instead of being carried along.
        remember(QStringLiteral("2001"), choices({}, {}, 1, {}));
        EXPECT_EQ(stored().dump(), c.afterChoice);
    }
}

TEST_F(SeriesMemoryStore, KeepsTheMostRecentlyUsedSeriesOnly) {
    // The order of the object's members is the order of use, oldest first. Filling it with 1 to
    // capacity therefore makes series 1 the next to be dropped.
    json full = json::object();
    for (int id = 1; id <= SeriesPlaybackMemory::capacity; ++id)
        full[std::to_string(id)] = json{{"quality", 0}};
    store(full);
    // Watching series 1 again makes it the most recent; 2 is the oldest now.
    EXPECT_EQ(recall(QStringLiteral("1")), choices({}, {}, {}, 0));
    // This is entry number capacity + 1, so one has to go. The recall above moved 1 to the end,
    // which leaves 2 in front.
    remember(QStringLiteral("new"), choices(1, {}, {}, {}));
    const json after = stored();
    EXPECT_EQ(after.size(), std::size_t(SeriesPlaybackMemory::capacity));
    EXPECT_FALSE(after.contains("2")) << "the least recently used is dropped";
    EXPECT_TRUE(after.contains("1"));
    // The last member is the most recently used one.
    EXPECT_EQ(std::prev(after.end()).key(), "new");
    EXPECT_EQ(recall(QStringLiteral("2")), SeriesChoices{});
}

// ---- a session with the memory ---------------------------------------------------

namespace {

// The texts name the episode and quality, so a test can tell from the engine's video which version
// was opened: version(2, "1080", true) has the url "e2-1080". Without a dub, aac and vtt stay
// empty.
PlayOnlineSeries version(int episode, const QString &quality, bool dub) {
    PlayOnlineSeries v;
    v.quality = quality;
    v.url = QStringLiteral("e%1-%2").arg(episode).arg(quality);
    v.faVtt = QStringLiteral("e%1-fa.vtt").arg(episode);
    v.enVtt = QStringLiteral("e%1-en.vtt").arg(episode);
    if (dub) {
        v.aac = QStringLiteral("e%1-dub.m4a").arg(episode);
        v.vtt = QStringLiteral("e%1-dub.vtt").arg(episode);
    }
    return v;
}

// Episodes 1 and 2 in 480/720/1080 with a dub; episode 3 only in 720, without a dub.
SeasonList series() {
    // One empty season is created up front, so that seasons[0] exists for the appends below.
    SeasonList seasons(1);
    for (int e = 1; e <= 2; ++e)
        seasons[0] << EpisodeVersions{version(e, "480", true), version(e, "720", true), version(e, "1080", true)};
    seasons[0] << EpisodeVersions{version(3, "720", false)};
    return seasons;
}

// The episode is an index from 0, while the urls count from 1: seriesArgs(id, 1) opens "e2-...",
// and index 2 is the episode that exists only in 720.
PlayerRouteArguments seriesArgs(const QString &postId, int episode) {
    PlayerRouteArguments args;
    args.isSeries = true;
    args.seriesData = QVariant::fromValue(series());
    args.selectedSeasonIndex = 0;
    args.selectedEpisodeIndex = episode;
    args.seriesName = QStringLiteral("Harbour");
    args.postID = postId;
    args.dataCount = 1;
    return args;
}

// Both qualities exist, but only 720 has a dub and captions. The film could therefore start
// dubbed, which makes the check for undubbed audio mean something.
PlayerRouteArguments filmArgs() {
    PlayOnlineMovie v480, v720;
    v480.quality = QStringLiteral("480");
    v480.link = QStringLiteral("film-480");
    v720.quality = QStringLiteral("720");
    v720.link = QStringLiteral("film-720");
    v720.acc = QStringLiteral("film-dub.m4a");
    v720.sub = QStringLiteral("film-fa.vtt");
    v720.subEn = QStringLiteral("film-en.vtt");
    SingleDataModel record;
    record.playOnlineMovies = {v480, v720};
    PlayerRouteArguments args;
    args.isSeries = false;
    args.movieData = QVariant::fromValue(record);
    args.startTime = 0;
    args.postID = QStringLiteral("7");
    return args;
}

// Adds a set of cells and scripted engines to the clean store. A session for a series with choices
// puts them into these cells while it is open and puts the app-wide values back on close, so the
// tests look at the cells both during and after a session.
class SeriesMemorySession : public SeriesMemoryStore {
protected:
    void SetUp() override {
        // An override replaces the base version, so it has to be called by hand; without it
        // choices left in the store would leak into the session.
        SeriesMemoryStore::SetUp();
        // The app-wide values: 720, Persian captions, no dual captions.
        prefs.selectedPlayQualityProvider.set(1);
        prefs.selectedSubtitleTypeProvider.set(0);
        prefs.selectedSubtitleEnglishPersian.set(0);
    }

    std::unique_ptr<PlayerSession> open(PlayerRouteArguments args) {
        PlayerSession::Options options;
        options.engineFactory = engines.factory();
        options.reporter = [](json) -> QCoro::Task<json> { co_return json{{"stat", "ok"}}; };
        options.afterReport = [](const QString &) {};
        auto session = std::make_unique<PlayerSession>(std::move(args), prefs, options);
        session->start();
        // Opening is asynchronous, so the engine and its video are awaited before loading is
        // reported as finished. ASSERT_TRUE returns without a value and compiles only in a
        // function returning void, hence the lambda inside a method that returns the session.
        [&] { ASSERT_TRUE(testsupport::waitUntil([&] { return engines.last() && !engines.last()->video.isEmpty(); })); }();
        engines.last()->finishLoading(600000);
        return session;
    }

    // What the app-wide cells hold.
    void expectAppWide() {
        // The values SetUp gave. The audio cell is left out because SetUp does not set it.
        EXPECT_EQ(prefs.selectedPlayQualityProvider.value(), 1);
        EXPECT_EQ(prefs.selectedSubtitleTypeProvider.value(), 0);
        EXPECT_EQ(prefs.selectedSubtitleEnglishPersian.value(), 0);
    }

    // One episode of "2001": dub, English captions and 1080 chosen in its player.
    void chooseInFirstEpisode() {
        auto session = open(seriesArgs(QStringLiteral("2001"), 0));
        testsupport::await(session->changeAudio(QStringLiteral("Persian")));
        EXPECT_EQ(engines.last()->addedAudio, QList<QString>{QStringLiteral("e1-dub.m4a")});
        prefs.selectedSubtitleTypeProvider.set(1); // the panel sets the cell, the session keeps the choice
        // Dereferencing is allowed because "enable" is one of the keys that give choices. The call
        // returns true when the session has a series to keep them for.
        EXPECT_TRUE(session->rememberSeriesChoice(*SeriesChoices::forPreference(QStringLiteral("enable"), 1)));
        // Unlike the captions above, this one call both switches the engine to the new version and
        // records quality 2 for the series.
        session->changeQuality(QStringLiteral("1080"));
        EXPECT_EQ(engines.last()->video, "e1-1080");
        session->close();
    }

    PlayerPreferences prefs;
    ScriptedEngines engines;
};

} // namespace

TEST_F(SeriesMemorySession, AnotherEpisodeStartsWithTheSeriesChoicesAndOthersWithTheAppWideValues) {
    chooseInFirstEpisode();
    expectAppWide();
    EXPECT_EQ(stored().dump(), R"({"2001":{"audio":0,"subtitle":1,"quality":2}})");

    {
        auto session = open(seriesArgs(QStringLiteral("2001"), 1));
        ScriptedMediaEngine *engine = engines.last();
        EXPECT_EQ(engine->video, "e2-1080");
        EXPECT_EQ(engine->externalAudio, "e2-dub.m4a");
        EXPECT_TRUE(engine->selectExternal) << "the dub is the track that plays";
        EXPECT_EQ(prefs.selectedAudioTypeProvider.value(), 0);
        EXPECT_EQ(prefs.selectedSubtitleTypeProvider.value(), 1);
        EXPECT_EQ(prefs.selectedPlayQualityProvider.value(), 2);
        session->close();
    }
    // Checked only after close(), since until then the three cells hold the series' 1080 and
    // English captions.
    expectAppWide();

    struct Case {
        const char *name;
        PlayerRouteArguments args;
        const char *video;
    };
    // None of these has choices of its own, so each opens in the app-wide 720. The one without a
    // post id has nothing under which choices could be found or kept.
    const Case others[] = {
        {"a film", filmArgs(), "film-720"},
        {"a second series", seriesArgs(QStringLiteral("2002"), 1), "e2-720"},
        {"a series without post id", seriesArgs(QString(), 1), "e2-720"},
    };
    for (const Case &c : others) {
        SCOPED_TRACE(c.name);
        auto session = open(c.args);
        ScriptedMediaEngine *engine = engines.last();
        EXPECT_EQ(engine->video, c.video);
        EXPECT_TRUE(engine->externalAudio.isEmpty()) << "own audio: a dub with Persian captions starts undubbed";
        EXPECT_EQ(prefs.selectedAudioTypeProvider.value(), 1);
        expectAppWide();
        session->close();
    }
    EXPECT_EQ(stored().dump(), R"({"2001":{"audio":0,"subtitle":1,"quality":2}})") << "nothing else remembered";
}

TEST_F(SeriesMemorySession, ADamagedStoreValueStartsWithTheAppWideValues) {
    // Damage at three depths: the whole value, the entry of the series, and a single field of the
    // wrong type.
    for (const json &damaged : {json("garbage"), json{{"2001", json::array({0, 1})}}, json{{"2001", {{"audio", "0"}}}}}) {
        SCOPED_TRACE(damaged.dump());
        store(damaged);
        auto session = open(seriesArgs(QStringLiteral("2001"), 1));
        EXPECT_EQ(engines.last()->video, "e2-720");
        EXPECT_TRUE(engines.last()->externalAudio.isEmpty());
        expectAppWide();
        session->close();
    }
}

TEST_F(SeriesMemorySession, ARememberedDubOrQualityTheEpisodeLacksFallsBack) {
    // Asks for 480 with the dub from an episode that has neither. The dual captions do not depend
    // on the version and still apply.
    store(json{{"2001", {{"audio", 0}, {"quality", 0}, {"dual", 1}}}});
    auto session = open(seriesArgs(QStringLiteral("2001"), 2)); // only 720, no dub
    ScriptedMediaEngine *engine = engines.last();
    EXPECT_EQ(engine->video, "e3-720");
    EXPECT_TRUE(engine->externalAudio.isEmpty());
    EXPECT_EQ(prefs.selectedAudioTypeProvider.value(), 1) << "the version's own audio";
    EXPECT_EQ(prefs.selectedSubtitleEnglishPersian.value(), 1);
    session->close();
    expectAppWide();
    // The entry was planted as audio, quality, dual and reads back as audio, dual, quality. So it
    // has been rewritten in toJson's order, with the values unchanged by the fallbacks.
    EXPECT_EQ(stored().dump(), R"({"2001":{"audio":0,"dual":1,"quality":0}})") << "fallbacks are not choices";
}

TEST_F(SeriesMemorySession, TheAccountRecordUpdatesTheAppWideValuesButNotTheSeriesChoices) {
    // Dual captions are left out on purpose, to set a cell without a series choice beside two that
    // have one.
    store(json{{"2001", {{"subtitle", 1}, {"quality", 2}}}});
    auto session = open(seriesArgs(QStringLiteral("2001"), 0));
    // The service's record as a player start applies it.
    session->applyAppWide([](PlayerPreferences &cells) {
        cells.selectedSubtitleTypeProvider.set(2);
        cells.selectedPlayQualityProvider.set(0);
        cells.selectedSubtitleEnglishPersian.set(1);
        cells.selectedSubtitleSizeProvider.set(3);
    });
    // The record wrote 2 into this cell, yet the series' 1 shows while the session is open.
    EXPECT_EQ(prefs.selectedSubtitleTypeProvider.value(), 1) << "the series' choice wins";
    EXPECT_EQ(prefs.selectedPlayQualityProvider.value(), 2);
    EXPECT_EQ(prefs.selectedSubtitleEnglishPersian.value(), 1) << "not chosen for the series: the app-wide value";
    EXPECT_EQ(prefs.selectedSubtitleSizeProvider.value(), 3) << "the look stays app-wide";
    session->close();
    // Close brings out the record's 2, not the 0 from SetUp: values applied during a session must
    // also replace those it will put back.
    EXPECT_EQ(prefs.selectedSubtitleTypeProvider.value(), 2);
    EXPECT_EQ(prefs.selectedPlayQualityProvider.value(), 0);
    EXPECT_EQ(prefs.selectedSubtitleEnglishPersian.value(), 1);
}

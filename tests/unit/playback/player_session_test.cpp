#include "core/playback/player_preferences.h"
#include "core/playback/player_session.h"
#include "scripted_media_engine.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QVariant>

namespace {

using json = nlohmann::ordered_json;

PlayOnlineSeries episodeVersion(const QString &quality, const QString &url, std::optional<qint64> playCurrent = {}) {
    PlayOnlineSeries v;
    v.quality = quality;
    v.url = url;
    v.playCurrent = playCurrent;
    return v;
}

// Two seasons: three episodes in 480/720, then two in 480.
SeasonList twoSeasons() {
    SeasonList seasons(2);
    for (int e = 0; e < 3; ++e)
        seasons[0] << EpisodeVersions{episodeVersion("720", QStringLiteral("s1e%1-720").arg(e + 1)),
                                      episodeVersion("480", QStringLiteral("s1e%1-480").arg(e + 1))};
    for (int e = 0; e < 2; ++e)
        seasons[1] << EpisodeVersions{episodeVersion("480", QStringLiteral("s2e%1-480").arg(e + 1))};
    return seasons;
}

PlayerRouteArguments seriesArgs(SeasonList seasons, int season, int episode) {
    PlayerRouteArguments args;
    args.isSeries = true;
    args.seriesData = QVariant::fromValue(seasons);
    args.selectedSeasonIndex = season;
    args.selectedEpisodeIndex = episode;
    args.seriesName = QStringLiteral("Dark Hollow");
    args.postID = QStringLiteral("42");
    args.dataCount = int(seasons.size());
    return args;
}

PlayerRouteArguments movieArgs(QList<PlayOnlineMovie> versions, qint64 startTime) {
    SingleDataModel record;
    record.titleEn = QStringLiteral("The General");
    record.titleFa = QStringLiteral("ژنرال");
    record.playOnlineMovies = std::move(versions);
    PlayerRouteArguments args;
    args.isSeries = false;
    args.movieData = QVariant::fromValue(record);
    args.startTime = startTime;
    args.postID = QStringLiteral("7");
    return args;
}

PlayOnlineMovie movieVersion(const QString &quality, const QString &link, const QString &dub = {},
                             const QString &persian = {}) {
    PlayOnlineMovie v;
    v.quality = quality;
    v.link = link;
    v.acc = dub;
    v.sub = persian;
    return v;
}

struct Fixture : ::testing::Test {
    PlayerPreferences prefs;
    ScriptedEngines engines;
    QList<json> reports;
    int refreshes = 0;

    std::unique_ptr<PlayerSession> open(PlayerRouteArguments args) {
        PlayerSession::Options options;
        options.engineFactory = engines.factory();
        options.reporter = [this](json body) -> QCoro::Task<json> {
            reports << body;
            co_return json{{"stat", "ok"}};
        };
        options.afterReport = [this](const QString &) { ++refreshes; };
        options.reportInterval = std::chrono::milliseconds(20);
        options.firstFrameTimeout = std::chrono::milliseconds(200);
        auto session = std::make_unique<PlayerSession>(std::move(args), prefs, options);
        session->start();
        return session;
    }
};

} // namespace

TEST_F(Fixture, MovieResumesAtStartTimeOnceTheFileIsLoaded) {
    prefs.selectedPlayQualityProvider.set(0);
    auto session = open(movieArgs({movieVersion("480", "movie-480")}, 754));
    ScriptedMediaEngine *engine = engines.last();
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->video, "movie-480");
    EXPECT_EQ(engine->config.windowTitle, "ژنرال");
    EXPECT_EQ(engine->startMs, 754000) << "the first picture is already the resume point";
    engine->finishLoading(900000);
    EXPECT_TRUE(engine->seeks.isEmpty());
    EXPECT_TRUE(engine->playing());
    EXPECT_TRUE(session->started());
}

TEST_F(Fixture, MovieWithStartZeroDoesNotSeek) {
    prefs.selectedPlayQualityProvider.set(1);
    auto session = open(movieArgs({movieVersion("720", "movie-720")}, 0));
    ASSERT_EQ(engines.last()->video, "movie-720") << "the film opens";
    engines.last()->finishLoading(60000);
    EXPECT_EQ(engines.last()->startMs, 0);
    EXPECT_TRUE(engines.last()->seeks.isEmpty());
}

TEST_F(Fixture, ReportBodyHasTheServiceShape) {
    SeasonList seasons(2);
    for (Season &season : seasons)
        for (int e = 0; e < 5; ++e)
            season << EpisodeVersions{episodeVersion("480", "e")};
    auto session = open(seriesArgs(seasons, 1, 4));
    auto movie = open(movieArgs({movieVersion("480", "m")}, 0));
    EXPECT_EQ(session->reportBody(95900, 2700200).dump(),
              R"({"s":"2","e":"5","current":95,"duration":2700,"id":"42"})");
    EXPECT_EQ(movie->reportBody(95900, 2700200).dump(), R"({"current":95,"duration":2700,"id":"7"})");
}

TEST_F(Fixture, ReportsOnlyRealPositionsAndRefreshAfterAcceptance) {
    prefs.selectedPlayQualityProvider.set(0);
    auto session = open(seriesArgs(twoSeasons(), 0, 0));
    ScriptedMediaEngine *engine = engines.last();
    session->reportPosition();
    EXPECT_TRUE(reports.isEmpty()) << "nothing before the start seek";
    engine->finishLoading(2700200);
    session->reportPosition();
    EXPECT_TRUE(reports.isEmpty()) << "a position of 0 never overwrites a resume point";
    engine->setPosition(95900);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !reports.isEmpty(); }, std::chrono::milliseconds(2000)))
        << "the report timer reports on its own";
    EXPECT_EQ(reports.first().dump(), R"({"s":"1","e":"1","current":95,"duration":2700,"id":"42"})");
    EXPECT_GE(refreshes, 1);
}

TEST_F(Fixture, AutoAdvanceCrossesSeasonsAndStopsAtTheVeryEnd) {
    prefs.selectedPlayQualityProvider.set(0);
    auto session = open(seriesArgs(twoSeasons(), 0, 2));
    engines.last()->finishLoading(6000);
    engines.last()->setPosition(5000);
    engines.last()->reachEnd();
    EXPECT_EQ(session->current(), (EpisodePosition{1, 0}));
    ASSERT_TRUE(engines.last());
    EXPECT_EQ(engines.last()->video, "s2e1-480");
    EXPECT_FALSE(session->advancing());
    EXPECT_EQ(engines.alive(), 1);
    ASSERT_FALSE(reports.isEmpty()) << "the finished episode is reported before moving on";
    EXPECT_EQ(reports.last()["e"], "3");

    engines.last()->finishLoading(6000);
    engines.last()->reachEnd(); // s2e1 → s2e2
    EXPECT_EQ(session->current(), (EpisodePosition{1, 1}));
    const std::size_t made = engines.made.size();
    engines.last()->finishLoading(6000);
    engines.last()->reachEnd(); // the last episode: nothing more
    EXPECT_EQ(engines.made.size(), made);
    EXPECT_EQ(session->current(), (EpisodePosition{1, 1}));
    EXPECT_FALSE(session->advancing());
}

TEST_F(Fixture, AdvanceLowersTheQualityTheNextEpisodeLacks) {
    SeasonList seasons(1);
    seasons[0] << EpisodeVersions{episodeVersion("1080", "e1-1080"), episodeVersion("720", "e1-720")}
               << EpisodeVersions{episodeVersion("480", "e2-480")};
    prefs.selectedPlayQualityProvider.set(2);
    auto session = open(seriesArgs(seasons, 0, 0));
    EXPECT_EQ(engines.last()->video, "e1-1080");
    engines.last()->finishLoading(6000);
    engines.last()->reachEnd();
    EXPECT_EQ(prefs.selectedPlayQualityProvider.value(), 0);
    EXPECT_EQ(engines.last()->video, "e2-480");
}

TEST_F(Fixture, TwoQuickNextPressesLeaveOneEnginePlayingTheSecond) {
    prefs.selectedPlayQualityProvider.set(1);
    auto session = open(seriesArgs(twoSeasons(), 0, 0));
    session->nextEpisode();
    session->nextEpisode();
    EXPECT_EQ(engines.alive(), 1);
    EXPECT_EQ(engines.last()->video, "s1e3-720");
    EXPECT_EQ(session->current(), (EpisodePosition{0, 2}));
    EXPECT_FALSE(session->hasNext());
    EXPECT_TRUE(session->hasPrevious());
}

TEST_F(Fixture, SeriesResumesAtTheEpisodesRecordedPosition) {
    SeasonList seasons(1);
    seasons[0] << EpisodeVersions{episodeVersion("480", "e1", 321)};
    prefs.selectedPlayQualityProvider.set(0);
    auto session = open(seriesArgs(seasons, 0, 0));
    engines.last()->finishLoading(600000);
    EXPECT_EQ(engines.last()->startMs, 321000);
}

TEST_F(Fixture, QualityCheckBeforeTheFirstFrameKeepsTheResumePoint) {
    // The episode offers only 720 while the cell says 480: the check moves to
    // 720 before anything played; the start position must survive it.
    SeasonList seasons(1);
    seasons[0] << EpisodeVersions{episodeVersion("720", "e1-720", 500)};
    prefs.selectedPlayQualityProvider.set(0);
    auto session = open(seriesArgs(seasons, 0, 0));
    EXPECT_FALSE(session->failureMessage().isEmpty()) << "480 is not offered: nothing to play yet";
    session->qualityCheck();
    EXPECT_EQ(prefs.selectedPlayQualityProvider.value(), 1);
    EXPECT_TRUE(session->failureMessage().isEmpty());
    ScriptedMediaEngine *engine = engines.last();
    EXPECT_EQ(engine->video, "e1-720");
    engine->finishLoading(600000);
    EXPECT_EQ(engine->startMs, 500000);
    EXPECT_TRUE(engine->playing());
}

TEST_F(Fixture, QualityChangeContinuesAtTheSamePositionAndPlayState) {
    prefs.selectedPlayQualityProvider.set(1);
    auto session = open(movieArgs({movieVersion("720", "m-720"), movieVersion("480", "m-480")}, 0));
    engines.last()->finishLoading(600000);
    engines.last()->setPosition(30500);
    engines.last()->pause();
    session->changeQuality("480");
    ScriptedMediaEngine *engine = engines.last();
    EXPECT_EQ(engine->video, "m-480");
    engine->finishLoading(600000);
    EXPECT_EQ(engine->startMs, 30500);
    EXPECT_FALSE(engine->playing());
}

TEST_F(Fixture, AudioDecisionFollowsTheVersionsDubAndPersianCaptions) {
    struct Case {
        QString dub, persian;
        int type;
        bool external;
    } cases[] = {{"dub.m4a", "fa.vtt", 1, false}, {"dub.m4a", "", 0, true}, {"", "fa.vtt", 1, false}, {"", "", 1, false}};
    for (const Case &c : cases) {
        prefs.selectedPlayQualityProvider.set(0);
        auto session = open(movieArgs({movieVersion("480", "m", c.dub, c.persian)}, 0));
        EXPECT_EQ(prefs.selectedAudioTypeProvider.value(), c.type) << c.dub.toStdString() << c.persian.toStdString();
        EXPECT_EQ(engines.last()->externalAudio.isEmpty(), !c.external);
        EXPECT_EQ(engines.last()->selectExternal, c.external);
    }
}

TEST_F(Fixture, PersianAudioSwitchSelectsTheDubWithoutReload) {
    prefs.selectedPlayQualityProvider.set(0);
    auto session = open(movieArgs({movieVersion("480", "m", "dub.m4a", "fa.vtt")}, 0));
    ScriptedMediaEngine *engine = engines.last();
    engine->finishLoading(600000);
    engine->setPosition(40000);
    testsupport::await(session->changeAudio("Persian"));
    EXPECT_EQ(engines.made.size(), 1u) << "the dub joins the playing video";
    EXPECT_EQ(engine->addedAudio, (QList<QString>{"dub.m4a"}));
    EXPECT_EQ(prefs.selectedAudioTypeProvider.value(), 0);
    EXPECT_FALSE(session->audioSwitching());

    const std::size_t made = engines.made.size();
    testsupport::await(session->changeAudio("English"));
    EXPECT_EQ(engines.made.size(), made + 1) << "the original audio reloads the version";
    EXPECT_EQ(engines.last()->externalAudio, "");
    engines.last()->finishLoading(600000);
    EXPECT_EQ(engines.last()->startMs, 40000);
}

TEST_F(Fixture, EngineFailuresBecomeAMessageWithRetry) {
    prefs.selectedPlayQualityProvider.set(0);
    auto session = open(movieArgs({movieVersion("480", "m")}, 0));
    engines.last()->failWith("loading failed");
    EXPECT_FALSE(session->failureMessage().isEmpty());
    session->retry();
    EXPECT_TRUE(session->failureMessage().isEmpty());
    EXPECT_TRUE(testsupport::waitUntil([&] { return !session->failureMessage().isEmpty(); },
                                       std::chrono::milliseconds(3000)))
        << "no first frame within the time-out is a failure too";
    session->retry();
    engines.last()->finishLoading(1000);
    engines.last()->renderFirstFrame();
    QTest::qWait(300); // longer than the first-frame time-out
    EXPECT_TRUE(session->failureMessage().isEmpty());
}

TEST_F(Fixture, OutOfRangeIndexesOpenTheNearestEpisodeAndSaySo) {
    prefs.selectedPlayQualityProvider.set(0);
    struct Case {
        int season, episode;
        EpisodePosition opened;
        bool moved;
    } cases[] = {{0, 1, {0, 1}, false}, {5, 9, {1, 1}, true}, {1, 9, {1, 1}, true},
                 {0, 7, {0, 2}, true},  {-1, 0, {0, 0}, true}};
    for (const Case &c : cases) {
        auto session = open(seriesArgs(twoSeasons(), c.season, c.episode));
        EXPECT_EQ(session->current(), c.opened) << c.season << "," << c.episode;
        EXPECT_EQ(session->startNotice().isEmpty(), !c.moved) << c.season << "," << c.episode;
        EXPECT_EQ(engines.last()->video.isEmpty(), false);
    }
    auto moved = open(seriesArgs(twoSeasons(), 1, 9));
    EXPECT_TRUE(moved->startNotice().contains(QStringLiteral("قسمت 2"))) << moved->startNotice().toStdString();
}

TEST_F(Fixture, AClosedSessionStartsNothingMore) {
    prefs.selectedPlayQualityProvider.set(1);
    auto session = open(seriesArgs(twoSeasons(), 0, 0));
    engines.last()->finishLoading(600000);
    session->close();
    const std::size_t made = engines.made.size();
    // Late posted steps and desktop controls after the user left.
    session->qualityCheck();
    session->nextEpisode();
    session->previousEpisode();
    session->playEpisode(1);
    session->changeQuality("480");
    session->retry();
    testsupport::await(session->changeAudio("English"));
    EXPECT_EQ(engines.made.size(), made);
    EXPECT_EQ(engines.alive(), 0);
}

TEST_F(Fixture, ManualMovesAndRetryPlayAQualityTheEpisodeOffers) {
    SeasonList seasons(1);
    seasons[0] << EpisodeVersions{episodeVersion("1080", "e1-1080")} << EpisodeVersions{episodeVersion("480", "e2-480")}
               << EpisodeVersions{episodeVersion("1080", "e3-1080"), episodeVersion("720", "e3-720")};
    prefs.selectedPlayQualityProvider.set(2);
    auto session = open(seriesArgs(seasons, 0, 0));
    session->nextEpisode();
    EXPECT_EQ(engines.last()->video, "e2-480");
    session->previousEpisode();
    EXPECT_EQ(engines.last()->video, "e1-1080");
    session->playEpisode(1);
    EXPECT_EQ(engines.last()->video, "e2-480");

    // "No video" for a quality the episode lacks: retry plays an offered one.
    prefs.selectedPlayQualityProvider.set(1);
    auto lacking = open(seriesArgs(seasons, 0, 0));
    ASSERT_FALSE(lacking->failureMessage().isEmpty());
    lacking->retry();
    EXPECT_TRUE(lacking->failureMessage().isEmpty());
    EXPECT_EQ(engines.last()->video, "e1-1080");
}

TEST_F(Fixture, NoFirstFrameFailureWaitsWhileTheWindowIsMinimised) {
    prefs.selectedPlayQualityProvider.set(0);
    auto session = open(movieArgs({movieVersion("480", "m")}, 0));
    session->holdFirstFrameWait(true);
    QTest::qWait(400); // twice the test's first-frame time-out
    EXPECT_TRUE(session->failureMessage().isEmpty()) << "nothing can be drawn while minimised";
    session->holdFirstFrameWait(false);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !session->failureMessage().isEmpty(); },
                                       std::chrono::milliseconds(3000)))
        << "back on screen the wait starts afresh and can still fail";
}

TEST_F(Fixture, ClosingSendsOneLastReport) {
    prefs.selectedPlayQualityProvider.set(0);
    auto session = open(movieArgs({movieVersion("480", "m")}, 0));
    engines.last()->finishLoading(600000);
    engines.last()->setPosition(61000);
    const qsizetype before = reports.size();
    session->close();
    EXPECT_EQ(reports.size(), before + 1);
    EXPECT_EQ(reports.last()["current"], 61);
    EXPECT_EQ(engines.alive(), 0);
}

TEST_F(Fixture, TitleLineOfAnEpisode) {
    auto session = open(seriesArgs(twoSeasons(), 1, 0));
    EXPECT_EQ(session->titleLine(), "Dark Hollow - فصل 2 - قسمت 1 ");
}

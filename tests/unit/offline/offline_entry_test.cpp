// What a downloaded video is and how it plays offline: the entry made from
// the title record, the companion names beside the video, the catalogue file,
// and the player's arguments built from what is really on disk.
#include "core/models/single_data_model.h"
#include "core/offline/offline_catalog.h"
#include "core/offline/offline_playback.h"
#include "core/playback/caption_loader.h"
#include "core/playback/player_route_arguments.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Lists nest as seasons, episodes, then versions, so episode 2 of season 1 has two versions. The
// links under "dl" never equal the online addresses, so a download has to be tied to its online
// versions by season and episode. Season "00" under "dl" corresponds to the list in
// "play_online_series_before".
const char *kSeriesRecord = R"({
  "id": 2001, "title": "خانه کنار دریا", "title_en": "The House by the Sea", "type": "series", "cover": "https://x/cover.jpg",
  "play_online_series": [
    [[{"url": "https://x/s1e1_720.mp4", "quality": "720", "en_vtt": "https://x/s1e1_en.vtt", "fa_vtt": "https://x/s1e1_fa.vtt",
       "aac": "https://x/dub.m4a", "vtt": "https://x/s1e1_dub.vtt", "play_current": 12}],
     [{"url": "https://x/s1e2_480.mp4", "quality": "480", "fa_vtt": "https://x/s1e2_fa.vtt"},
      {"url": "https://x/s1e2_1080.mp4", "quality": "1080", "en_vtt": "https://x/s1e2_en.vtt", "fa_vtt": "file:///etc/passwd"}]]
  ],
  "play_online_series_before": [
    [[{"url": "https://x/sp_720.mp4", "quality": "720", "fa_vtt": "https://x/sp_fa.vtt"}]]
  ],
  "dl": {"series": {
    "1": {"items": [{"season": "1", "quality": "720p", "episodes": [
        {"e": "1", "url": "https://gw/s1e1_720.mp4", "sound": "https://x/s1e1_dub.MKA"},
        {"e": "2", "url": "https://gw/s1e2_720.mp4"}]}]},
    "00": {"items": [{"season": "00", "quality": "720", "episodes": [{"e": "1", "url": "https://gw/sp_720.mp4"}]}]}
  }}
})";

// The position 754 sits on the title itself, where the series record keeps it on a version. The
// 1080 dub has no online version, so its captions have to come from the 480 one.
const char *kMovieRecord = R"({
  "id": 1001, "title": "نوسفراتو", "title_en": "Nosferatu", "type": "movie", "play_current": 754,
  "play_online_movies": [
    {"link": "https://x/n_480.mp4", "quality": "480", "sub": "https://x/n_fa.vtt", "sub_en": "https://x/n_en.vtt",
     "acc": "https://x/n_dub.m4a", "vcc": "https://x/n_dub.vtt"}],
  "dl": {"movie": {
    "sub": {"items": [{"quality": "480", "url": "https://gw/n_480.mp4"}]},
    "dub": {"items": [{"quality": "1080", "url": "https://gw/n_dub_1080.mp4"}]}}}
})";

// An ordered_json keeps the keys in the order written, so season "1" stays ahead of "00". A typing
// mistake in a record makes parse throw and fails the test that uses it.
SingleDataModel record(const char *json) { return SingleDataModel::fromJson(nlohmann::ordered_json::parse(json)); }

QString urlOf(const OfflineEntry &entry, CompanionKind kind) {
    const Companion *c = entry.companion(kind);
    return c ? c->url : QStringLiteral("<none>");
}

// WriteOnly truncates, so writing to an existing path replaces its content. The QFile closes when
// the helper returns, which puts the bytes on disk before the code under test looks for them. A
// failed ASSERT_TRUE leaves this helper, not the calling test.
void write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each row takes one download link and states what fromRecord must find for it. Season and episode
// are positions counted from 0, not the numbers in the record: the link of episode "2" in season
// "1" gives 0 and 1.
TEST(OfflineEntry, FindsTheEpisodeOrVersionOfADownloadLinkWithItsCompanions) {
    struct Case {
        const char *record;
        const char *link;
        bool series;
        int season, episode;
        const char *quality, *fa, *en, *dubCaptions, *dubAudio;
        // Empty when the record holds no position for that video.
        std::optional<qint64> position;
    };
    const Case cases[] = {
        // The episode's own dub audio wins over the online track; captions of the same quality.
        {kSeriesRecord, "https://gw/s1e1_720.mp4", true, 0, 0, "720", "https://x/s1e1_fa.vtt", "https://x/s1e1_en.vtt",
         "https://x/s1e1_dub.vtt", "https://x/s1e1_dub.MKA", 12},
        // No online version at 720: captions from a version that has them; a
        // caption address that is no web address is not fetched.
        {kSeriesRecord, "https://gw/s1e2_720.mp4", true, 0, 1, "720", "https://x/s1e2_fa.vtt", "<none>", "<none>",
         "<none>", std::nullopt},
        // The special season comes after the regular ones.
        {kSeriesRecord, "https://gw/sp_720.mp4", true, 1, 0, "720", "https://x/sp_fa.vtt", "<none>", "<none>", "<none>",
         std::nullopt},
        {kMovieRecord, "https://gw/n_480.mp4", false, 0, 0, "480", "https://x/n_fa.vtt", "https://x/n_en.vtt",
         "https://x/n_dub.vtt", "https://x/n_dub.m4a", 754},
        // A dubbed version has the Persian audio inside: no separate track.
        {kMovieRecord, "https://gw/n_dub_1080.mp4", false, 0, 0, "1080", "https://x/n_fa.vtt", "https://x/n_en.vtt",
         "https://x/n_dub.vtt", "<none>", 754},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        const auto entry = OfflineEntry::fromRecord(record(c.record), QStringLiteral("7"), QString::fromLatin1(c.link));
        // The checks below dereference the optional, so a missing entry must end the test here.
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->isSeries, c.series);
        EXPECT_EQ(entry->season, c.season);
        EXPECT_EQ(entry->episode, c.episode);
        EXPECT_EQ(entry->quality, QLatin1String(c.quality));
        EXPECT_EQ(urlOf(*entry, CompanionKind::PersianCaptions), QLatin1String(c.fa));
        EXPECT_EQ(urlOf(*entry, CompanionKind::EnglishCaptions), QLatin1String(c.en));
        EXPECT_EQ(urlOf(*entry, CompanionKind::DubCaptions), QLatin1String(c.dubCaptions));
        EXPECT_EQ(urlOf(*entry, CompanionKind::DubAudio), QLatin1String(c.dubAudio));
        // Known even in the rows without a position: the record was read and says there is none,
        // which differs from not having looked.
        EXPECT_TRUE(entry->positionKnown);
        EXPECT_EQ(entry->servicePosition, c.position);
    }
    // A link that the record does not list gives no entry, rather than one with guessed fields.
    EXPECT_FALSE(OfflineEntry::fromRecord(record(kSeriesRecord), QStringLiteral("7"), QStringLiteral("https://x/other.mp4")));
}

// The season number in the name cannot be taken from the stored index plus one. Season index 0
// does give S01, but the special season has index 1 and must give S00.
TEST(OfflineEntry, SuggestsAFileNameThatSaysWhatTheVideoIs) {
    struct Case {
        const char *record;
        const char *link;
        const char *name;
    };
    const Case cases[] = {
        {kSeriesRecord, "https://gw/s1e1_720.mp4", "The.House.by.the.Sea.S01E01.720p.mp4"},
        {kSeriesRecord, "https://gw/sp_720.mp4", "The.House.by.the.Sea.S00E01.720p.mp4"},
        {kMovieRecord, "https://gw/n_480.mp4", "Nosferatu.480p.mp4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        const auto entry =
            OfflineEntry::fromRecord(record(c.record), QStringLiteral("7"), QString::fromLatin1(c.link));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->suggestedFileName(QString::fromLatin1(c.link)), QString::fromLatin1(c.name));
    }
    // The extension is the link's; an offer's own quality text keeps its words.
    OfflineEntry film;
    // The title already ends in a dot, and the name must not get a second one before the quality.
    film.titleEn = QStringLiteral("Sherlock Jr.");
    // The "p" belongs to the number, not to the end of the text: "1080 10bit" becomes
    // "1080p.10bit".
    film.quality = QStringLiteral("1080 10bit");
    // The extension is read from the path of the link, so "?hash=1" stays out of the name.
    EXPECT_EQ(film.suggestedFileName(QStringLiteral("https://gw/links/1080.mkv?hash=1")),
              QStringLiteral("Sherlock.Jr.1080p.10bit.mkv"));
}

// Just the last extension is replaced, so the dots inside the title stay: ".mkv" goes and
// ".fa.vtt" takes its place.
TEST(OfflineEntry, CompanionsAreNamedAfterTheVideoBesideIt) {
    const QString video = QStringLiteral("/d/The.House.S01E02.720p.mkv");
    EXPECT_EQ(companionPath(video, CompanionKind::PersianCaptions), QStringLiteral("/d/The.House.S01E02.720p.fa.vtt"));
    EXPECT_EQ(companionPath(video, CompanionKind::EnglishCaptions), QStringLiteral("/d/The.House.S01E02.720p.en.vtt"));
    EXPECT_EQ(companionPath(video, CompanionKind::DubCaptions), QStringLiteral("/d/The.House.S01E02.720p.dub.vtt"));
    // Audio takes its extension from the address, in lower case and without the query:
    // "dub.MKA?t=1" gives ".dub.mka". Captions need no address because they end in ".vtt".
    EXPECT_EQ(companionPath(video, CompanionKind::DubAudio, QStringLiteral("https://x/a/dub.MKA?t=1")),
              QStringLiteral("/d/The.House.S01E02.720p.dub.mka"));
    // An odd extension in the address never reaches the file name.
    EXPECT_EQ(companionPath(video, CompanionKind::DubAudio, QStringLiteral("https://x/a/dub.m4a%2F..%2Fx")),
              QStringLiteral("/d/The.House.S01E02.720p.dub.m4a"));
    // With no extension to replace, the suffix is added to the whole name.
    EXPECT_EQ(companionPath(QStringLiteral("/d/noextension"), CompanionKind::PersianCaptions),
              QStringLiteral("/d/noextension.fa.vtt"));
}

TEST(OfflineCatalog, KeepsEntriesInItsFileAndForgetsThemWithTheirFiles) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("offline.json"));
    // Comes before the first use of instance(), so that the shared catalogue works on the
    // temporary file.
    OfflineCatalog::resetForTesting(file);
    auto entry = OfflineEntry::fromRecord(record(kSeriesRecord), QStringLiteral("2001"), QStringLiteral("https://gw/s1e1_720.mp4"));
    ASSERT_TRUE(entry);
    // The key is the address given here, which differs from the link the entry was made from.
    // Later calls must use this same address.
    OfflineCatalog::instance().remember(QStringLiteral("https://cdn/s1e1_720.mp4"), *entry);
    OfflineCatalog::instance().setCompanionComplete(QStringLiteral("https://cdn/s1e1_720.mp4"),
                                                    CompanionKind::EnglishCaptions, true);

    // Nothing asks the catalogue to save before this, so both changes above must already be in the
    // file for the checks below to pass.
    OfflineCatalog::resetForTesting(file); // the next start
    const auto read = OfflineCatalog::instance().entry(QStringLiteral("https://cdn/s1e1_720.mp4"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->titleId, QStringLiteral("2001"));
    EXPECT_EQ(read->titleEn, QStringLiteral("The House by the Sea"));
    // Persian, English and dub captions plus the dub audio, as found for episode 1 in the first
    // test.
    EXPECT_EQ(read->companions.size(), 4);
    EXPECT_TRUE(read->companion(CompanionKind::EnglishCaptions)->complete);
    EXPECT_FALSE(read->companion(CompanionKind::PersianCaptions)->complete);

    // Deleting the download deletes its companions, not other files.
    const QString video = dir.filePath(QStringLiteral("ep.mp4"));
    write(video, "video");
    for (CompanionKind kind : {CompanionKind::PersianCaptions, CompanionKind::EnglishCaptions})
        write(companionPath(video, kind), "WEBVTT\n");
    // The video path is needed to work out the companion names. The Persian file must go although
    // it was never marked complete, and the two dub files were never written, so a missing file
    // must not stop the rest.
    OfflineCatalog::instance().forget(QStringLiteral("https://cdn/s1e1_720.mp4"), video);
    EXPECT_FALSE(QFile::exists(companionPath(video, CompanionKind::PersianCaptions)));
    EXPECT_FALSE(QFile::exists(companionPath(video, CompanionKind::EnglishCaptions)));
    EXPECT_TRUE(QFile::exists(video));
    // Reads the file again, which shows that the removal was saved and not just made in memory.
    OfflineCatalog::resetForTesting(file);
    EXPECT_TRUE(OfflineCatalog::instance().entries().isEmpty());

    // A damaged file starts an empty catalogue instead of failing the start.
    write(file, "{\"entries\": [{\"videoUrl\": 3}, 7");
    OfflineCatalog::resetForTesting(file);
    EXPECT_TRUE(OfflineCatalog::instance().entries().isEmpty());
    // The catalogue outlives this test, so it is left on a file that was never written, away from
    // the damaged one.
    OfflineCatalog::resetForTesting(dir.filePath(QStringLiteral("unused.json")));
}

// A companion has to pass two tests to be offered: its entry says complete, and its file exists.
// The English captions fail the second and the dub captions the first.
TEST(OfflinePlayback, OffersOnlyTheCompanionsThatAreCompleteOnDisk) {
    QTemporaryDir dir;
    auto entry = OfflineEntry::fromRecord(record(kSeriesRecord), QStringLiteral("2001"), QStringLiteral("https://gw/s1e1_720.mp4"));
    ASSERT_TRUE(entry);
    const QString video = dir.filePath(QStringLiteral("s1e1.mp4"));
    write(video, "video");
    // Persian complete and there; English complete but gone; dub captions still partial; audio complete.
    for (Companion &c : entry->companions)
        c.complete = c.kind != CompanionKind::DubCaptions;
    // Holds a real cue because the caption loader parses this file at the end of the test.
    write(companionPath(video, CompanionKind::PersianCaptions), "WEBVTT\n\n00:00.000 --> 00:01.000\nسلام\n");
    write(companionPath(video, CompanionKind::DubCaptions), "WEBVTT\n");
    write(companionPath(video, CompanionKind::DubAudio, urlOf(*entry, CompanionKind::DubAudio)), "audio");

    const OfflinePlayback::LocalVideo local{*entry, video};
    // Stands in for the store of last positions and answers for season 0, episode 0 of this title.
    // A lookup with other indexes would get nothing, and the check for 42 would fail.
    const QVariantMap map = OfflinePlayback::playerArguments(local, {local}, [](const QString &id, int s, int e) {
        return id == QLatin1String("2001") && s == 0 && e == 0 ? std::optional<qint64>(42) : std::nullopt;
    });
    const PlayerRouteArguments args = PlayerRouteArguments::fromMap(map);
    ASSERT_TRUE(args.isSeries);
    EXPECT_TRUE(args.offline);
    EXPECT_EQ(args.postID, QStringLiteral("2001"));
    EXPECT_EQ(args.selectedSeasonIndex, 0);
    EXPECT_EQ(args.selectedEpisodeIndex, 0);
    const SeasonList seasons = args.seriesData.value<SeasonList>();
    // The record has more episodes, but one local video was passed in, so the player gets one
    // season with one episode.
    ASSERT_EQ(seasons.size(), 1);
    ASSERT_EQ(seasons[0].size(), 1);
    const PlayOnlineSeries &v = seasons[0][0].first();
    EXPECT_EQ(v.url.value_or(QString()), video);
    EXPECT_EQ(v.quality.value_or(QString()), QStringLiteral("720"));
    // Captions are passed as a file URL, while the video and the dub audio are passed as plain
    // paths.
    EXPECT_EQ(v.faVtt.value_or(QString()), QUrl::fromLocalFile(companionPath(video, CompanionKind::PersianCaptions)).toString());
    EXPECT_FALSE(v.enVtt);
    EXPECT_FALSE(v.vtt);
    EXPECT_EQ(v.aac.value_or(QString()), companionPath(video, CompanionKind::DubAudio, urlOf(*entry, CompanionKind::DubAudio)));
    // The looked-up 42 wins over the 12 that the record carried.
    EXPECT_EQ(v.playCurrent, 42);

    // The caption loader reads the allowed local file, and no other.
    const CaptionCues cues = testsupport::await(CaptionLoader::load(*v.faVtt));
    ASSERT_EQ(cues.size(), 1);
    EXPECT_EQ(cues.first().text, QStringLiteral("سلام"));
    // The video exists on disk, so the error comes from refusing the file or its content, not from
    // a missing file.
    EXPECT_THROW(testsupport::await(CaptionLoader::load(QUrl::fromLocalFile(video).toString())), CaptionLoadError);
}

TEST(OfflinePlayback, AMovieStartsAtItsLastKnownPosition) {
    QTemporaryDir dir;
    auto entry = OfflineEntry::fromRecord(record(kMovieRecord), QStringLiteral("1001"), QStringLiteral("https://gw/n_480.mp4"));
    ASSERT_TRUE(entry);
    const QString video = dir.filePath(QStringLiteral("n.mp4"));
    write(video, "video");
    // A movie has no season, and the lookup is called with a negative one. The 300 it returns then
    // replaces the 754 of the record.
    const QVariantMap map = OfflinePlayback::playerArguments({*entry, video}, {}, [](const QString &, int s, int) {
        return s < 0 ? std::optional<qint64>(300) : std::nullopt;
    });
    const PlayerRouteArguments args = PlayerRouteArguments::fromMap(map);
    EXPECT_FALSE(args.isSeries);
    EXPECT_TRUE(args.offline);
    EXPECT_EQ(args.startTime, 300);
    const SingleDataModel movie = args.movieData.value<SingleDataModel>();
    ASSERT_EQ(movie.playOnlineMovies.size(), 1);
    EXPECT_EQ(movie.playOnlineMovies.first().link.value_or(QString()), video);
    EXPECT_FALSE(movie.playOnlineMovies.first().acc); // nothing complete on disk
    EXPECT_EQ(movie.titleEn.value_or(QString()), QStringLiteral("Nosferatu"));
}

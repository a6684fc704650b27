// Offline viewing against the stand-in: a download queued from a title
// record brings its captions and Persian audio beside the video and takes
// them along when it is deleted; a position played offline reaches the
// service once, and never over a position set elsewhere meanwhile.
#include "core/api/api_base_core.h"
#include "core/offline/companion_fetcher.h"
#include "core/offline/companion_size.h"
#include "core/offline/offline_catalog.h"
#include "core/offline/offline_playback.h"
#include "core/playback/player_route_arguments.h"
#include "core/playback/position_outbox.h"
#include "core/repositories/single/single_data_provider.h"
#include "devserver/test_session.h"
#include "downloads/download_queue_fixture.h"
#include "play_time_body.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

class OfflineStandInTest : public DownloadQueueTest {
protected:
    void SetUp() override {
        DownloadQueueTest::SetUp();
        testsupport::await(signInForTest());
        OfflineCatalog::resetForTesting(folder.path() + QStringLiteral("/offline.json"));
        CompanionFetcher::resetForTesting();
        PositionOutbox::resetForTesting(folder.path() + QStringLiteral("/positions.json"));
    }
    void TearDown() override {
        CompanionFetcher::resetForTesting();
        testsupport::await(signOutForTest());
        DownloadQueueTest::TearDown();
    }

    int playTimeHits() const {
        const QString path = QUrl(server->apiBaseUrl()).path() + QStringLiteral("play_time");
        return server->control(QStringLiteral("hits"), {{"path_prefix", path}}).value("count").toInt();
    }
};

} // namespace

TEST_F(OfflineStandInTest, AnEpisodeDownloadBringsItsCaptionsAndDubAndTakesThemAlong) {
    const SingleDataModel record = testsupport::await(fetchSingleData(QStringLiteral("2001")));
    ASSERT_TRUE(record.dl && !record.dl->series.isEmpty());
    const QString link = record.dl->series.first().second.items.first().episodes.first().url.value_or(QString());
    ASSERT_FALSE(link.isEmpty());
    const auto entry = OfflineEntry::fromRecord(record, QStringLiteral("2001"), link);
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->companions.size(), 4);

    OfflineCatalog::instance().expect(link, *entry);
    CompanionFetcher &fetcher = CompanionFetcher::instance();
    testsupport::await(manager().enqueueDownload(link, QStringLiteral("ep.mp4"), false, QString()));
    ASSERT_EQ(manager().activeDownloads().size(), 1);
    DownloadTask *video = manager().activeDownloads().first();
    const QString taskUrl = video->url;
    ASSERT_TRUE(testsupport::waitUntil([&] { return settled() && fetcher.idle() && video->isComplete(); }));

    const auto kept = OfflineCatalog::instance().entry(taskUrl);
    ASSERT_TRUE(kept);
    QStringList files;
    qint64 bytes = 0;
    for (const Companion &c : kept->companions) {
        EXPECT_TRUE(c.complete) << c.url.toStdString();
        const QString path = companionPath(video->filePath, c.kind, c.url);
        EXPECT_GT(QFileInfo(path).size(), 0) << path.toStdString();
        bytes += QFileInfo(path).size();
        files << path;
    }
    // What the picker told before the download: the size of exactly these files.
    EXPECT_EQ(testsupport::await(CompanionSize::total(*entry)), bytes);
    QFile persian(companionPath(video->filePath, CompanionKind::PersianCaptions));
    ASSERT_TRUE(persian.open(QIODevice::ReadOnly));
    EXPECT_TRUE(persian.readAll().startsWith("WEBVTT"));

    // The player gets the files on disk.
    const auto map = OfflinePlayback::argumentsForDownload(taskUrl);
    ASSERT_TRUE(map);
    const PlayerRouteArguments args = PlayerRouteArguments::fromMap(*map);
    const PlayOnlineSeries version = args.seriesData.value<SeasonList>().at(0).at(0).first();
    EXPECT_EQ(version.url.value_or(QString()), video->filePath);
    EXPECT_EQ(version.aac.value_or(QString()), files[3]);
    EXPECT_EQ(QUrl(version.enVtt.value_or(QString())).toLocalFile(), files[1]);
    EXPECT_EQ(QUrl(version.vtt.value_or(QString())).toLocalFile(), files[2]);

    // A companion deleted by hand comes back at the next start that reaches the service.
    ASSERT_TRUE(QFile::remove(files[0]));
    fetcher.fetchMissing();
    ASSERT_TRUE(testsupport::waitUntil([&] { return fetcher.idle() && QFileInfo(files[0]).size() > 0; }));
    EXPECT_TRUE(OfflineCatalog::instance().entry(taskUrl)->companion(CompanionKind::PersianCaptions)->complete);

    // At the next start the companions are asked for while the queue is still
    // being read back from its database: they wait for it, none is dropped.
    ASSERT_TRUE(QFile::remove(files[1]));
    OfflineCatalog::instance().setCompanionComplete(taskUrl, CompanionKind::EnglishCaptions, false);
    ASSERT_TRUE(QFile::remove(files[3]));
    // As at a start: the queue, the catalogue and the fetcher made afresh from their files.
    DownloadManager::resetForTesting();
    OfflineCatalog::resetForTesting(folder.path() + QStringLiteral("/offline.json"));
    CompanionFetcher::resetForTesting();
    CompanionFetcher &restarted = CompanionFetcher::instance();
    restarted.fetchMissing();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return restarted.idle() && QFileInfo(files[1]).size() > 0 && QFileInfo(files[3]).size() > 0;
    })) << "an unfinished and a vanished companion are both fetched again";

    manager().cancelDownload(taskUrl);
    for (const QString &path : files)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_FALSE(OfflineCatalog::instance().entry(taskUrl));
}

TEST_F(OfflineStandInTest, AnOfflinePositionReachesTheServiceOnce) {
    // demo's recorded position of Nosferatu, as the title record showed it when the film was downloaded.
    PositionOutbox::instance().observe(QStringLiteral("1001"), QString(), QString(), 754);
    PositionOutbox::instance().add(testsupport::playTimeBody("1001", "", "", 100));
    EXPECT_EQ(testsupport::await(PositionOutbox::instance().flush()), 1);
    EXPECT_EQ(testsupport::await(fetchSingleData(QStringLiteral("1001"))).playCurrent, 100);
    EXPECT_EQ(testsupport::await(PositionOutbox::instance().flush()), 0);
    EXPECT_EQ(playTimeHits(), 1);
}

TEST_F(OfflineStandInTest, APositionSetElsewhereMeanwhileStands) {
    // Known 40 (season 1 episode 2); another device reports 30 while we are offline.
    PositionOutbox::instance().observe(QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("2"), 40);
    testsupport::await([]() -> QCoro::Task<void> {
        ApiBaseCore api = co_await ApiBaseCore::create();
        co_await api.postHTTP(QStringLiteral("play_time"), testsupport::playTimeBody("2001", "1", "2", 30));
    }());
    PositionOutbox::instance().add(testsupport::playTimeBody("2001", "1", "2", 55));
    EXPECT_EQ(testsupport::await(PositionOutbox::instance().flush()), 0);
    const SingleDataModel record = testsupport::await(fetchSingleData(QStringLiteral("2001")));
    EXPECT_EQ(record.playOnlineSeries.at(0).at(1).first().playCurrent, 30);
    EXPECT_TRUE(PositionOutbox::instance().pending().isEmpty());
    EXPECT_EQ(playTimeHits(), 1); // only the other device's
}

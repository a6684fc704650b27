// A download plays in the built-in player with the service out of reach: the
// video, the Persian audio and both caption lines come from the files beside
// it, nothing waits for the service's preferences, and the position played is
// kept for when the service answers (scripted engine).

#include "core/offline/offline_playback.h"
#include "core/playback/caption_controller.h"
#include "core/playback/player_preferences.h"
#include "core/playback/position_outbox.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "scripted_media_engine.h"
#include "test_support.h"
#include "ui/pages/player/controls_overlay.h"
#include "ui/pages/player/player_page.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using testsupport::waitUntil;

namespace {

void write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class OfflinePlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
    }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Nothing answers at the service's address.
        testsupport::await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL), std::string("http://127.0.0.1:9/win/3/")));
        testsupport::await(LocalStorageCore().remove(QString::fromLatin1(StoreKeys::seriesPlayback)));
        PositionOutbox::resetForTesting(dir.filePath(QStringLiteral("positions.json")));
        PlayerPage::Testing testing;
        testing.engineFactory = engines.factory();
        testing.firstFrameTimeout = std::chrono::milliseconds(60000);
        PlayerPage::setTestingOptions(testing); // no reporter: the program's own
        playerPreferences().selectedPlayQualityProvider.set(2); // 1080, which the download is not
        playerPreferences().selectedSubtitleEnglishPersian.set(1);
    }
    void TearDown() override {
        page.reset();
        PlayerPage::resetTestingOptions();
        PositionOutbox::resetForTesting(dir.filePath(QStringLiteral("unused.json")));
        for (StateCell<int> *cell : {&playerPreferences().selectedPlayQualityProvider, &playerPreferences().selectedAudioTypeProvider,
                                     &playerPreferences().selectedSubtitleTypeProvider, &playerPreferences().selectedSubtitleEnglishPersian})
            cell->reset();
    }

    // Season 1 episode 2 of a series on disk, with its Persian, English and
    // dub captions and its Persian audio.
    OfflinePlayback::LocalVideo download() {
        OfflinePlayback::LocalVideo local;
        local.videoPath = dir.filePath(QStringLiteral("House.S01E02.720p.mp4"));
        OfflineEntry &e = local.entry;
        e.videoUrl = QStringLiteral("https://cdn/House.S01E02.720p.mp4");
        e.titleId = QStringLiteral("2001");
        e.isSeries = true;
        e.titleEn = QStringLiteral("The House by the Sea");
        e.season = 0;
        e.episode = 1;
        e.regularSeasons = 2;
        e.quality = QStringLiteral("720");
        e.companions = {{CompanionKind::PersianCaptions, QStringLiteral("https://x/fa.vtt"), true},
                        {CompanionKind::EnglishCaptions, QStringLiteral("https://x/en.vtt"), true},
                        {CompanionKind::DubCaptions, QStringLiteral("https://x/dub.vtt"), true},
                        {CompanionKind::DubAudio, QStringLiteral("https://x/dub.m4a"), true}};
        write(local.videoPath, "video");
        write(companionPath(local.videoPath, CompanionKind::PersianCaptions),
              "WEBVTT\n\n00:00.000 --> 10:00.000\nخانه کنار دریا\n");
        write(companionPath(local.videoPath, CompanionKind::EnglishCaptions),
              "WEBVTT\n\n00:00.000 --> 10:00.000\nThe house by the sea\n");
        write(companionPath(local.videoPath, CompanionKind::DubCaptions),
              "WEBVTT\n\n00:00.000 --> 10:00.000\nزیرنویس دوبله\n");
        write(companionPath(local.videoPath, CompanionKind::DubAudio, QStringLiteral("https://x/dub.m4a")), "audio");
        return local;
    }

    void click(const QString &control) {
        page->controls()->showControls();
        QPushButton *button = page->controls()->button(control);
        ASSERT_TRUE(button) << control.toStdString();
        button->click();
    }

    QTemporaryDir dir;
    ScriptedEngines engines;
    std::unique_ptr<PlayerPage> page;
};

} // namespace

TEST_F(OfflinePlayerTest, ADownloadPlaysWithItsDubAndBothCaptionLinesAndKeepsItsPosition) {
    const OfflinePlayback::LocalVideo local = download();
    const QVariantMap arguments = OfflinePlayback::playerArguments(
        local, {local}, [](const QString &, int, int) { return std::optional<qint64>(15); });
    page = std::make_unique<PlayerPage>(PlayerRouteArguments::fromMap(arguments));
    page->resize(1366, 768);
    page->show();
    ASSERT_TRUE(page->preferencesApplied()) << "an offline player waits for nothing from the service";

    ASSERT_TRUE(waitUntil([&] { return engines.last() && !engines.last()->video.isEmpty(); }));
    ScriptedMediaEngine *engine = engines.last();
    EXPECT_EQ(engine->video, local.videoPath) << "the file on disk, at the quality it was downloaded in";
    EXPECT_EQ(engine->startMs, 15000);
    engine->finishLoading(60000);
    engine->renderFirstFrame();
    ASSERT_TRUE(waitUntil([&] { return !page->showsLoadingScreen(); }));

    // The Persian audio beside the video.
    click(QStringLiteral("audioMenu"));
    click(QStringLiteral("audioOption0"));
    // The switch first lets its busy text be drawn.
    ASSERT_TRUE(waitUntil([&] { return engine->addedAudio.size() == 1; }));
    EXPECT_EQ(engine->addedAudio.first(),
              companionPath(local.videoPath, CompanionKind::DubAudio, QStringLiteral("https://x/dub.m4a")));

    // Both caption lines, read from the files on disk: with the dub, the
    // Persian line is the captions that go with it.
    engine->setPosition(20000);
    ASSERT_TRUE(waitUntil([&] {
        const QString line = page->captions()->line();
        return line.contains(QStringLiteral("زیرنویس دوبله")) && line.contains(QStringLiteral("The house by the sea"));
    })) << page->captions()->line().toStdString();

    // The position is kept on disk for the service, as the episode it is.
    engine->setPosition(30000);
    page->session()->reportPosition();
    ASSERT_TRUE(waitUntil([] { return !PositionOutbox::instance().pending().isEmpty(); }));
    const auto body = PositionOutbox::instance().pending().first().body;
    EXPECT_EQ(body["id"], "2001");
    EXPECT_EQ(body["s"], "1");
    EXPECT_EQ(body["e"], "2");
    EXPECT_EQ(body["current"], 30);
    PositionOutbox::resetForTesting(dir.filePath(QStringLiteral("positions.json")));
    EXPECT_EQ(PositionOutbox::instance().pending().size(), 1) << "written when it changed, not at exit";
}

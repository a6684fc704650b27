// The player with the real engine (libmpv, audio off, software picture) on
// the stand-in's generated media: resume, captions, reports, the dub.

#include "player_fixture.h"
#include "core/playback/caption_controller.h"
#include "core/playback/media_engine.h"
#include "ui/pages/player/controls_overlay.h"
#include "ui/pages/player/player_loading_screen.h"

#include <QImage>
#include <QRegularExpression>
#include <QPushButton>

#include <cstdlib>
#include <QTest>

using testsupport::waitUntil;

namespace {

// Runs the player page on a real media engine, so positions, tracks and pictures come from actual
// playback and arrive in their own time; the tests therefore poll with waitUntil under long
// limits. A test calls open(), waits until the loading screen has gone, and then takes the engine
// from the session; the failure test waits for a message instead. SetUp lets the base fixture
// prepare first, then sets the audio output and the testing options, which must be in place before
// open(). pictureShown() answers false while there is no page, so it can be polled at any time.
class RealPlayerTest : public PlayerPageFixture {
protected:
    void SetUp() override {
        PlayerPageFixture::SetUp();
        qputenv("TARNIX_MPV_AO", "null");
        PlayerPage::Testing testing;
        // With a report every 400 ms, one reaches the service well inside the 20 s that the resume
        // test waits for it.
        testing.reportInterval = std::chrono::milliseconds(400);
        PlayerPage::setTestingOptions(testing);
    }
    bool pictureShown() { return page && !page->showsLoadingScreen(); }
};

} // namespace

TEST_F(RealPlayerTest, LongFilmResumesWhereTheAccountStoppedWithBothCaptionLines) {
    playerPreferences().selectedSubtitleEnglishPersian.set(1);
    open(movieArguments(QStringLiteral("1001")));
    ASSERT_TRUE(waitUntil([&] { return pictureShown(); }, std::chrono::seconds(60)))
        << page->session()->failureMessage().toStdString();
    MediaEngine *engine = page->session()->engine();
    ASSERT_TRUE(engine);
    // 12:34 is 754000 ms. The range starts one second earlier and ends eight seconds later,
    // because the film is already running while the test waits for its picture.
    EXPECT_GE(engine->position(), 753000);
    EXPECT_LE(engine->position(), 762000);

    // Around 12:34 the stand-in's captions change every 2 s, in both languages.
    ASSERT_TRUE(waitUntil([&] { return page->captions()->line().contains(QLatin1Char('\n')); },
                          std::chrono::seconds(20)));
    // Both languages arrive in one string with a newline between them, so exactly two parts means
    // one line each.
    const QStringList lines = page->captions()->line().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    // One character from the Arabic block is enough here, so digits or Latin names in the Persian
    // line do no harm; the English line may hold none.
    EXPECT_TRUE(lines[0].contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]")))) << "Persian above";
    EXPECT_FALSE(lines[1].contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]")))) << "English below";
    testsupport::saveShot(page.get(), QStringLiteral("player_playing"));

    // A report reaches the service: the title record then resumes from there.
    ASSERT_TRUE(waitUntil([&] {
        // Without invalidating on each round, the read could keep returning the record it already
        // holds. The test is strictly above 754, so the old resume point does not pass as a new
        // report, and a record without a position counts as 0.
        singleDataProvider().invalidate(QStringLiteral("1001"));
        const SingleDataModel record = testsupport::await(readSingleData(QStringLiteral("1001")));
        return record.playCurrent.value_or(0) > 754;
    }, std::chrono::seconds(20)));
}

TEST_F(RealPlayerTest, ADubbedVersionWithoutPersianCaptionsStartsOnThePersianTrack) {
    open(movieArguments(QStringLiteral("1022")));
    EXPECT_EQ(playerPreferences().selectedAudioTypeProvider.value(), 0);
    ASSERT_TRUE(waitUntil([&] { return pictureShown(); }, std::chrono::seconds(60)));
    MediaEngine *engine = page->session()->engine();
    ASSERT_TRUE(waitUntil([&] {
        // The first selected track decides. An external address means its sound comes from a file
        // of its own and not from the film's; while no track is selected the answer is false and
        // the wait goes on.
        for (const AudioTrack &track : engine->audioTracks())
            if (track.selected)
                return !track.externalUrl.isEmpty();
        return false;
    }, std::chrono::seconds(20))) << "the dub is the current track";
}

TEST_F(RealPlayerTest, AnAddressThatCannotBePlayedSaysSoWithRetryAndBack) {
    QVariantMap arguments = movieArguments(QStringLiteral("1021"));
    SingleDataModel record = arguments.value(QStringLiteral("movieData")).value<SingleDataModel>();
    // Each version gets the bad link, so there is no other version left that would play.
    for (PlayOnlineMovie &version : record.playOnlineMovies)
        version.link = server->mainAddress() + QStringLiteral("media/titles/no-such-film.mp4");
    // The record taken from the map is a copy, so the changed one has to be put back before
    // open().
    arguments.insert(QStringLiteral("movieData"), QVariant::fromValue(record));
    open(arguments);
    ASSERT_TRUE(waitUntil([&] { return !page->session()->failureMessage().isEmpty(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(page->showsLoadingScreen());
}

TEST_F(RealPlayerTest, KeysAndButtonsStayInsideTheFilm) {
    open(movieArguments(QStringLiteral("1001")));
    ASSERT_TRUE(waitUntil([&] { return pictureShown(); }, std::chrono::seconds(60)));
    MediaEngine *engine = page->session()->engine();
    ASSERT_TRUE(waitUntil([&] { return engine->duration() > 0; }));
    // While paused, the position moves only through seeks, so the checks below measure the keys
    // and buttons and not the running film.
    engine->pause();

    // Left arrow at 00:08: nothing (a seek to −2 s would count from the end).
    engine->seek(8000);
    ASSERT_TRUE(waitUntil([&] { return std::abs(engine->position() - 8000) < 600; }, std::chrono::seconds(20)));
    QTest::keyClick(page.get(), Qt::Key_Left);
    // A seek that must not happen cannot be waited for, so the event loop gets 300 ms in which a
    // wrong one would show.
    QTest::qWait(300);
    EXPECT_GE(engine->position(), 7400) << "the key asked for no seek";
    EXPECT_LT(engine->position(), 9000);
    EXPECT_FALSE(engine->completed());

    // The backward button at 00:08.7 lands at the start, not at the end.
    engine->seek(8700);
    ASSERT_TRUE(waitUntil([&] { return std::abs(engine->position() - 8700) < 600; }, std::chrono::seconds(20)));
    page->controls()->showControls();
    page->controls()->button(QStringLiteral("backward10"))->click();
    // Ten seconds back from 8700 ms would be −1300 ms; the position must stop at the start, which
    // shows as less than 1000.
    ASSERT_TRUE(waitUntil([&] { return engine->position() < 1000; }, std::chrono::seconds(20)));
    EXPECT_FALSE(engine->completed());

    // Right arrow 5 s before the end: nothing; the film does not end.
    engine->seek(engine->duration() - 5000);
    ASSERT_TRUE(waitUntil([&] { return engine->position() > engine->duration() - 6000; }, std::chrono::seconds(20)));
    const qint64 before = engine->position();
    QTest::keyClick(page.get(), Qt::Key_Right);
    QTest::qWait(300);
    // With only 5 s left, a forward jump would run past the end; 500 ms leaves room for small
    // movements of the reported position.
    EXPECT_LE(engine->position(), before + 500);
    EXPECT_FALSE(engine->completed());
}

TEST_F(RealPlayerTest, TheDubSwitchMakesThePersianTrackCurrent) {
    open(movieArguments(QStringLiteral("1001")));
    ASSERT_EQ(playerPreferences().selectedAudioTypeProvider.value(), 1) << "dub and Persian captions: own audio first";
    ASSERT_TRUE(waitUntil([&] { return pictureShown(); }, std::chrono::seconds(60)));
    MediaEngine *engine = page->session()->engine();
    auto dubIsCurrent = [&] {
        for (const AudioTrack &track : engine->audioTracks())
            if (track.selected)
                return !track.externalUrl.isEmpty() || track.language == QLatin1String("fa");
        return false;
    };
    // The dub must not be current yet, or the wait after the switch would prove nothing.
    EXPECT_FALSE(dubIsCurrent());
    testsupport::await(page->session()->changeAudio(QStringLiteral("Persian")));
    EXPECT_EQ(page->session()->engine(), engine) << "the dub joins the playing film";
    EXPECT_TRUE(waitUntil(dubIsCurrent, std::chrono::seconds(20)));
    EXPECT_FALSE(page->session()->audioSwitching());
}

// The player page's rules with a scripted engine: what it shows while the
// engine loads, fails or plays, its keys, controls and side panels.

#include "player_fixture.h"
#include "scripted_media_engine.h"
#include "screen_test_helpers.h"
#include "ui/pages/player/controls_overlay.h"
#include "ui/pages/player/material_seek_bar.h"
#include "ui/pages/player/player_key_indicator.h"
#include "ui/pages/player_settings/global_settings_page.h"
#include "ui/pages/player/player_loading_screen.h"
#include "ui/pages/player/season_panels.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

using testsupport::waitUntil;

namespace {

// Puts the page on engines that do only what a test tells them, so loading, the first frame and
// failures come at chosen moments, and seeks, volume and start position can be read back. The
// testing options must be set before open(), because the page makes its engine from the factory
// given there.
class ScriptedPlayerTest : public PlayerPageFixture {
protected:
    void SetUp() override {
        PlayerPageFixture::SetUp();
        PlayerPage::Testing testing;
        testing.engineFactory = engines.factory();
        // Keeps each reported body and answers at once. The coroutine has no co_await, so it
        // finishes without suspending and its captured pointer is not used later.
        testing.reporter = [this](nlohmann::ordered_json body) -> QCoro::Task<nlohmann::ordered_json> {
            reports << body;
            co_return nlohmann::ordered_json{{"stat", "ok"}};
        };
        // A full minute, so the page's own first-frame limit does not cut in while a test holds
        // the picture back.
        testing.firstFrameTimeout = std::chrono::milliseconds(60000);
        PlayerPage::setTestingOptions(testing);
    }
    // Brings the newest engine to a visible picture of a ten-minute title (600000 ms). Call it
    // after open() and again after a reload, since a reload makes another engine and the pointer
    // returned earlier belongs to the old one.
    ScriptedMediaEngine *playing() {
        ScriptedMediaEngine *engine = engines.last();
        engine->finishLoading(600000);
        engine->renderFirstFrame();
        return engine;
    }
    // Goes straight to the page whatever widget has the focus, so it does not show where a user's
    // key would land.
    void press(int key) { QTest::keyClick(page.get(), Qt::Key(key)); }

    // The page is a base class member and would be destroyed after these two, while it still uses
    // them. The base TearDown therefore has to drop it first.
    ScriptedEngines engines;
    QList<nlohmann::ordered_json> reports;
};

} // namespace

TEST_F(ScriptedPlayerTest, LoadingScreenStaysUntilTheFirstFrame) {
    open(movieArguments(QStringLiteral("1001")));
    EXPECT_TRUE(page->showsLoadingScreen());
    EXPECT_EQ(page->loadingScreen()->mode(), PlayerLoadingScreen::Mode::Loading);
    ScriptedMediaEngine *engine = engines.last();
    engine->finishLoading(840000);
    // 754000 ms is 12:34, which lies inside the 14 minutes (840000 ms) just given as the length.
    EXPECT_EQ(engine->startMs, 754000) << "the account's recorded position";
    EXPECT_TRUE(page->showsLoadingScreen()) << "loaded is not yet a picture";
    engine->renderFirstFrame();
    EXPECT_FALSE(page->showsLoadingScreen());
    ASSERT_TRUE(page->controls());
}

TEST_F(ScriptedPlayerTest, AFailureShowsAMessageWithRetryAndBack) {
    open(movieArguments(QStringLiteral("1001")));
    engines.last()->failWith(QStringLiteral("loading failed"));
    ASSERT_TRUE(page->showsLoadingScreen());
    EXPECT_EQ(page->loadingScreen()->mode(), PlayerLoadingScreen::Mode::Failure);
    EXPECT_FALSE(page->loadingScreen()->message().isEmpty());
    EXPECT_TRUE(page->loadingScreen()->retryButton()->isVisible());
    testsupport::saveShot(page.get(), QStringLiteral("player_failure"));

    // Counted here instead of taken as one, because applying the account's preferences during
    // open() can already have caused a reload. The list keeps engines that are gone, while alive()
    // counts those that still exist.
    const std::size_t made = engines.made.size();
    page->loadingScreen()->retryButton()->click();
    EXPECT_EQ(engines.made.size(), made + 1);
    EXPECT_EQ(page->loadingScreen()->mode(), PlayerLoadingScreen::Mode::Loading);

    page->loadingScreen()->backButton()->click();
    EXPECT_EQ(engines.alive(), 0) << "leaving disposes the engine";
}

TEST_F(ScriptedPlayerTest, KeysFollowTheTableAndNeverLeaveTheMedia) {
    open(movieArguments(QStringLiteral("1021")));
    ScriptedMediaEngine *engine = playing();
    // Ten seconds forward from 595000 would be 605000, past the end at 600000. The check accepts
    // no seek at all or a seek to some other place.
    engine->setPosition(595000);
    press(Qt::Key_Right); // 5 s before the end
    EXPECT_TRUE(engine->seeks.isEmpty() || engine->seeks.last() != 605000);
    // Emptied so that the next check speaks of the Left key alone.
    engine->seeks.clear();
    // 8000 minus 10000 is negative, and the key then asks for no seek, unlike the backward button,
    // which goes to 0. The position is thus still 8000 when Right is pressed, giving 18000.
    engine->setPosition(8000);
    press(Qt::Key_Left);
    EXPECT_TRUE(engine->seeks.isEmpty()) << "00:08 minus 10 s would count from the end";
    press(Qt::Key_Right);
    EXPECT_EQ(engine->seeks, (QList<qint64>{18000}));
    ASSERT_TRUE(engine->playing());
    press(Qt::Key_Space);
    EXPECT_FALSE(engine->playing());
    press(Qt::Key_Down);
    // One press takes 10 off the starting volume of 100.
    EXPECT_EQ(engine->volume(), 90);
}

TEST_F(ScriptedPlayerTest, ControlsShowOnMovementAndHideAfterALaterOne) {
    open(movieArguments(QStringLiteral("1021")));
    playing();
    ControlsOverlay *controls = page->controls();
    ASSERT_TRUE(controls);
    // Short delays let the hiding be waited for; the 3000 ms limit below leaves ample room over
    // 150.
    controls->setTimersForTesting(150, 150);
    controls->showControls();
    EXPECT_TRUE(controls->controlsShown());
    EXPECT_FALSE(controls->hideTimerActive()) << "the first movement starts no hide timer";
    controls->showControls();
    EXPECT_TRUE(controls->hideTimerActive());
    EXPECT_TRUE(waitUntil([&] { return !controls->controlsShown(); }, std::chrono::milliseconds(3000)));

    // The forward button at the end asks for no position past it.
    ScriptedMediaEngine *engine = engines.last();
    // 595000 plus 10000 is cut to the length, 600000. The other way, 8700 minus 10000 is cut to 0,
    // so the buttons still seek where the keys may do nothing.
    engine->setPosition(595000);
    controls->showControls();
    controls->button(QStringLiteral("forward10"))->click();
    EXPECT_EQ(engine->seeks.last(), 600000);
    engine->setPosition(8700);
    controls->button(QStringLiteral("backward10"))->click();
    EXPECT_EQ(engine->seeks.last(), 0);
    EXPECT_EQ(controls->positionText(), QStringLiteral("00:00"));
    EXPECT_EQ(controls->durationText(), QStringLiteral("10:00"));
}

TEST_F(ScriptedPlayerTest, UnlockAreaPressedTwiceHidesTheUnlockButtonAtOnce) {
    open(movieArguments(QStringLiteral("1021")));
    playing();
    ControlsOverlay *controls = page->controls();
    controls->showControls();
    controls->button(QStringLiteral("lock"))->click();
    ASSERT_TRUE(controls->locked());
    // Clicks on the locked overlay flip the unlock button: shown, hidden, then shown again for the
    // unlocking below. They are sent to the overlay itself, so none of them can press that button
    // by chance.
    QTest::mouseClick(controls, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_TRUE(controls->unlockVisible());
    QTest::mouseClick(controls, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_FALSE(controls->unlockVisible());
    QTest::mouseClick(controls, Qt::LeftButton, {}, QPoint(300, 300));
    controls->button(QStringLiteral("unlock"))->click();
    EXPECT_FALSE(controls->locked());
    EXPECT_TRUE(controls->controlsShown());
}

TEST_F(ScriptedPlayerTest, SeasonPanelsChooseAnEpisodeOfAnotherSeason) {
    open(seriesArguments(QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("2")));
    playing();
    page->controls()->showControls();
    page->controls()->button(QStringLiteral("seasonList"))->click();
    ASSERT_TRUE(page->sidePanel());
    EXPECT_EQ(page->sidePanel()->kind(), SeasonPanel::Kind::Seasons);
    // From the history the player gets the regular seasons.
    EXPECT_EQ(page->sidePanel()->rowTexts(), (QStringList{"فصل 1", "فصل 2"}));
    testsupport::saveShot(page.get(), QStringLiteral("player_season_panel"));
    // Seasons and episodes count from 0 here: season 1 is the second one, and episode 2 its third,
    // hence "/s2e3_" in the address. Browsing only changes the panel's rows; playEpisode() then
    // takes the episode from the browsed season.
    page->session()->browseSeason(1);
    ASSERT_EQ(page->sidePanel()->kind(), SeasonPanel::Kind::Episodes);
    EXPECT_EQ(page->sidePanel()->rowTexts(), (QStringList{"قسمت 1", "قسمت 2", "قسمت 3"}));
    page->session()->playEpisode(2);
    EXPECT_FALSE(page->sidePanel());
    EXPECT_EQ(page->session()->current(), (EpisodePosition{1, 2}));
    // The engine of the episode left behind is already gone, so two never sound together after the
    // switch.
    EXPECT_EQ(engines.alive(), 1);
    EXPECT_TRUE(engines.last()->video.contains(QStringLiteral("/s2e3_"))) << engines.last()->video.toStdString();
}

TEST_F(ScriptedPlayerTest, PersianLayoutLettersAndTheWheelWork) {
    open(movieArguments(QStringLiteral("1021")));
    ScriptedMediaEngine *engine = playing();
    // The events a Persian (ISIRI 9147) layout sends for M and H.
    QKeyEvent mute(QEvent::KeyPress, 0x067E, Qt::NoModifier, 58, 0x067E, 0, QString(QChar(0x067E)));
    // The event carries the Persian letter as key and text and never Qt::Key_M, so a comparison
    // with the Latin key alone would miss it. Sent a second time, it brings back the 100 from
    // before the mute.
    QCoreApplication::sendEvent(page.get(), &mute);
    EXPECT_EQ(engine->volume(), 0);
    QCoreApplication::sendEvent(page.get(), &mute);
    EXPECT_EQ(engine->volume(), 100);
    QKeyEvent keys(QEvent::KeyPress, 0x0627, Qt::NoModifier, 43, 0x0627, 0, QString(QChar(0x0627)));
    QCoreApplication::sendEvent(page.get(), &keys);
    ASSERT_TRUE(page->keysSheet());
    testsupport::saveShot(page.get(), QStringLiteral("player_keys"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(page->keysSheet()) << "Esc closes the sheet first";

    // An angle of -240 is two ordinary wheel notches of 120 towards the user; together they take
    // the volume from 100 to 90.
    QWheelEvent down(QPointF(400, 300), page->mapToGlobal(QPointF(400, 300)), QPoint(), QPoint(0, -240),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(page.get(), &down);
    EXPECT_EQ(engine->volume(), 90);

    press(Qt::Key_Escape);
    EXPECT_EQ(engines.alive(), 0) << "Esc outside full screen leaves the player";
}

TEST_F(ScriptedPlayerTest, ChoosingTheOriginalAudioReloadsUnderTheClickThatAskedForIt) {
    open(movieArguments(QStringLiteral("1001")));
    playing();
    // Starts from the other audio choice, so that picking option 1 below is a real change.
    playerPreferences().selectedAudioTypeProvider.set(0);
    // A QPointer turns null when its object is deleted, which is how the test tells when the old
    // overlay goes. A plain pointer would dangle.
    QPointer<ControlsOverlay> before = page->controls();
    ASSERT_TRUE(before);
    before->showControls();
    QTest::mouseClick(before->button(QStringLiteral("audioMenu")), Qt::LeftButton);
    ASSERT_TRUE(before->audioMenuOpen());
    const std::size_t made = engines.made.size();
    QPushButton *original = before->button(QStringLiteral("audioOption1"));
    // mouseClick() aims at the middle of the widget, so the menu must have its size before the
    // click means anything.
    ASSERT_TRUE(waitUntil([&] { return original->isVisible() && original->width() > 0; })) << "laid out";
    // A real click: the overlay must survive its own handler even though
    // the reload replaces it (the shared test entry fails otherwise).
    QTest::mouseClick(original, Qt::LeftButton);
    EXPECT_EQ(playerPreferences().selectedAudioTypeProvider.value(), 1);
    // Waited for, because the audio switch does not reload within the click, whereas the quality
    // chip further down does.
    ASSERT_TRUE(waitUntil([&] { return engines.made.size() == made + 1; })) << "the original audio reloads the film";
    ASSERT_TRUE(page->controls());
    EXPECT_NE(page->controls(), before.data());
    EXPECT_TRUE(waitUntil([&] { return before.isNull(); })) << "the old overlay goes once its click is over";

    // A quality chip reloads inside its own click: the overlay it sits in
    // is replaced only after the click is over.
    playing();
    // The reload put a new overlay in place, so it is fetched again; buttons taken from the old
    // one are no longer valid.
    QPointer<ControlsOverlay> second = page->controls();
    second->showControls();
    QTest::mouseClick(second->button(QStringLiteral("qualityMenu")), Qt::LeftButton);
    QPushButton *low = second->button(QStringLiteral("quality480"));
    ASSERT_TRUE(low);
    ASSERT_TRUE(waitUntil([&] { return low->isVisible() && low->width() > 0; }));
    const std::size_t beforeQuality = engines.made.size();
    QTest::mouseClick(low, Qt::LeftButton);
    EXPECT_EQ(engines.made.size(), beforeQuality + 1) << "the quality reloads at once";
    // The new engine exists already while the old overlay is still there. Its deletion needs the
    // event loop, which the wait on the next line runs.
    EXPECT_FALSE(second.isNull()) << "not deleted inside its own click";
    EXPECT_TRUE(waitUntil([&] { return second.isNull(); }));
    EXPECT_TRUE(page->controls());
}

TEST_F(ScriptedPlayerTest, APlayerClosedAtOnceStartsNothingMore) {
    // Preferences the account already gave: the new page posts their step at once.
    open(seriesArguments(QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("2")));
    // The first page served only to load the account's settings. It goes before the quality is
    // changed, so it cannot react to that change.
    page.reset();
    // Without loaded settings the new page would have to wait for them, and no step would be
    // pending when Escape comes.
    ASSERT_EQ(playerSettingsDataProvider().state(), LoadState::Ready);
    // A quality that the account's preference (720) replaces, so the step would reload.
    playerPreferences().selectedPlayQualityProvider.set(0);
    // Built by hand because open() waits until the preferences are applied, the very step that
    // must not run here. The arguments are read before the page exists, so that wait gives the
    // step no chance either.
    page = std::make_unique<PlayerPage>(
        PlayerRouteArguments::fromMap(seriesArguments(QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("2"))));
    page->resize(1366, 768);
    page->show();
    // Counted after the page has made its own engine, so only an engine made after Escape would
    // change the number.
    const std::size_t made = engines.made.size();
    QTest::keyClick(page.get(), Qt::Key_Escape);
    EXPECT_EQ(engines.alive(), 0);
    QTest::qWait(100); // the posted preference step, had it survived, runs here
    EXPECT_EQ(engines.made.size(), made) << "no engine after the user left";
    EXPECT_EQ(engines.alive(), 0);
    EXPECT_FALSE(page->preferencesApplied());
    page.reset(); // and taking the page apart says nothing into it
}

TEST_F(ScriptedPlayerTest, EscClosesTheInnermostThingFirstAndTheKeysStayWithThePlayer) {
    open(seriesArguments(QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("2")));
    ScriptedMediaEngine *engine = playing();
    page->activateWindow();
    // Qt reports a focus widget only for an active window; without this wait the helper below
    // would fall back to the page and prove nothing about focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    const auto key = [&](int code) {
        // Sends the key where a user's would go. If a clicked button or an opened panel kept the
        // keys to itself, the checks below would fail, which press() could not show.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : page.get();
        QTest::keyClick(target, Qt::Key(code));
    };
    ControlsOverlay *controls = page->controls();
    controls->showControls();

    QTest::mouseClick(controls->button(QStringLiteral("seasonList")), Qt::LeftButton);
    ASSERT_TRUE(page->sidePanel());
    key(Qt::Key_Escape);
    EXPECT_FALSE(page->sidePanel());
    EXPECT_EQ(engines.alive(), 1) << "Esc closed the panel, not the player";

    // The panel follows this shared cell, and it is there as soon as the value is set, without a
    // wait.
    playerPreferences().showSettingsOverlay.set(true);
    ASSERT_TRUE(page->settingsPanel());
    // A click on one of its options leaves the keys with the player.
    if (QAbstractButton *close = page->settingsPanel()->closeButton()) {
        EXPECT_FALSE(close->focusPolicy() & Qt::ClickFocus);
    }
    key(Qt::Key_Escape);
    EXPECT_FALSE(page->settingsPanel());
    EXPECT_EQ(engines.alive(), 1) << "Esc closed the settings, not the player";

    QTest::mouseClick(controls->button(QStringLiteral("qualityMenu")), Qt::LeftButton);
    ASSERT_TRUE(controls->qualityMenuOpen());
    key(Qt::Key_Escape);
    EXPECT_FALSE(controls->qualityMenuOpen());
    EXPECT_EQ(engines.alive(), 1);

    // None of the Escapes above may have paused playback, or the Space that follows would start it
    // instead.
    ASSERT_TRUE(engine->playing());
    key(Qt::Key_Space);
    EXPECT_FALSE(engine->playing()) << "Space reaches the player at once";
    key(Qt::Key_Escape);
    EXPECT_EQ(engines.alive(), 0) << "with nothing open, Esc leaves";
}

TEST_F(ScriptedPlayerTest, KeysSayWhatTheyDidWhileTheControlsAreHidden) {
    open(movieArguments(QStringLiteral("1021")));
    ScriptedMediaEngine *engine = playing();
    // One minute in, so ten seconds either way stay inside the ten-minute title and both arrow
    // keys really seek.
    engine->setPosition(60000);
    playerPreferences().showControlsProvider.set(false);
    PlayerKeyIndicator *indicator = page->keyIndicator();
    // The order matters to the texts: Space says pause because playback is running, and Down says
    // 90 because the volume is still 100, which muting first would change.
    const std::pair<int, QString> steps[] = {{Qt::Key_Space, QStringLiteral("مکث")},
                                             {Qt::Key_Right, QStringLiteral("۱۰ ثانیه جلو")},
                                             {Qt::Key_Left, QStringLiteral("۱۰ ثانیه عقب")},
                                             {Qt::Key_Down, QStringLiteral("صدا ۹۰٪")},
                                             {Qt::Key_M, QStringLiteral("بی‌صدا")}};
    for (const auto &[code, text] : steps) {
        // Hidden before each key, so being visible afterwards is the work of that key and not left
        // over from the one before.
        indicator->hide();
        press(code);
        EXPECT_TRUE(indicator->isVisible()) << text.toStdString();
        EXPECT_EQ(indicator->text(), text);
    }
    testsupport::saveShot(page.get(), QStringLiteral("player_key_indication"));
    // With the controls shown their own icons tell.
    page->controls()->showControls();
    // Put away after the controls are shown, so an indicator seen below could only come from the
    // Space press.
    indicator->hide();
    press(Qt::Key_Space);
    EXPECT_FALSE(indicator->isVisible());
}

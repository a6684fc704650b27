#include "ui/pages/player_settings/global_settings_page.h"

#include "core/api/api_base_core.h"
#include "core/api/end_points.h"
#include "core/repositories/player_settings/player_settings_data_provider.h"
#include "core/repositories/player_settings/settings_updater.h"
#include "core/state/busy_indicator.h"
#include "devserver/stand_in_test.h"
#include "devserver/test_session.h"
#include "loopback_http_server.h"
#include "screen_test_helpers.h"
#include "ui/pages/player_settings/option_button.h"
#include "ui/pages/player_settings/subtitle_preview.h"
#include "ui/pages/player_settings/subtitle_size_slider.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using nlohmann::ordered_json;
using testsupport::await;
using testsupport::snackMessages;
using testsupport::waitUntil;
using Row = SettingsRows::Row;

namespace {

// The background of a chosen option; the next one is that of an option not chosen. The leading FF
// is the alpha byte, which fromRgba keeps, so both are opaque.
const QColor pink = QColor::fromRgba(0xFFFF437E);
const QColor dark = QColor::fromRgba(0xFF161D27);

void resetCells() {
    PlayerPreferences &p = playerPreferences();
    for (StateCell<int> *cell :
         {&p.selectedPlayQualityProvider, &p.selectedSubtitleTypeProvider, &p.selectedSubtitleSizeProvider,
          &p.selectedSubtitleColorProvider, &p.selectedSubtitleBackgroundColorProvider,
          &p.selectedSubtitlePosition, &p.selectedSubtitleEnglishPersian, &p.selectedVideoSpeedProvider})
        cell->reset();
    // Reset apart from the others because this cell holds a bool and does not fit the list of int
    // cells.
    p.showSettingsOverlay.reset();
}

// The parameters are taken by value because a coroutine can be suspended after the caller's
// temporaries are gone. Numbers are sent as text too, for example "2".
QCoro::Task<void> saveAtService(QString key, QString value) {
    ordered_json body = ordered_json::object();
    body["key"] = key.toStdString();
    body["value"] = value.toStdString();
    ApiBaseCore api = co_await ApiBaseCore::create();
    const ordered_json answer =
        co_await api.postHTTP(QString::fromLatin1(EndPoints::userPlayerSubmit), std::move(body));
    // An answer without "ok" throws, so that a test does not go on with a preference that was
    // never stored.
    if (answer.value("stat", std::string()) != "ok")
        throw std::runtime_error("not saved: " + answer.dump());
}

// A picture after the pending layout passes (the scroll area settles its bar).
void shot(QWidget *window, const QString &name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    testsupport::saveShot(window, name);
}

// Finds the button by its option's label, not by its text, which has spaces around it. The click
// travels as a mouse event, so a disabled button ignores it just as it would for a user.
void press(GlobalSettingsPage *page, Row row, const QString &label) {
    OptionButton *button = page->optionButton(row, label);
    ASSERT_NE(button, nullptr) << label.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// A screen in a window of the program's size, on its dark background.
class Screen {
public:
    Screen() {
        testsupport::paintDark(&window);
        window.resize(1200, 760);
        window.show();
    }
    GlobalSettingsPage *open(bool playerPanel = false, bool offersEnglish = false) {
        // The window is the parent and deletes the page, so pages need no cleanup and must not be
        // used after their Screen is gone.
        auto *page = new GlobalSettingsPage(playerPanel, offersEnglish, &window);
        // In the window 1200 wide, the panel starts at 1200 − 520 = 680 and ends at 680 + 480 =
        // 1160, which leaves 40 at the right edge.
        page->setGeometry(playerPanel ? QRect(window.width() - 520, 40, 480, 680) : window.rect());
        page->show();
        return page;
    }
    QWidget window;
};

class SettingsWithService : public StandInTest {
protected:
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
        // This function hides the base's one of the same name, so the base's has to be called by
        // hand.
        StandInTest::SetUpTestSuite();
    }
    void SetUp() override {
        StandInTest::SetUp();
        await(signInForTest());
        // Comes last, so that values which signing in may have put into the cells do not reach the
        // test.
        resetCells();
    }
    Screen screen;
};

TEST_F(SettingsWithService, OpeningSetsEveryCellFromTheSavedPreferences) {
    await(saveAtService(QStringLiteral("color"), QStringLiteral("2")));
    await(saveAtService(QStringLiteral("speed"), QStringLiteral("3")));
    await(saveAtService(QStringLiteral("sub_en_fa"), QStringLiteral("1")));
    PlayerPreferences &p = playerPreferences();
    // These three differ from what the service holds (1, 1 and 3), so the checks after loading
    // pass only if the page really wrote the cells.
    p.selectedPlayQualityProvider.set(2);
    p.selectedSubtitlePosition.set(2);
    p.selectedVideoSpeedProvider.set(0);

    GlobalSettingsPage *page = screen.open();
    // The answer cannot arrive before the event loop runs, so right after opening the page is
    // still reading.
    EXPECT_TRUE(page->isLoading());
    EXPECT_TRUE(BusyIndicator::instance().isShowing());
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    EXPECT_FALSE(BusyIndicator::instance().isShowing());

    // The stand-in's defaults (quality 1, size 2) and the three saved above.
    EXPECT_EQ(p.selectedPlayQualityProvider.value(), 1);
    EXPECT_EQ(p.selectedSubtitleTypeProvider.value(), 0);
    EXPECT_EQ(p.selectedSubtitleSizeProvider.value(), 2);
    EXPECT_EQ(p.selectedSubtitleColorProvider.value(), 2);
    EXPECT_EQ(p.selectedSubtitleBackgroundColorProvider.value(), 0);
    EXPECT_EQ(p.selectedSubtitlePosition.value(), 1);
    EXPECT_EQ(p.selectedSubtitleEnglishPersian.value(), 1);
    EXPECT_EQ(p.selectedVideoSpeedProvider.value(), 3);

    EXPECT_EQ(page->optionButton(Row::Quality, QStringLiteral("720"))->background(), pink);
    EXPECT_EQ(page->optionButton(Row::Quality, QStringLiteral("480"))->background(), dark);
    EXPECT_EQ(page->optionButton(Row::Color, QStringLiteral("نیلی"))->background(), pink);
    EXPECT_EQ(page->optionButton(Row::Color, QStringLiteral("سفید"))->background(), dark);
    EXPECT_EQ(page->optionButton(Row::Quality, QStringLiteral("1080"))->text(), QStringLiteral("  1080  "));
    // The slider's scale differs from the cell's: size index 2 is the middle tick and stands at
    // 50.
    EXPECT_EQ(page->sizeSlider()->value(), 50);
    // The page has no speed row, though it does fill the speed cell from the saved preferences.
    EXPECT_EQ(page->rowWidget(Row::Speed), nullptr);
    EXPECT_FALSE(page->rowWidget(Row::SubtitleType)->isVisibleTo(page)); // dual captions are on
    EXPECT_TRUE(page->rowWidget(Row::DualCaptions)->isVisibleTo(page));
    // With dual captions on, the preview shows one line for each language.
    EXPECT_EQ(page->preview()->lines().size(), 2);
    shot(&screen.window, QStringLiteral("player-settings-page"));
}

TEST_F(SettingsWithService, APressIsSavedAndKeptWithoutAskingAgain) {
    GlobalSettingsPage *page = screen.open();
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));

    press(page, Row::Quality, QStringLiteral("1080"));
    // The cell and the buttons change at the press itself, while the request is still under way.
    EXPECT_EQ(playerPreferences().selectedPlayQualityProvider.value(), 2);
    EXPECT_TRUE(page->updater().isSending());
    EXPECT_TRUE(BusyIndicator::instance().isShowing());
    EXPECT_EQ(page->optionButton(Row::Quality, QStringLiteral("1080"))->background(), pink);
    EXPECT_EQ(page->optionButton(Row::Quality, QStringLiteral("720"))->background(), dark);
    ASSERT_TRUE(waitUntil([&] { return !page->updater().isSending(); }));
    EXPECT_FALSE(BusyIndicator::instance().isShowing());
    EXPECT_TRUE(snackMessages(&screen.window).isEmpty());

    // This asks for the preferences anew, so it shows what was stored and not what the cells hold.
    EXPECT_EQ(await(fetchPlayerSettings()).quality, 2);
    // A player opened now applies the saved quality from the kept record.
    const Query<PlayerSettingsDataModel> &query = playerSettingsDataProvider();
    // Only the state is looked at and nothing is read, so this fails if the save had merely
    // dropped the kept record.
    ASSERT_EQ(query.state(), LoadState::Ready);
    EXPECT_EQ(query.value()->quality, 2);
}

TEST_F(SettingsWithService, ChangesDuringASendAreSavedAfterIt) {
    GlobalSettingsPage *page = screen.open();
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    press(page, Row::Color, QStringLiteral("زرد"));
    ASSERT_TRUE(page->updater().isSending());
    press(page, Row::Background, QStringLiteral("مشکی"));
    press(page, Row::Color, QStringLiteral("سبز"));
    // Yellow is already on its way, so green waits as a new colour change, behind the background
    // that was pressed before it.
    EXPECT_EQ(page->updater().waitingKeys(), (QStringList{"background", "color"}));
    ASSERT_TRUE(waitUntil([&] { return !page->updater().isSending(); }));
    const PlayerSettingsDataModel saved = await(fetchPlayerSettings());
    // Yellow is 1 and green is 3; the later press has to win at the service.
    EXPECT_EQ(saved.color, 3);
    EXPECT_EQ(saved.background, 2);
    EXPECT_FALSE(BusyIndicator::instance().isShowing());
}

// A service on loopback that records what it is sent and answers as told.
class SettingsWithLoopback : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
    }
    void SetUp() override {
        // The server's address is known only once it runs, so it is stored as the application's
        // address before any page is opened.
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                      server.url(QStringLiteral("/win/3/")).toStdString()));
        await(signOutForTest());
        resetCells();
    }
    // The bodies of the "user_player_submit" requests as "key=value".
    QStringList submitted() const {
        QStringList out;
        for (const auto &request : server.requests()) {
            if (!request.target.startsWith("/win/3/user_player_submit"))
                continue;
            const ordered_json body = ordered_json::parse(request.body.toStdString());
            // Values must travel as text, "2" and not 2; reading a number as a string below would
            // throw.
            EXPECT_TRUE(body["value"].is_string()) << body.dump();
            out << QString::fromStdString(body["key"].get<std::string>() + "=" +
                                          body["value"].get<std::string>());
        }
        return out;
    }
    int requestsTo(const char *endPoint) const {
        int n = 0;
        // Compares the whole path without its query, so "user_player" does not also count
        // "user_player_submit", which begins the same way.
        for (const auto &request : server.requests())
            n += request.target.split('?').first() == QByteArray("/win/3/") + endPoint ? 1 : 0;
        return n;
    }

    // The handler reads these two members at each request, so a test changes the next answer by
    // assigning to them. They are declared before the server and so outlive it when the fixture is
    // destroyed.
    LoopbackHttpServer::Response submitAnswer{200, R"({"stat":"ok"})"};
    LoopbackHttpServer::Response playerAnswer{200, R"({"quality":2,"speed":4})"};
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request &request) {
        return request.target.startsWith("/win/3/user_player_submit") ? submitAnswer : playerAnswer;
    }};
    // Declared after the server, so the pages are destroyed while it still exists.
    Screen screen;
};

TEST_F(SettingsWithLoopback, LaterChangesGoInTheOrderMadeWithTheirLatestValue) {
    // The panel reads nothing when it opens, so only the presses below reach the server.
    GlobalSettingsPage *page = screen.open(true, true);
    press(page, Row::Color, QStringLiteral("زرد"));
    ASSERT_TRUE(page->updater().isSending());
    press(page, Row::Background, QStringLiteral("مشکی"));
    press(page, Row::Color, QStringLiteral("سبز"));
    press(page, Row::Position, QStringLiteral("بالا"));
    // A key that is already waiting keeps its place and takes the new value: green (3) is never
    // sent, and indigo (2) goes out ahead of the position.
    press(page, Row::Color, QStringLiteral("نیلی"));
    ASSERT_TRUE(waitUntil([&] { return !page->updater().isSending(); }));
    // Background was changed first during the send, then colour (twice), then position.
    EXPECT_EQ(submitted(), (QStringList{"color=1", "background=2", "color=2", "sub_position=2"}));
    EXPECT_FALSE(BusyIndicator::instance().isShowing());
    // Nothing waits any more: the next press is sent at once, alone.
    press(page, Row::Color, QStringLiteral("سفید"));
    ASSERT_TRUE(waitUntil([&] { return !page->updater().isSending(); }));
    // The four requests from before plus this one; a change left waiting would make it more.
    EXPECT_EQ(submitted().size(), 5);
    EXPECT_EQ(submitted().last(), QStringLiteral("color=0"));
}

TEST_F(SettingsWithLoopback, AFailedSaveIsToldAndTheChoiceStays) {
    struct Case {
        const char *name;
        LoopbackHttpServer::Response answer;
        QString message;
    };
    const Case cases[] = {
        {"refused",
         {200, R"({"stat":"error","error_message":"تنظیم نامعتبر است"})"},
         QStringLiteral("تنظیم نامعتبر است")},
        {"connection cut", {200, {}, "application/json", {}, false, true}, SettingsUpdater::failureText()},
        {"not an object", {200, R"(["ok"])"}, SettingsUpdater::failureText()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own window, so the messages of the case before are not counted.
        Screen here;
        submitAnswer = c.answer;
        GlobalSettingsPage *page = here.open(true, true);
        press(page, Row::Background, QStringLiteral("تیره کمرنگ"));
        ASSERT_TRUE(waitUntil([&] { return snackMessages(&here.window).contains(c.message); }))
            << snackMessages(&here.window).join(QLatin1Char('|')).toStdString();
        // The message may appear before the send is over, and the page goes away at the end of
        // this round, so the end is awaited too.
        ASSERT_TRUE(waitUntil([&] { return !page->updater().isSending(); }));
        EXPECT_EQ(snackMessages(&here.window).size(), 1);
        // The choice stays at 1 although nothing was saved; a failure does not turn the cell back.
        EXPECT_EQ(playerPreferences().selectedSubtitleBackgroundColorProvider.value(), 1);
        EXPECT_FALSE(BusyIndicator::instance().isShowing());
        // Back to 0, so that finding 1 in the next case can only come from its own press.
        resetCells();
    }
}

TEST_F(SettingsWithLoopback, APageThatCannotReadThePreferencesShowsTheCellsAsTheyAre) {
    // Set before opening, because the page asks for the preferences as soon as it is opened.
    playerAnswer = {200, {}, "application/json", {}, false, true};
    playerPreferences().selectedVideoSpeedProvider.set(5);
    playerPreferences().selectedSubtitleColorProvider.set(3);
    GlobalSettingsPage *page = screen.open();
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    EXPECT_GE(requestsTo("user_player"), 1); // Qt may try a cut connection once more
    // Values 5 and 3 differ from those after a reset, so they show that the failed read neither
    // overwrote nor cleared the cells.
    EXPECT_EQ(playerPreferences().selectedVideoSpeedProvider.value(), 5);
    EXPECT_EQ(playerPreferences().selectedSubtitleColorProvider.value(), 3);
    EXPECT_EQ(page->optionButton(Row::Color, QStringLiteral("سبز"))->background(), pink);
    EXPECT_FALSE(BusyIndicator::instance().isShowing());
}

TEST_F(SettingsWithLoopback, AChoiceMadeWhileThePageReadsIsNotUndoneByTheAnswer) {
    GlobalSettingsPage *page = screen.open();
    ASSERT_TRUE(page->isLoading());
    press(page, Row::Quality, QStringLiteral("480"));
    // The read and the send run at the same time and may finish in either order, so both have to
    // be over.
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading() && !page->updater().isSending(); }));
    EXPECT_EQ(playerPreferences().selectedPlayQualityProvider.value(), 0); // the service said 2
    // Only the cell the user touched is spared; the speed still takes the 4 from the same answer.
    EXPECT_EQ(playerPreferences().selectedVideoSpeedProvider.value(), 4);
    EXPECT_EQ(submitted(), QStringList{"quality=0"});
}

TEST_F(SettingsWithLoopback, ThePanelReadsNothingAndKeepsEnglishOnlyChoicesInertWithoutEnglish) {
    GlobalSettingsPage *page = screen.open(true, false);
    EXPECT_FALSE(page->isLoading());
    for (const auto &[row, label] : {std::pair{Row::DualCaptions, QStringLiteral("فعال")},
                                     std::pair{Row::SubtitleType, QStringLiteral("انگلیسی")},
                                     std::pair{Row::Position, QStringLiteral("بالا")}}) {
        OptionButton *button = page->optionButton(row, label);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isEnabled()) << label.toStdString();
        EXPECT_TRUE(button->isVisibleTo(page));
        // Qt does not pass mouse clicks to a disabled widget, so the background and the cells
        // checked below must stay as they were.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(button->background(), dark);
    }
    EXPECT_EQ(playerPreferences().selectedSubtitleEnglishPersian.value(), 0);
    EXPECT_EQ(playerPreferences().selectedSubtitleTypeProvider.value(), 0);
    EXPECT_EQ(playerPreferences().selectedSubtitlePosition.value(), 1);
    EXPECT_FALSE(page->updater().isSending());
    // English alone is blocked in this row; switching captions off must still work.
    EXPECT_TRUE(page->optionButton(Row::SubtitleType, QStringLiteral("بدون زیرنویس"))->isEnabled());
    shot(&screen.window, QStringLiteral("player-settings-panel"));
    // Gives a request that might still be queued the chance to go out before the list is found
    // empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SettingsWithLoopback, ThePanelKeepsTheSpeedToThePlayerAndCloses) {
    GlobalSettingsPage *page = screen.open(true, true);
    EXPECT_EQ(page->rowWidget(Row::Quality), nullptr);
    ASSERT_NE(page->rowWidget(Row::Speed), nullptr);
    QStringList speeds;
    for (OptionButton *button : page->optionButtons(Row::Speed))
        speeds << button->option().label;
    EXPECT_EQ(speeds, (QStringList{"0.5x", "1x", "1.1x", "1.2x", "1.5x", "2x"}));

    press(page, Row::Speed, QStringLiteral("2x"));
    // The stored number is not the button's place in the row: 2x stands sixth but is stored as 3.
    EXPECT_EQ(playerPreferences().selectedVideoSpeedProvider.value(), 3);
    EXPECT_EQ(page->optionButton(Row::Speed, QStringLiteral("2x"))->background(), pink);
    // The speed changes in the cell only. The position pressed next is sent, which shows that the
    // updater itself works in the panel.
    EXPECT_FALSE(page->updater().isSending());
    press(page, Row::Position, QStringLiteral("بالا")); // offered English: works and is sent
    ASSERT_TRUE(waitUntil([&] { return !page->updater().isSending(); }));
    EXPECT_EQ(submitted(), QStringList{"sub_position=2"});
    shot(&screen.window, QStringLiteral("player-settings-panel-english"));

    playerPreferences().showSettingsOverlay.set(true);
    ASSERT_NE(page->closeButton(), nullptr);
    QTest::mouseClick(page->closeButton(), Qt::LeftButton);
    // The button only clears the cell; whoever shows the panel has to react to that.
    EXPECT_FALSE(playerPreferences().showSettingsOverlay.value());
}

TEST_F(SettingsWithLoopback, RowsAndButtonsFollowTheCellsInPlace) {
    GlobalSettingsPage *page = screen.open(true, true);
    // These pointers are compared again at the end, to show that rows are hidden and repainted but
    // not built anew.
    QWidget *dual = page->rowWidget(Row::DualCaptions);
    QWidget *type = page->rowWidget(Row::SubtitleType);
    OptionButton *yellow = page->optionButton(Row::Color, QStringLiteral("زرد"));
    struct Step {
        Row row;
        const char *label;
        bool dualShown, typeShown;
    };
    // Each step starts from what the one before left. No captions hides the dual row, English
    // brings it back, dual captions on hides the type row, and off shows both again.
    for (const Step &s :
         {Step{Row::SubtitleType, "بدون زیرنویس", false, true},
          Step{Row::SubtitleType, "انگلیسی", true, true}, Step{Row::DualCaptions, "فعال", true, false},
          Step{Row::DualCaptions, "غیر فعال", true, true}}) {
        press(page, s.row, QString::fromUtf8(s.label));
        EXPECT_EQ(dual->isVisibleTo(page), s.dualShown) << s.label;
        EXPECT_EQ(type->isVisibleTo(page), s.typeShown) << s.label;
    }
    // A change from elsewhere (the player) shows at once on the same widgets.
    playerPreferences().selectedSubtitleTypeProvider.set(2);
    playerPreferences().selectedSubtitleColorProvider.set(1);
    // Type 2 is "no captions", so the dual row hides just as it did after the first press.
    EXPECT_FALSE(dual->isVisibleTo(page));
    EXPECT_EQ(yellow->background(), pink);
    EXPECT_EQ(page->rowWidget(Row::DualCaptions), dual);
    EXPECT_EQ(page->optionButton(Row::Color, QStringLiteral("زرد")), yellow);
    // Lets the sends started by the presses finish before the screen and the server are destroyed.
    ASSERT_TRUE(waitUntil([&] { return !page->updater().isSending(); }));
}

TEST_F(SettingsWithLoopback, TheSliderTakesTheNearestTickAndSendsEachNewSize) {
    GlobalSettingsPage *page = screen.open(true, true);
    SubtitleSizeSlider *slider = page->sizeSlider();
    EXPECT_EQ(slider->value(), 3); // index 0
    EXPECT_EQ(slider->layoutDirection(), Qt::LeftToRight);
    // The application runs right to left, but the slider keeps its small end on the left.
    EXPECT_LT(slider->xOf(0), slider->xOf(100));
    struct Case {
        int at, index, thumb;
    };
    QStringList expected;
    int last = 0;
    // Each case is the place clicked, the expected index and where the thumb comes to rest. A
    // click at 36 is 11 from the tick at 25 and 14 from the one at 50, so it gives index 1. The
    // click at 45 stays on index 2 and must send nothing, so the sizes sent are 2, 0, 4, 2 and 1.
    for (const Case &c : {Case{60, 2, 50}, Case{10, 0, 3}, Case{90, 4, 97}, Case{40, 2, 50}, Case{45, 2, 50},
                          Case{36, 1, 25}}) {
        // xOf turns a place on the scale into a pixel, so the click fits whatever width the slider
        // has.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->xOf(c.at), 14));
        EXPECT_EQ(playerPreferences().selectedSubtitleSizeProvider.value(), c.index) << c.at;
        EXPECT_EQ(slider->value(), c.thumb) << c.at;
        if (c.index != last)
            expected << QStringLiteral("size=%1").arg(c.index);
        last = c.index;
        // Waiting in each round matters: sizes changed during one send would be merged into the
        // latest, and fewer requests than expected would arrive.
        ASSERT_TRUE(waitUntil([&] { return !page->updater().isSending(); }));
    }
    EXPECT_EQ(submitted(), expected);
    // The keyboard moves a whole tick.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    // The last click left index 1, so one press of the right arrow gives 2.
    EXPECT_EQ(playerPreferences().selectedSubtitleSizeProvider.value(), 2);
    ASSERT_TRUE(waitUntil([&] { return !page->updater().isSending(); }));
}

} // namespace

// The watch history against the local stand-in (the sample account's real
// history) and against a loopback service that answers with crafted pages,
// records and refusals.
#include "ui/pages/seen/seen_page.h"

#include "core/models/single_data_model.h"
#include "core/repositories/seen/seen_notifier.h"
#include "core/state/state_container.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/dev_server_process.h"
#include "devserver/test_session.h"
#include "loopback_http_server.h"
#include "screen_test_helpers.h"
#include "test_support.h"
#include "ui/controls/list_tail_cell.h"
#include "ui/controls/network_image.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/seen/seen_entry_tile.h"
#include "ui/pages/seen/seen_filter_sheet.h"
#include "ui/pages/seen/watched_progress_bar.h"
#include "ui/resources/assets.h"
#include "ui/shell/screens_notifier.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using testsupport::await;
using testsupport::snackMessages;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

namespace {

// Waits until each image that has a source is either loaded or failed; counting failures as
// finished keeps one bad picture from using up the whole wait. The result of the wait is dropped,
// so callers that need the pictures must check isLoaded() themselves.
void waitForImages(QWidget *root) {
    waitUntil([root] {
        for (NetworkImage *image : root->findChildren<NetworkImage *>()) {
            if (!image->source().isEmpty() && !image->isLoaded() && !image->hasFailed())
                return false;
        }
        return true;
    });
}

class SeenPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
    }
    void SetUp() override {
        // The notifier's lists live outside the fixture, so they are dropped both here and in
        // TearDown(); otherwise a page could start with the entries of an earlier test.
        seenNotifierProvider().invalidateAll();
        HomeLinks::setTitleOpener([this](const QString &id) { titles.append(id); });
        HomeLinks::setPlayerOpener([this](const QVariantMap &arguments) { players.append(arguments); });
    }
    void TearDown() override {
        // The page is destroyed before the openers are removed and the lists dropped, so it can't
        // react to either.
        page.reset();
        HomeLinks::reset();
        screensProvider().clearAllAndGoToHome();
        seenNotifierProvider().invalidateAll();
    }

    // Returns when Loading is over, which may also mean an empty or failed page; tests check the
    // content or the tiles afterwards.
    void open() {
        page = std::make_unique<SeenPage>();
        testsupport::paintDark(page.get());
        page->resize(1366, 768);
        page->show();
        ASSERT_TRUE(waitUntil([&] { return page->content() != SeenPage::Content::Loading; }));
    }

    // Clicks at mid-width, 20 pixels below the top edge, so the widget has to be taller than that.
    void press(QWidget *widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, 20));
    }

    // The dialog may appear some time after the click, so the search is repeated. Gives null if
    // none turns up in time, which callers must assert on before using it.
    QDialog *deleteDialog() const {
        QDialog *dialog = nullptr;
        waitUntil(
            [&] { return (dialog = page->window()->findChild<QDialog *>("deleteConfirmation")) != nullptr; });
        return dialog;
    }

    std::unique_ptr<SeenPage> page;
    QStringList titles;
    QList<QVariantMap> players;
};

// --- Crafted pages from a loopback service ---------------------------------

Json entry(const QString &id, const QString &playId, Json extra = Json::object()) {
    // Defaults of a half-watched film; a test names only what differs.
    Json e = {{"id", id.toStdString()},
              {"play_id", playId.toStdString()},
              {"type", "movie"},
              {"title_en", "Title " + id.toStdString()},
              {"release", "1999"},
              {"time", "12 دقیقه"},
              {"d", 50}};
    // An extra key replaces a default or is added to it: {"d", 37} overwrites the 50, while {"s",
    // "2"} is new.
    for (auto &[key, value] : extra.items())
        e[key] = value;
    return e;
}

// Ids and play ids count up together: entries(5, 200) gives 200 to 204 with p200 to p204. Pages of
// one test need separate ranges, because deletion works by title id.
Json entries(int count, int firstId) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(entry(QString::number(firstId + i), QStringLiteral("p%1").arg(firstId + i)));
    return list;
}

// Runs the page against answers the test holds in members. The handler reads them on each request,
// so a test can change pages, failingPage or record while the page is open and the next request
// sees it.
class CraftedHistoryTest : public SeenPageTest {
protected:
    void SetUp() override {
        SeenPageTest::SetUp();
        _server = std::make_unique<LoopbackHttpServer>([this](const LoopbackHttpServer::Request &request) {
            // Routes are matched on the path without its query. The slash in each suffix and the
            // match at the end keep /user_view_remove from being taken for /user_view.
            const QByteArray path = request.target.left(request.target.indexOf('?'));
            if (path.endsWith("/user_view")) {
                // The page number arrives as a string and counts from 1. Inside the handler this
                // name hides the fixture's page widget.
                const int page = std::stoi(Json::parse(request.body.toStdString()).value("page", "1"));
                if (page == failingPage)
                    return LoopbackHttpServer::Response{500, "{}"};
                // Asking past the end gives an empty list, not an error: with 2 pages, page 3
                // becomes index 2, which is out of range.
                const Json list = page - 1 < int(pages.size()) ? pages[page - 1] : Json::array();
                return LoopbackHttpServer::Response{
                    200, QByteArray::fromStdString(Json{{"totalpage", pages.size()}, {"list", list}}.dump())};
            }
            if (path.endsWith("/user_view_remove"))
                return LoopbackHttpServer::Response{200, removeAnswer};
            if (path.endsWith("/single"))
                return LoopbackHttpServer::Response{200, record};
            return LoopbackHttpServer::Response{404, "{}"};
        });
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                      _server->url(QStringLiteral("/win/3/")).toStdString()));
        // A stored session, read afresh whatever an earlier test left in the token query.
        await(JwtTokenHelper().saveNewJwtTokens(QStringLiteral("t"), QStringLiteral("t")));
        StateContainer::instance().jwtTokenProvider().invalidate();
    }
    // The base class closes the page first, so it never sees the session end. The token query is
    // then invalidated, because clearing the store alone would leave the old token in it.
    void TearDown() override {
        SeenPageTest::TearDown();
        await(JwtTokenHelper().clearJwtTokens());
        StateContainer::instance().jwtTokenProvider().invalidate();
    }

    // The next case of a table starts with fresh lists and counts its own requests.
    void restart() {
        page.reset();
        seenNotifierProvider().invalidateAll();
        titles.clear();
        players.clear();
        // The server keeps its requests for the whole test, so a case counts from this mark. It is
        // taken last, after the old page is gone.
        _baseline = _server->requests().size();
    }
    // The bodies sent to an endpoint since the last restart, in order.
    QList<Json> bodies(const char *endPoint) const {
        QList<Json> out;
        const QList<LoopbackHttpServer::Request> &requests = _server->requests();
        for (qsizetype i = _baseline; i < requests.size(); ++i) {
            const LoopbackHttpServer::Request &request = requests.at(i);
            if (request.target.left(request.target.indexOf('?')).endsWith(QByteArray("/") + endPoint))
                out.append(Json::parse(request.body.toStdString()));
        }
        return out;
    }
    // Reduces a body to the keys that choose a list. They are written in a fixed order because
    // ordered_json compares objects in order, so the expected objects must list them the same way.
    // A missing key becomes null and so fails the comparison.
    static Json listKeys(const Json &body) {
        Json out = Json::object();
        for (const char *key : {"anime", "korean", "foreign", "page", "per_page"})
            out[key] = body.value(key, Json());
        return out;
    }
    // Setting a bar to the value it already has emits no signal, so a repeated call matters only
    // when the end has moved or the bar has been elsewhere.
    void scrollToEnd() {
        QScrollBar *bar = page->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
    // False as well while there is no list yet, so waits can use it straight after a restart or a
    // filter change.
    bool idle() const { return page->list() && !page->list()->fetching(); }

    // Index 0 answers page 1.
    std::vector<Json> pages;
    int failingPage = 0; // answered with 500 while set
    QByteArray removeAnswer = R"({"stat":"ok"})";
    QByteArray record = "{}";
    std::unique_ptr<LoopbackHttpServer> _server;
    qsizetype _baseline = 0;
};

TEST_F(CraftedHistoryTest, TheEastAsianFilterAsksForKoreanTitlesFromPageOne) {
    // Three entries are fewer than the 20 asked for per page, so no further page is fetched and
    // the second request can only come from the filter.
    pages = {entries(3, 1)};
    open();
    ASSERT_EQ(bodies("user_view").size(), 1);
    EXPECT_EQ(listKeys(bodies("user_view")[0]),
              (Json{{"anime", "0"}, {"korean", "0"}, {"foreign", "0"}, {"page", "1"}, {"per_page", "20"}}));

    SeenFilterSheet *sheet = nullptr;
    QTest::mouseClick(page->filterButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return (sheet = page->window()->findChild<SeenFilterSheet *>()) != nullptr; }));
    QStringList labels;
    QPushButton *eastAsian = nullptr;
    for (QPushButton *option : sheet->options()) {
        labels.append(option->text());
        if (option->text() == QStringLiteral("اسیای شرقی"))
            eastAsian = option;
    }
    EXPECT_EQ(labels, (QStringList{"بدون فیلتر", "خارجی", "اسیای شرقی", "انیمه"}));
    EXPECT_TRUE(sheet->options().first()->styleSheet().contains("#ff437e")) << "the current filter is pink";
    EXPECT_FALSE(eastAsian->styleSheet().contains("#ff437e"));
    // The sheet may take up to 35 % of the window: with a height of 768 that is 268.8, rounded to
    // 269.
    EXPECT_LE(sheet->box()->height(), qRound(page->window()->height() * 0.35));
    testsupport::saveShot(page->window(), QStringLiteral("watch-history-filter"));

    QTest::mouseClick(eastAsian, Qt::LeftButton);
    // Waits for the list as well as the request, since the request is recorded before its answer
    // has been taken in.
    ASSERT_TRUE(waitUntil([&] { return bodies("user_view").size() == 2 && idle(); }));
    EXPECT_EQ(listKeys(bodies("user_view")[1]),
              (Json{{"anime", "0"}, {"korean", "1"}, {"foreign", "0"}, {"page", "1"}, {"per_page", "20"}}));
    EXPECT_EQ(page->filter(), QStringLiteral("korean"));
    // The sheet may go away later than the new list arrives, so its removal is waited for.
    EXPECT_TRUE(waitUntil([&] { return page->window()->findChild<SeenFilterSheet *>() == nullptr; }));
}

// A page is full at 20 entries, and only a full one leads to another request. Sizes 20 and 5 give
// two requests, and 5 < 20 ends the list; sizes 20 and 0 need the second request to learn that
// nothing follows; 12 ends it at once.
TEST_F(CraftedHistoryTest, PagesStopAtAShortOrEmptyPage) {
    struct Case {
        const char *name;
        std::vector<int> pageSizes;
        int requests; // user_view requests after scrolling to the end twice
    };
    const QList<Case> cases = {
        {"a first page of 12", {12}, 1},
        {"a full page, then 5", {20, 5}, 2},
        {"a full page, then none", {20, 0}, 2},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        restart();
        pages.clear();
        // Ids run on from page to page, 100 to 119 and then 120 to 124, so no title occurs twice.
        int firstId = 100;
        for (int size : test.pageSizes) {
            pages.push_back(entries(size, firstId));
            firstId += size;
        }
        open();
        ASSERT_TRUE(waitUntil([&] { return page->tiles().size() == test.pageSizes[0] && idle(); }));
        const QScrollBar *bar = page->scrollArea()->verticalScrollBar();
        const int top = bar->value();
        // The second pass scrolls to the end of the grown grid, where a further request would show
        // up if the short page had not ended the paging.
        for (int i = 0; i < 2; ++i) {
            scrollToEnd();
            waitUntil([&] { return int(bodies("user_view").size()) >= test.requests && idle(); });
            QApplication::processEvents();
        }
        EXPECT_EQ(int(bodies("user_view").size()), test.requests);
        QStringList asked;
        for (const Json &body : bodies("user_view"))
            asked.append(QString::fromStdString(body.value("page", "")));
        EXPECT_EQ(asked.size(), test.requests);
        // Page numbers have to be 1, 2 and so on, without a repeat or a gap.
        for (int i = 0; i < asked.size(); ++i)
            EXPECT_EQ(asked[i], QString::number(i + 1));
        int total = 0;
        for (int size : test.pageSizes)
            total += size;
        EXPECT_EQ(int(page->tiles().size()), total);
        // A single page has nothing to grow, so the scroll position is compared only where a
        // second page was asked for.
        if (test.requests > 1) {
            EXPECT_GT(bar->value(), top) << "the grid grew in place: the scroll position is kept";
        }
        EXPECT_FALSE(page->showsNextPageProgress());
        page.reset();
    }
}

// Guards against a request loop: a failed page must not be asked for again and again while the
// user stays at the end of the list.
TEST_F(CraftedHistoryTest, AFailingLaterPageKeepsTheEntriesAndOffersARetry) {
    pages = {entries(20, 100), entries(5, 200)};
    failingPage = 2;
    open();
    ASSERT_TRUE(waitUntil([&] { return page->tiles().size() == 20 && idle(); }));
    QElapsedTimer window;
    window.start();
    // The condition itself scrolls to the end on each poll and turns true after 400 ms, which
    // keeps up the pressure for that long instead of scrolling once.
    waitUntil([&] {
        scrollToEnd();
        return window.elapsed() > 400;
    });
    EXPECT_EQ(bodies("user_view").size(), 3) << "page 1, the failed page 2 and one more try of it";
    EXPECT_EQ(page->content(), SeenPage::Content::Entries) << "the entries stay";
    EXPECT_EQ(page->tiles().size(), 20);
    auto *tail = page->findChild<ListTailCell *>(QStringLiteral("nextPageProgress"));
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->tail(), ListTail::Retry);
    EXPECT_TRUE(tail->isVisible());
    EXPECT_FALSE(page->showsNextPageProgress());

    // The service recovers before the click, so the retry gets the 5 entries of page 2 and the
    // grid grows from 20 to 25.
    failingPage = 0;
    QTest::mouseClick(tail->retryButton(), Qt::LeftButton, {}, tail->retryButton()->rect().center());
    ASSERT_TRUE(waitUntil([&] { return page->tiles().size() == 25 && idle(); }));
    EXPECT_EQ(bodies("user_view").size(), 4);
    // The retry repeats the page that failed; going on to page 3 would lose its entries.
    EXPECT_EQ(bodies("user_view").back().value("page", ""), "2");
    EXPECT_FALSE(tail->isVisible());
}

// Entries a and c belong to title 7, b to title 8. Deleting a must also take c off the page and
// leave b alone.
TEST_F(CraftedHistoryTest, DeletingAnEntryRemovesEveryEntryOfItsTitle) {
    pages = {Json{entry("7", "a"), entry("8", "b"), entry("7", "c")}};
    open();
    ASSERT_EQ(page->tiles().size(), 3);
    // Kept as a pointer, to show later that the remaining tile is the same widget.
    SeenEntryTile *other = page->tiles().at(1);

    page->tiles().at(0)->deleteButton()->click();
    QDialog *dialog = deleteDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QLabel *>()->text(),
              QStringLiteral("شما در حال حذف این عنوان هستید اطمینان دارید؟"));
    dialog->findChild<QPushButton *>("cancel")->click();
    // The cancelled dialog has to be gone before the next click, or deleteDialog() would find the
    // old one.
    ASSERT_TRUE(
        waitUntil([&] { return page->window()->findChild<QDialog *>("deleteConfirmation") == nullptr; }));
    EXPECT_TRUE(bodies("user_view_remove").isEmpty());

    page->tiles().at(0)->deleteButton()->click();
    dialog = deleteDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QPushButton *>("confirm")->text(), QStringLiteral("تایید"));
    EXPECT_EQ(dialog->findChild<QPushButton *>("cancel")->text(), QStringLiteral("انصراف"));
    dialog->findChild<QPushButton *>("confirm")->click();
    ASSERT_TRUE(waitUntil([&] { return page->tiles().size() == 1; }));
    ASSERT_EQ(bodies("user_view_remove").size(), 1);
    // One request with the play id of the pressed entry is enough; the page drops the other entry
    // of the title by itself.
    EXPECT_EQ(bodies("user_view_remove")[0].value("play_id", ""), "a");
    EXPECT_EQ(page->tiles().first(), other) << "the other title's tile is kept, not rebuilt";
    EXPECT_EQ(page->tiles().first()->entry().id, QStringLiteral("8"));
}

// Two refusals: one brings its own message, which is shown as it is, and one has none, so the page
// falls back to its fixed text.
TEST_F(CraftedHistoryTest, ARefusedDeletionKeepsTheEntriesAndSaysWhy) {
    struct Case {
        QByteArray answer;
        QString message;
    };
    const QList<Case> cases = {
        {R"({"stat":"error","error_message":"این مورد قابل حذف نیست"})",
         QStringLiteral("این مورد قابل حذف نیست")},
        {R"({"stat":"error"})", QStringLiteral("Failed to delete item")},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.answer.toStdString());
        // Both cases share one server and notifier, so the list and the request count start over.
        restart();
        pages = {Json{entry("7", "a"), entry("8", "b")}};
        removeAnswer = test.answer;
        open();
        ASSERT_EQ(page->tiles().size(), 2);
        page->tiles().at(0)->deleteButton()->click();
        QDialog *dialog = deleteDialog();
        ASSERT_TRUE(dialog);
        dialog->findChild<QPushButton *>("confirm")->click();
        ASSERT_TRUE(waitUntil([&] { return snackMessages(page.get()).contains(test.message); }))
            << snackMessages(page.get()).join("|").toStdString();
        EXPECT_EQ(page->content(), SeenPage::Content::Entries);
        EXPECT_EQ(page->tiles().size(), 2);
        EXPECT_TRUE(page->scrollArea()->isVisible());
        page.reset();
    }
}

// A press reads the title's record first and then opens the title page and the player, or shows
// the subscription message when the record has nothing to play.
TEST_F(CraftedHistoryTest, ResumingReadsTheTitleAndOpensTheTitlePageAndThePlayer) {
    // Two regular seasons, with 1 and 5 episodes, and a special one. S2E5 becomes season index 1
    // and episode index 4, play_current 33 becomes the start time, and the missing cover becomes
    // an empty string. The special season must not be counted in dataCount.
    const QByteArray series =
        R"({"id":9,"type":"series","title_en":"Nine","play_current":33,
            "play_online_series":[[[{"title":"1","url":"http://127.0.0.1:9/1.mp4"}]],
                                  [[{"title":"1"}],[{"title":"2"}],[{"title":"3"}],[{"title":"4"}],[{"title":"5"}]]],
            "play_online_series_before":[[[{"title":"S"}]]]})";
    struct Case {
        const char *name;
        Json entry;
        QByteArray record;
        std::optional<QVariantMap> expected; // the player's arguments; nothing: the subscription message
    };
    const QList<Case> cases = {
        {"a series at S2E5", entry("9", "p", {{"type", "series"}, {"s", "2"}, {"e", "5"}}), series,
         QVariantMap{{"isSeries", true},
                     {"selectedSeasonIndex", 1},
                     {"selectedEpisodeIndex", 4},
                     {"startTime", qint64(33)},
                     {"seriesName", "Nine"},
                     {"postID", "9"},
                     {"movieCover", ""},
                     {"dataCount", 2}}},
        {"a series without seasons", entry("9", "p", {{"type", "series"}, {"s", "1"}, {"e", "1"}}),
         R"({"id":9,"type":"series","title_en":"Nine"})", std::nullopt},
        {"a movie", entry("5", "p"),
         R"({"id":5,"type":"movie","title_en":"Five","cover":"http://127.0.0.1:9/c.jpg"})",
         QVariantMap{{"isSeries", false},
                     {"startTime", qint64(0)},
                     {"postID", "5"},
                     {"movieCover", "http://127.0.0.1:9/c.jpg"}}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        restart();
        // The braces wrap the one entry in an array, which is the form of a page.
        pages = {Json{test.entry}};
        record = test.record;
        open();
        ASSERT_EQ(page->tiles().size(), 1);
        press(page->tiles().first());
        // The message is waited for first; only then do the empty lists prove that neither the
        // title page nor the player was opened.
        if (!test.expected) {
            ASSERT_TRUE(waitUntil([&] {
                return snackMessages(page.get())
                    .contains(QStringLiteral("برای استفاده از این بخش نیاز به اشتراک دارید"));
            }));
            EXPECT_TRUE(players.isEmpty());
            EXPECT_TRUE(titles.isEmpty());
            page.reset();
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return !players.isEmpty(); }));
        EXPECT_EQ(titles, QStringList{QString::fromStdString(test.entry["id"].get<std::string>())})
            << "the title page goes under the player";
        const QVariantMap &args = players.first();
        // Compares the listed arguments only. The season and title data are custom types and are
        // checked separately below.
        for (auto it = test.expected->cbegin(); it != test.expected->cend(); ++it)
            EXPECT_EQ(args.value(it.key()), it.value()) << it.key().toStdString();
        if (args.value("isSeries").toBool()) {
            EXPECT_EQ(args.value("seriesData").value<SeasonList>().size(), 2) << "the regular seasons only";
        } else {
            EXPECT_EQ(args.value("movieData").value<SingleDataModel>().titleEn, QStringLiteral("Five"));
        }
        page.reset();
    }
}

// The share is d taken as a percentage: 37 gives 0.37, 100 gives 1.0, and null counts as nothing
// watched.
TEST_F(CraftedHistoryTest, TheBarIsFilledToTheWatchedShare) {
    pages = {Json{entry("1", "a", {{"d", 37}}), entry("2", "b", {{"d", nullptr}}),
                  entry("3", "c", {{"type", "series"}, {"s", "2"}, {"e", "5"}, {"d", 100}})}};
    open();
    ASSERT_EQ(page->tiles().size(), 3);
    QList<double> shares;
    for (SeenEntryTile *tile : page->tiles())
        shares.append(tile->progressBar()->share());
    EXPECT_EQ(shares, (QList<double>{0.37, 0.0, 1.0}));
    // A film shows its release year in brackets, a series its season and episode.
    EXPECT_EQ(page->tiles().at(0)->episodeText(), QStringLiteral("(1999)"));
    EXPECT_EQ(page->tiles().at(2)->episodeText(), QStringLiteral("S2E5"));

    // Drawn from the left: pink up to 37 %, the grey track after it.
    WatchedProgressBar *bar = page->tiles().at(0)->progressBar();
    EXPECT_EQ(bar->height(), 5);
    const QImage picture = bar->grab().toImage();
    // Positions are taken from the picture, not the widget, because a grab can be larger on a
    // scaled display. The samples at 33 % and 41 % lie 4 points to either side of the 37 % edge,
    // clear of rounding there.
    const int y = picture.height() / 2;
    const int w = picture.width();
    EXPECT_EQ(picture.pixelColor(int(w * 0.33), y), QColor(0xFF, 0x43, 0x7E));
    EXPECT_EQ(picture.pixelColor(int(w * 0.41), y), QColor(0xE0, 0xE0, 0xE0));
    testsupport::saveShot(page.get(), QStringLiteral("watch-history-crafted"));
}

// --- The stand-in service ---------------------------------------------------

class StandInHistoryTest : public SeenPageTest {
protected:
    // Starts one service process for the suite, after the base set-up, which this method hides and
    // so must call.
    static void SetUpTestSuite() {
        SeenPageTest::SetUpTestSuite();
        server = std::make_unique<DevServerProcess>();
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
    }
    static void TearDownTestSuite() { server.reset(); }
    // Each test begins with a reset service and its address stored, but without a chosen session:
    // the tests sign in or out themselves before open().
    void SetUp() override {
        SeenPageTest::SetUp();
        server->control(QStringLiteral("reset"));
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                      server->apiBaseUrl().toStdString()));
    }
    static inline std::unique_ptr<DevServerProcess> server;
};

TEST_F(StandInHistoryTest, TheSampleAccountsHistoryResumesItsSeriesEpisode) {
    await(signInForTest());
    open();
    ASSERT_EQ(page->content(), SeenPage::Content::Entries);
    ASSERT_GE(page->tiles().size(), 2);
    EXPECT_EQ(page->tiles().at(0)->entry().id, QStringLiteral("1001"));
    EXPECT_EQ(page->tiles().at(1)->entry().id, QStringLiteral("2001"));
    EXPECT_EQ(page->tiles().at(1)->episodeText(), QStringLiteral("S1E2"));
    EXPECT_GT(page->tiles().at(0)->x(), page->tiles().at(1)->x()) << "right to left: the newest at the right";
    EXPECT_EQ(page->columnCount(), 3);
    // Posters load after the entries appear, so they are waited for before the check and the saved
    // picture.
    waitForImages(page.get());
    for (NetworkImage *poster : page->findChildren<NetworkImage *>("seenPoster"))
        EXPECT_TRUE(poster->isLoaded()) << poster->source().toStdString();
    testsupport::saveShot(page.get(), QStringLiteral("watch-history"));

    // The second tile stands at S1E2, which the player must receive as season index 0 and episode
    // index 1.
    press(page->tiles().at(1));
    ASSERT_TRUE(waitUntil([&] { return !players.isEmpty(); }));
    EXPECT_EQ(titles, QStringList{"2001"});
    EXPECT_EQ(players.first().value("selectedSeasonIndex"), QVariant(0));
    EXPECT_EQ(players.first().value("selectedEpisodeIndex"), QVariant(1));
    EXPECT_EQ(players.first().value("seriesName"),
              QVariant(QStringLiteral("Sample Series: The House by the Sea")));
}

TEST_F(StandInHistoryTest, SignedOutShowsTheEmptyView) {
    // Signs out explicitly, since an earlier test may have left a session behind. Without one the
    // page must end in the empty view, not in an error.
    await(signOutForTest());
    open();
    EXPECT_EQ(page->content(), SeenPage::Content::Empty);
    EXPECT_TRUE(page->tiles().isEmpty());
}

} // namespace

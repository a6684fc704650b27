/*
 * Checks the results screen: its filter row, the tile grid that loads page by page, and what it
 * shows when a request fails. The screen starts from a parameter map, a title and a set of filter
 * switches; pressing a control changes the map, and the grid is filled again from a new answer.
 * Scrolling to the bottom asks for the next page, with a tail cell standing for loading or retry.
 * Hit counts from the test server show when a request was made and, just as important, when none
 * was.
 */
#include "search_ui_fixture.h"
#include "ui/controls/list_tail_cell.h"
#include "ui/controls/movie_item_widget.h"
#include "ui/controls/network_image.h"
#include "ui/pages/search/option_sheet.h"
#include "ui/pages/search/search_result_page.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <QElapsedTimer>

#include <memory>

using testsupport::waitUntil;

namespace {

class SearchResultPageTest : public SearchUiTest {
protected:
    // Replaces any earlier page and returns once the first answer has settled, so a test finds
    // either tiles or the empty view. Later pages may still be loading then, which is why tests
    // that count tiles also wait for the list to stop being busy.
    void open(QueryParams params, SearchResultFilters filters = {},
              QString title = QStringLiteral("همه فیلم ها")) {
        page = std::make_unique<SearchResultPage>(std::move(params), std::move(title), filters);
        testsupport::paintDark(page.get());
        page->resize(1366, 768);
        page->show();
        ASSERT_TRUE(waitUntil([&] { return page->content() != SearchResultPage::Content::Loading; }));
    }
    QStringList filterTexts() const {
        QStringList out;
        for (QPushButton *b : page->filterButtons())
            out << b->text();
        return out;
    }
    // The values fill the switches by position, so a field added to or moved within
    // SearchResultFilters changes what this turns on.
    static SearchResultFilters all() { return {true, true, true, true, true, true}; }

    std::unique_ptr<SearchResultPage> page;
};

// The dates run from a Saturday to the following Friday. Qt numbers Monday as 1, so Saturday moves
// from 6 to 1 and Friday from 5 to 7.
TEST(SearchResultDays, SaturdayIsTheFirstDay) {
    const struct {
        QDate date;
        const char *key;
        QString name;
    } cases[] = {{QDate(2026, 12, 12), "1", QStringLiteral("شنبه")},
                 {QDate(2026, 12, 13), "2", QStringLiteral("یک شنبه")},
                 {QDate(2026, 12, 14), "3", QStringLiteral("دوشنبه")},
                 {QDate(2026, 12, 15), "4", QStringLiteral("سه شنبه")},
                 {QDate(2026, 12, 16), "5", QStringLiteral("چهارشنبه")},
                 {QDate(2026, 12, 17), "6", QStringLiteral("پنج شنبه")},
                 {QDate(2026, 12, 18), "7", QStringLiteral("جمعه")}};
    for (const auto &c : cases) {
        EXPECT_EQ(SearchResultPage::dayKey(c.date), QString::fromLatin1(c.key))
            << c.date.toString().toStdString();
        EXPECT_EQ(SearchResultPage::dayName(QString::fromLatin1(c.key)), c.name);
    }
    // A key outside 1 to 7 gives an empty name.
    EXPECT_EQ(SearchResultPage::dayName(QStringLiteral("8")), QString());
}

TEST_F(SearchResultPageTest, FilterRowFollowsTheSwitchesInItsOrder) {
    // With the day filter on, a map that asks for current series receives today's day key although
    // the caller passed none; the genre map below stays without a day.
    open({{QStringLiteral("series_status"), QStringLiteral("current")}}, all());
    EXPECT_EQ(page->params().value(QStringLiteral("day")), SearchResultPage::dayKey(QDate::currentDate()));
    const QString today = SearchResultPage::dayName(SearchResultPage::dayKey(QDate::currentDate()));
    EXPECT_EQ(filterTexts(),
              QStringList({QStringLiteral(" همه "), QStringLiteral(" فیلم "), QStringLiteral("سریال"),
                           QStringLiteral("انتخاب نوع"), QStringLiteral("ترتیب نمایش"),
                           QStringLiteral("انتخاب ژانر"), QStringLiteral("امتیاز IMDB"),
                           QStringLiteral("روز پخش: ") + today}));

    // The switches are the same as before, so the genre control is missing only because the map
    // already holds a genre.
    open({{QStringLiteral("genre"), QStringLiteral("3")}}, all());
    EXPECT_EQ(page->filterButton(QStringLiteral("genre")), nullptr) << "a genre screen has no genre control";
    EXPECT_EQ(page->params().value(QStringLiteral("day")), QString());

    open({}, {});
    EXPECT_TRUE(page->filterButtons().isEmpty());
}

TEST_F(SearchResultPageTest, TheGridGrowsAPageAtATimeNearTheEndAndStops) {
    open({}, {}, QStringLiteral("نتایج برای عبارت"));
    ASSERT_EQ(page->content(), SearchResultPage::Content::Tiles);
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("foundCount"))->text(), QStringLiteral("40 عدد"));
    EXPECT_EQ(page->columnCount(), StyleConstants::calculateItemsCount(1366, true)) << "seven fit at 1366";
    // Counting while a page is still being added would give a first size that changes under the
    // test.
    ASSERT_TRUE(waitUntil([&] { return !page->list()->busy(); }));
    const int first = int(page->tiles().size());
    ASSERT_GE(first, 20);
    // The result is ignored on purpose: this only gives the visible images time to load or fail
    // for the screenshot, and a timeout must not fail the test.
    waitUntil([&] {
        for (NetworkImage *image : page->findChildren<NetworkImage *>())
            if (!image->isLoaded() && !image->hasFailed() && image->isVisible() && !image->visibleRegion().isEmpty())
                return false;
        return true;
    });
    testsupport::saveShot(page.get(), QStringLiteral("search-results"));

    MovieItemWidget *firstTile = page->tiles().front();
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    // Each round must either add tiles or reach the end, so a grid that stops growing while more
    // is promised fails by timeout and does not loop forever.
    while (page->list()->hasMore()) {
        const int before = int(page->tiles().size());
        // Scrolled to the bottom as the user would, again once the new tiles are laid out.
        ASSERT_TRUE(waitUntil([&] {
            bar->setValue(bar->maximum());
            return int(page->tiles().size()) > before || !page->list()->hasMore();
        }));
        ASSERT_TRUE(waitUntil([&] { return !page->list()->busy(); }));
    }
    EXPECT_EQ(page->tiles().size(), 40);
    // Compares the widget's address, which stays the same only if loading more appends to the
    // grid.
    EXPECT_EQ(page->tiles().front(), firstTile) << "earlier tiles were kept, not rebuilt";
    const int hits = searchHits();
    // Setting a scroll bar to the value it already has emits nothing, so it is moved one step away
    // and back to trigger the end-of-list check again.
    bar->setValue(bar->maximum() - 1);
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(searchHits(), hits) << "at the end nothing more is asked";
}

TEST_F(SearchResultPageTest, ANarrowScreenHoldsOnlyTheColumnsThatFit) {
    open({});
    const struct {
        int width;
        int columns;
    } cases[] = {{1366, 7}, {1000, 5}, {700, 3}};
    for (const auto &c : cases) {
        page->resize(c.width, 768);
        QApplication::processEvents();
        EXPECT_EQ(page->columnCount(), c.columns) << c.width;
        // Takes the last tile of the first row, index 6 at a width of 1366, and requires its left
        // edge to lie inside the page.
        const MovieItemWidget *last = page->tiles().at(c.columns - 1);
        EXPECT_GE(last->mapTo(page.get(), QPoint(0, 0)).x(), 0) << c.width << ": the row stays on screen";
    }
}

TEST_F(SearchResultPageTest, SortButtonsChangeTheMapAndStartAgain) {
    SearchResultFilters filters;
    filters.sortButtons = true;
    open({{QStringLiteral("onlineplay"), QStringLiteral("1")}}, filters);
    const ParamsKey firstMap = makeParamsKey(page->params());
    // Kept only to compare addresses: a changed map must bring a different list object, not the
    // old one filled again.
    const SearchList *firstList = page->list();
    press(page->filterButton(QStringLiteral("sortSeries")));
    EXPECT_EQ(selectedCastDetailsSortProvider().value(), 2);
    EXPECT_EQ(page->params().value(QStringLiteral("type")), QStringLiteral("series"));
    EXPECT_NE(page->list(), firstList);
    // The new list begins by loading, so its tiles can be examined only after this wait.
    ASSERT_TRUE(waitUntil([&] { return page->content() == SearchResultPage::Content::Tiles; }));
    for (MovieItemWidget *tile : page->tiles())
        EXPECT_EQ(tile->item().type, QStringLiteral("series"));
    EXPECT_EQ(page->tiles().size(), 3);
    EXPECT_TRUE(
        page->filterButton(QStringLiteral("sortSeries"))->styleSheet().contains(QStringLiteral("#ff437e")));

    press(page->filterButton(QStringLiteral("sortAll")));
    EXPECT_FALSE(page->params().contains(QStringLiteral("type")));
    press(page->filterButton(QStringLiteral("sortAll")));
    EXPECT_EQ(page->params().value(QStringLiteral("type"), QStringLiteral("<none>")), QString());
    ASSERT_TRUE(waitUntil([&] { return page->content() == SearchResultPage::Content::Tiles; }));
    EXPECT_GE(page->tiles().size(), 20);
}

TEST_F(SearchResultPageTest, AChosenOptionNarrowsTheGrid) {
    SearchResultFilters filters;
    filters.imdbFilter = true;
    filters.dayFilter = true;
    open({}, filters);
    press(page->filterButton(QStringLiteral("imdb")));
    OptionSheet *sheet = nullptr;
    // The sheet appears some time after the press; the lambda also stores the pointer it finds, so
    // the lookup is not repeated.
    ASSERT_TRUE(waitUntil([&] { return (sheet = page->window()->findChild<OptionSheet *>()) != nullptr; }));
    testsupport::saveShot(page.get(), QStringLiteral("search-results-sheet"));
    QPushButton *seven = nullptr;
    // The row is found by its key, which is also the value that ends up in the map, and so does
    // not depend on the label's wording.
    for (QPushButton *row : sheet->rows())
        if (row->property("optionKey").toString() == QStringLiteral("7"))
            seven = row;
    ASSERT_NE(seven, nullptr);
    press(seven);
    EXPECT_EQ(page->params().value(QStringLiteral("imdb")), QStringLiteral("7"));
    ASSERT_TRUE(waitUntil([&] { return page->content() != SearchResultPage::Content::Loading; }));
    for (MovieItemWidget *tile : page->tiles())
        EXPECT_GE(tile->item().imdbRate.toDouble(), 7.0) << tile->item().titleEn.toStdString();
    EXPECT_NE(page->foundText(), QStringLiteral("40 عدد")) << "fewer than the whole catalogue";
}

// Follows one failing page from start to finish: loading cell, one automatic repeat, retry cell,
// then recovery on request, with the first 20 tiles staying in place.
TEST_F(SearchResultPageTest, AFailingLaterPageAtTheBottomIsAskedForTwiceThenOffersARetry) {
    open({}, {}, QStringLiteral("نتایج برای عبارت"));
    ASSERT_EQ(page->content(), SearchResultPage::Content::Tiles);
    ASSERT_TRUE(waitUntil([&] { return !page->list()->busy(); }));
    ASSERT_EQ(page->tiles().size(), 20);
    // Without a count the fault lasts until it is cleared below, so the automatic repeat fails
    // too.
    server->control(QStringLiteral("fault"), {{"path_prefix", "/win/3/search"}, {"status", 500}});
    const int before = searchHits();

    // Held at the bottom as a user leaning on the wheel would, for a while.
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // Checked without running the event loop, so the tail has to change within the scroll call
    // itself.
    EXPECT_EQ(page->tailCell()->tail(), ListTail::Loading) << "the progress cell while the page loads";
    ASSERT_TRUE(waitUntil([&] { return page->tailCell()->tail() == ListTail::Retry; }));
    QElapsedTimer window;
    window.start();
    // Used as a timed loop: for just over 500 ms it keeps stepping off the bottom and back, and
    // each step could trigger another request if the failed state did not hold it off.
    waitUntil([&] {
        bar->setValue(bar->maximum() - 1);
        bar->setValue(bar->maximum());
        return window.elapsed() > 500;
    });
    EXPECT_EQ(searchHits() - before, 2) << "the failed page, and once more by itself";
    EXPECT_EQ(page->tiles().size(), 20) << "the tiles stay";

    // The retry cell is the grid's last cell, with the message and the button.
    ListTailCell *tail = page->tailCell();
    ASSERT_TRUE(tail->isVisible());
    EXPECT_TRUE(tail->retryButton()->isVisible());
    EXPECT_EQ(tail->retryButton()->text(), QStringLiteral("تلاش مجدد"));
    EXPECT_EQ(tail->findChild<QLabel *>(QStringLiteral("listTailMessage"))->text(), ListTailCell::failureText());
    // Not strictly greater, because the tail may share the last row with the final tiles.
    EXPECT_GE(tail->geometry().top(), page->tiles().back()->geometry().top()) << "after the last tile";
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    testsupport::saveShot(page.get(), QStringLiteral("search-results-retry"));

    // The server must answer again before the retry is pressed, or the third request would fail
    // like the first two.
    server->control(QStringLiteral("fault"), {{"clear", true}});
    press(tail->retryButton());
    press(tail->retryButton()); // a second click while it loads asks nothing more
    ASSERT_TRUE(waitUntil([&] { return page->tiles().size() == 40 && !page->list()->busy(); }));
    // Two failed requests and one retry make three; a fourth would mean that the second click was
    // not ignored.
    EXPECT_EQ(searchHits() - before, 3);
    EXPECT_EQ(page->tailCell()->tail(), ListTail::None);
    EXPECT_FALSE(page->tailCell()->isVisible());
}

// The fault is set before open() because opening asks for the first page. With no tiles to keep, a
// failure there ends in the empty view and a count of 0, while a later page that fails offers a
// retry.
TEST_F(SearchResultPageTest, AFailedListShowsNothingFound) {
    server->control(QStringLiteral("fault"),
                    {{"path_prefix", "/win/3/search"}, {"status", 500}, {"count", 1}});
    open({{QStringLiteral("type"), QStringLiteral("movie")}});
    EXPECT_EQ(page->content(), SearchResultPage::Content::Empty);
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("foundCount"))->text(), QStringLiteral("0 عدد"));
}

} // namespace

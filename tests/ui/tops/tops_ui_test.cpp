/*
 * Checks the chart pages against a test service: their titles, the size of the place numbers,
 * loading at the end of the scroll range, the retry row and the empty view. The paging tests look
 * from two sides, at the entries and tail row of the page and at hits(), the service's own count
 * of chart requests. The widgets alone cannot show how many requests went out, so hits() is read
 * before and after an action and the two are compared. open() drops the shared notifier state
 * first and returns when the first load has settled.
 */
#include "devserver/stand_in_test.h"
#include "screen_test_helpers.h"
#include "ui/controls/list_tail_cell.h"
#include "ui/controls/network_image.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/tops/top_entry_widget.h"
#include "ui/pages/tops/tops_page.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using testsupport::waitUntil;

namespace {

class TopsUiTest : public StandInTest {
protected:
    static void SetUpTestSuite() {
        StandInTest::SetUpTestSuite();
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
    }
    void SetUp() override {
        StandInTest::SetUp();
        // Clicks on an entry are recorded here in place of opening a title. The lambda captures
        // the fixture, so TearDown() has to take it out again before the fixture is destroyed.
        HomeLinks::setTitleOpener([this](const QString &id) { titles.append(id); });
    }
    void TearDown() override { HomeLinks::reset(); }
    // A reply without a count gives -1, which keeps it apart from a true zero.
    static int hits() {
        return server->control(QStringLiteral("hits"), {{"path_prefix", "/win/3/top"}})
            .value(QStringLiteral("count"))
            .toInt(-1);
    }
    std::unique_ptr<TopsPage> open(const QString &action) {
        // This has to precede the constructor: another test may have left the same chart in the
        // notifier, already grown past its first page of 25.
        topsNotifierProvider().invalidate(action); // each test reads the chart afresh
        auto page = std::make_unique<TopsPage>(action);
        testsupport::paintDark(page.get());
        page->resize(1366, 768);
        page->show();
        EXPECT_TRUE(waitUntil(
            [&] { return page->content() != TopsPage::Content::Loading && !page->list()->busy(); }));
        return page;
    }
    QStringList titles;
};

TEST(TopsTitles, EachChartHasItsTitleAndAnyOtherActionCloses) {
    const struct {
        const char *action;
        QString title;
    } cases[] = {{"250series", QStringLiteral("250 سریال برتر IMDB")},
                 {"250movie", QStringLiteral("250 فیلم برتر IMDB")},
                 {"boxoffice", QStringLiteral("باکس\u200Cآفیس")},
                 {"weekly", QStringLiteral("بستن")}};
    for (const auto &c : cases)
        EXPECT_EQ(TopsPage::titleFor(QString::fromLatin1(c.action)), c.title) << c.action;
}

// The limit lies between five and six characters: 12345 is drawn at 16 pixels and 123456 at 12.
// The rule is checked on its own and again on the label of a real widget, which must apply it.
TEST(TopsPlaces, SixCharactersOrMoreAreDrawnSmaller) {
    const struct {
        QString place;
        int size;
    } cases[] = {{"1", 16}, {"250", 16}, {"12345", 16}, {"123456", 12}, {"1234567", 12}};
    for (const auto &c : cases) {
        EXPECT_EQ(TopEntryWidget::placeFontSize(c.place), c.size) << c.place.toStdString();
        TopsDataModel::ListElement e;
        e.num = c.place;
        TopEntryWidget entry(e, TopEntryWidget::Kind::Ranked);
        EXPECT_EQ(entry.placeLabel()->font().pixelSize(), c.size) << c.place.toStdString();
    }
}

TEST_F(TopsUiTest, RankedChartShowsPlotAndScoresAndAppendsTheNextPage) {
    auto page = open(QStringLiteral("250movie"));
    ASSERT_EQ(page->content(), TopsPage::Content::Entries);
    ASSERT_FALSE(page->entries().isEmpty());
    TopEntryWidget *first = page->entries().first();
    EXPECT_FALSE(first->plotLabel()->text().isEmpty());
    // Plain text format makes any markup inside a plot appear as typed and not be rendered.
    EXPECT_EQ(first->plotLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(first->starRateLabel()->text().isEmpty());
    EXPECT_TRUE(first->titleLabel()->text().endsWith(QStringLiteral("﹚")));
    EXPECT_FALSE(page->divider()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return first->findChild<NetworkImage *>()->isLoaded(); }));
    testsupport::saveShot(page.get(), QStringLiteral("tops_250movie"));

    const int before = int(page->entries().size());
    EXPECT_EQ(before, 25);
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return int(page->entries().size()) > before && !page->list()->busy(); }));
    EXPECT_FALSE(page->progressRow()->isVisible());
    // With 25 entries loaded, index 25 is the first entry of the second page and must carry place
    // 26. That shows the pages join without a gap or a repeat.
    EXPECT_EQ(page->entries().at(before)->entry().num, QString::number(before + 1));

    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return !titles.isEmpty(); }));
    EXPECT_EQ(titles, QStringList{QString::number(*first->entry().id)});
}

TEST_F(TopsUiTest, AChartFailingAtTheBottomAsksTwiceThenTheRetryRowBringsThePage) {
    auto page = open(QStringLiteral("250movie"));
    ASSERT_EQ(page->entries().size(), 25);
    // This fault has no count, unlike the one for a delayed conversation in the ticket tests, and
    // it is cleared explicitly further down.
    server->control(QStringLiteral("fault"), {{"path_prefix", "/win/3/top"}, {"status", 500}});
    const int before = hits();
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    QElapsedTimer window;
    window.start();
    // Setting a scroll bar to the value it already has emits nothing, so each poll steps back by
    // one and then to the end. Going on for over 500 ms gives surplus requests time to show up in
    // hits(). The result of the wait is not used, since the checks below state what must hold.
    waitUntil([&] {
        bar->setValue(bar->maximum() - 1);
        bar->setValue(bar->maximum());
        return window.elapsed() > 500 && page->progressRow()->tail() == ListTail::Retry;
    });
    EXPECT_EQ(hits() - before, 2);
    EXPECT_EQ(page->content(), TopsPage::Content::Entries);
    ASSERT_TRUE(page->progressRow()->isVisible());
    EXPECT_EQ(page->progressRow()->tail(), ListTail::Retry);

    server->control(QStringLiteral("fault"), {{"clear", true}});
    QPushButton *retry = page->progressRow()->retryButton();
    QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
    ASSERT_TRUE(waitUntil([&] { return page->entries().size() > 25 && !page->list()->busy(); }));
    // Two failed requests plus the one from the retry button make three.
    EXPECT_EQ(hits() - before, 3);
    EXPECT_FALSE(page->progressRow()->isVisible());
}

TEST_F(TopsUiTest, BoxOfficeLoadsOnePageOnly) {
    auto page = open(QStringLiteral("boxoffice"));
    ASSERT_EQ(page->content(), TopsPage::Content::Entries);
    EXPECT_TRUE(page->divider()->isVisible());
    EXPECT_FALSE(page->entries().first()->grossLabel()->text().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return page->entries().first()->findChild<NetworkImage *>()->isLoaded(); }));
    testsupport::saveShot(page.get(), QStringLiteral("tops_boxoffice"));
    const int asked = hits();
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // If the bar already stood at its maximum, setValue() changed nothing, so the end check is
    // also called directly.
    page->checkEnd();
    // Lets anything queued by the scrolling run before the page is declared idle.
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->list()->busy());
    EXPECT_EQ(hits(), asked);
}

TEST_F(TopsUiTest, UnknownActionStillAsksAndShowsTheEmptyView) {
    const int asked = hits();
    auto page = open(QStringLiteral("weekly"));
    EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("بستن"));
    // The fallback title does not stop the request: one still goes out, and its result leads to
    // the empty view.
    EXPECT_EQ(hits(), asked + 1);
    EXPECT_EQ(page->content(), TopsPage::Content::Empty);
}

} // namespace

/*
 * Drives the search panel through its field, buttons and option sheet, and checks the view shown,
 * the stored query parameters and the requests counted at the test server. Text goes from the
 * field through a debounce pause into the panel state, whose outcome switches the view, while the
 * filter controls write into the same parameter map. The opened flag and the selected type live in
 * shared providers, so closing the panel or choosing a title shows up there. Answers arrive
 * asynchronously, so checks that depend on them first wait for a condition.
 */
#include "core/repositories/search/filter_categories_provider.h"
#include "core/state/busy_indicator.h"
#include "search_ui_fixture.h"
#include "ui/pages/search/option_sheet.h"
#include "ui/pages/search/search_page.h"
#include "ui/pages/search/switch_row.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using testsupport::waitUntil;

namespace {

class SearchPageTest : public SearchUiTest {
protected:
    // Builds a fresh panel in a window of its own. A second call within one test replaces the
    // host, which deletes the earlier panel with it, so pointers taken from that panel must not be
    // used afterwards. A short pause lets typed text search by itself; a pause of an hour proves
    // that something else started the search.
    void open(std::chrono::milliseconds pause = std::chrono::milliseconds(150)) {
        host = std::make_unique<QWidget>();
        testsupport::paintDark(host.get());
        host->resize(1366, 768);
        page = new SearchPage(host.get());
        page->state()->setDebounceInterval(pause);
        // No shell places the panel here, so the test centres it by hand: the width is 593 and the
        // left edge (1366 - 593.9) / 2, cut to 386.
        page->setGeometry(int((1366 - 1366 / 2.3) / 2), 60, int(1366 / 2.3), page->sizeHint().height());
        host->show();
    }
    void type(const QString &text) { page->field()->setText(text); }
    OptionSheet *sheet() const { return host->findChild<OptionSheet *>(); }
    // Reads the tooltips of the title labels, not their texts, in row order.
    QStringList rowTitles() const {
        QStringList out;
        for (int i = 0; i < page->resultRowCount(); ++i)
            out << page->resultRow(i)->findChild<QLabel *>(QStringLiteral("titleEn"))->toolTip();
        return out;
    }

    std::unique_ptr<QWidget> host;
    // Owned by the host as its Qt parent; open() points it at the new panel each time.
    SearchPage *page = nullptr;
};

// Both texts are set back to back, well inside the 150 ms pause, so the second restarts the wait
// and "nosf" is never sent.
TEST_F(SearchPageTest, TypingWithinThePauseSendsOneSearchForTheLastText) {
    open();
    EXPECT_EQ(page->view(), SearchPage::View::Waiting);
    type(QStringLiteral("nosf"));
    type(QStringLiteral("nosfe"));
    ASSERT_TRUE(waitUntil([&] { return page->view() == SearchPage::View::Results; }));
    EXPECT_EQ(searchHits(), 1);
    EXPECT_EQ(page->state()->params(), QueryParams({{QStringLiteral("text"), QStringLiteral("nosfe")}}));
    EXPECT_EQ(rowTitles(), QStringList{QStringLiteral("Nosferatu")});
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("resultsHeading"))->text(),
              QStringLiteral("نتایج برای عبارت nosfe"));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("genres"))->textFormat(), Qt::PlainText);
    EXPECT_EQ(page->height(), int(768 * 0.7)) << "results take 70 % of the window";
    testsupport::saveShot(host.get(), QStringLiteral("search-panel-results"));

    // Clearing leads back to waiting after the pause; nothing more is asked.
    press(page->clearButton());
    // The field empties at once, but the view follows only after the pause, which is why the next
    // check waits and this one does not.
    EXPECT_TRUE(page->field()->text().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return page->view() == SearchPage::View::Waiting; }));
    EXPECT_TRUE(page->state()->params().isEmpty());
    EXPECT_EQ(searchHits(), 1);
}

// With a pause of one hour, reaching the results shows that the Return key bypasses the debounce.
TEST_F(SearchPageTest, EnterSearchesAtOnceAndKeepsTheTextInTheRecentSearches) {
    open(std::chrono::hours(1)); // the pause never ends within the test
    type(QStringLiteral("دكان"));
    QTest::keyClick(page->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return page->view() == SearchPage::View::Results; }));
    EXPECT_EQ(rowTitles(), QStringList{QStringLiteral("The Little Shop of Horrors")}) << "Arabic kaf matched";
    ASSERT_EQ(page->historyButtons().size(), 1);
    // The text was typed with the Arabic kaf and comes back with the Persian one, so it is
    // normalised before it is kept.
    EXPECT_EQ(page->historyButtons().front()->text(), QStringLiteral("دکان"));
    // Reads the stored history itself, so the button alone is not taken as proof that the text was
    // saved.
    EXPECT_EQ(testsupport::await(SearchHistory::read()), QStringList{QStringLiteral("دکان")});

    // A new panel offers the kept text; pressing it searches again.
    open(std::chrono::hours(1));
    // The new panel shows its recent searches only after a wait, as they are not expected to be
    // there when open() returns.
    ASSERT_TRUE(waitUntil([&] { return page->historyButtons().size() == 1; }));
    EXPECT_TRUE(page->historyButtons().front()->isVisible());
    testsupport::saveShot(host.get(), QStringLiteral("search-panel-waiting"));
    press(page->historyButtons().front());
    ASSERT_TRUE(waitUntil([&] { return page->view() == SearchPage::View::Results; }));
    EXPECT_EQ(page->field()->text(), QStringLiteral("دکان"));
}

TEST_F(SearchPageTest, NothingFoundAndAFailedSearchShowTheirViews) {
    open();
    type(QStringLiteral("zzzz-no-such-title"));
    ASSERT_TRUE(waitUntil([&] { return page->view() == SearchPage::View::Empty; }));
    // Set only after the first search has been answered, so that the single fault falls on the
    // second one.
    server->control(QStringLiteral("fault"),
                    {{"path_prefix", "/win/3/search"}, {"status", 500}, {"count", 1}});
    type(QStringLiteral("nosferatu"));
    // The view is still Empty just after typing, so "not Loading" alone would pass too early; the
    // second hit shows that the new request has really gone out.
    ASSERT_TRUE(waitUntil([&] { return searchHits() == 2 && page->view() != SearchPage::View::Loading; }));
    // A failed search falls back to Waiting, unlike a search without matches, which shows Empty,
    // and it raises no snack message.
    EXPECT_EQ(page->view(), SearchPage::View::Waiting);
    EXPECT_TRUE(testsupport::snackMessages(host.get()).isEmpty());
    press(page->closeButton());
    EXPECT_FALSE(searchOpenedProvider().value());
}

TEST_F(SearchPageTest, LeavingThePanelForgetsAPendingSearch) {
    open(std::chrono::hours(1));
    type(QStringLiteral("nosf"));
    EXPECT_TRUE(page->state()->debouncePending());
    type(QString());
    EXPECT_TRUE(page->state()->debouncePending()) << "an emptied field is taken after the pause too";
    // Hiding the parent window hides the panel with it, and that must drop the pending search; the
    // hour-long pause rules out that it simply ran out.
    host->hide();
    EXPECT_FALSE(page->state()->debouncePending());
}

TEST_F(SearchPageTest, RowsOpenTheTitleAndAllResultsOpenTheResultsScreen) {
    open();
    type(QStringLiteral("the"));
    ASSERT_TRUE(waitUntil([&] { return page->view() == SearchPage::View::Results; }));
    ASSERT_GT(page->resultRowCount(), 1);
    // Taken before the press, since opening a title also closes the panel.
    const QString id = page->resultRow(0)->property("titleId").toString();
    press(page->resultRow(0));
    EXPECT_EQ(titles, QStringList{id});
    EXPECT_FALSE(searchOpenedProvider().value());

    // The row press has cleared the flag, so it is raised again; otherwise the last check would
    // hold without the button doing anything.
    searchOpenedProvider().set(true);
    press(page->allResultsButton());
    ASSERT_EQ(openings.size(), 1);
    EXPECT_EQ(openings.front().params, QueryParams({{QStringLiteral("text"), QStringLiteral("the")}}));
    EXPECT_EQ(openings.front().title, QStringLiteral("نتایج برای عبارت the"));
    // A plain text search opens the results screen without these filter controls.
    EXPECT_FALSE(openings.front().genreFilter || openings.front().imdbFilter ||
                 openings.front().sortButtons || openings.front().displayOrder);
    EXPECT_FALSE(searchOpenedProvider().value());
}

TEST_F(SearchPageTest, YearFieldsStoreFourDigitsOrNothing) {
    open();
    press(page->filterButton());
    ASSERT_EQ(page->view(), SearchPage::View::Filters);
    EXPECT_EQ(page->height(), 620);
    QLineEdit *from = page->yearField(QStringLiteral("year_from"));
    QLabel *error = page->yearErrorLabel(QStringLiteral("year_from"));
    const struct {
        const char *step;
        QString typed;
        QString error;
        // Three cases are told apart: nullopt means the key is absent, an empty string means the
        // key is present without a value, and otherwise the exact year is expected.
        std::optional<QString> stored;
    } steps[] = {
        {"three digits", QStringLiteral("199"), QStringLiteral("سال باید ۴ رقم باشد"), std::nullopt},
        {"four digits", QStringLiteral("1990"), QString(), QStringLiteral("1990")},
        {"last digit deleted", QStringLiteral("199"), QStringLiteral("سال باید ۴ رقم باشد"),
         QStringLiteral("1990")},
        {"emptied", QString(), QString(), QString()},
        {"Persian digits", QStringLiteral("۱۹۶۸"), QString(), QStringLiteral("1968")},
    };
    // The steps share one field and build on each other. "199" stores nothing at first, but after
    // "1990" the same three digits show the error and leave 1990 stored. Emptying the field stores
    // an empty value, and Persian digits are stored as Latin ones.
    for (const auto &s : steps) {
        from->setText(s.typed);
        EXPECT_EQ(error->text(), s.error) << s.step;
        if (s.stored)
            EXPECT_EQ(page->state()->params().value(QStringLiteral("year_from"), QStringLiteral("<none>")),
                      *s.stored)
                << s.step;
        else
            EXPECT_FALSE(page->state()->params().contains(QStringLiteral("year_from"))) << s.step;
    }
    from->setText(QString());
    // Real key events are needed because QLineEdit::setText() bypasses a validator. Of "19a95x"
    // the letters are refused, which leaves 1995.
    QTest::keyClicks(from, QStringLiteral("19a95x"));
    EXPECT_EQ(from->text(), QStringLiteral("1995")) << "digits only, four at most";
}

TEST_F(SearchPageTest, SwitchesTypeRowAndSuggestion) {
    open();
    press(page->filterButton());
    SwitchRow *online = page->switchRow(QStringLiteral("onlineplay"));
    SwitchRow *dub = page->switchRow(QStringLiteral("dub"));
    press(online->knob());
    // Clicks 30 pixels in from the right edge, away from the knob, to show that the whole row
    // toggles.
    QTest::mouseClick(dub, Qt::LeftButton, {}, QPoint(dub->width() - 30, dub->height() / 2)); // on its label
    EXPECT_EQ(page->state()->params().value(QStringLiteral("onlineplay")), QStringLiteral("1"));
    EXPECT_EQ(page->state()->params().value(QStringLiteral("dub")), QStringLiteral("1"));
    // Switching off stores "0" and does not remove the key, so the parameters still carry
    // onlineplay below.
    press(online);
    EXPECT_EQ(page->state()->params().value(QStringLiteral("onlineplay")), QStringLiteral("0"));

    press(page->typeButton(QStringLiteral("series")));
    EXPECT_EQ(selectedSearchFilterTypeProvider().value(), QStringLiteral("series"));
    EXPECT_EQ(page->state()->params().value(QStringLiteral("type")), QStringLiteral("series"));
    EXPECT_TRUE(page->typeButton(QStringLiteral("series"))->styleSheet().contains(QStringLiteral("#ff437e")));
    EXPECT_FALSE(page->typeButton(QString())->styleSheet().contains(QStringLiteral("#ff437e")));
    testsupport::saveShot(host.get(), QStringLiteral("search-panel-filters"));

    // Put in only to be left out: the suggestion below must carry the filters but not the text.
    page->state()->setOption(QStringLiteral("text"), QStringLiteral("x"));
    press(page->suggestButton());
    ASSERT_EQ(openings.size(), 1);
    EXPECT_EQ(openings.front().title, QStringLiteral("پیشنهادات بر اساس جستجو شما"));
    EXPECT_EQ(openings.front().params, QueryParams({{QStringLiteral("dub"), QStringLiteral("1")},
                                                    {QStringLiteral("onlineplay"), QStringLiteral("0")},
                                                    {QStringLiteral("type"), QStringLiteral("series")}}));
    // Opening the suggestions also resets the shared type choice, so it does not linger after the
    // panel closes.
    EXPECT_EQ(selectedSearchFilterTypeProvider().value(), QString());
    EXPECT_FALSE(searchOpenedProvider().value());
}

// In the filter view the close button only leaves the filters: it drops the parameters and shows
// Waiting while the opened flag stays true. Pressed in the text view, the same button clears that
// flag.
TEST_F(SearchPageTest, FilterCloseEmptiesTheParametersAndReturnsToText) {
    open();
    press(page->filterButton());
    press(page->switchRow(QStringLiteral("sub"))->knob());
    page->yearField(QStringLiteral("year_to"))->setText(QStringLiteral("1950"));
    press(page->closeButton());
    EXPECT_TRUE(page->state()->params().isEmpty());
    EXPECT_EQ(page->view(), SearchPage::View::Waiting);
    EXPECT_TRUE(searchOpenedProvider().value());
}

TEST_F(SearchPageTest, FilterCloseAfterATextSearchShowsTheWaitingViewNotTheOldResults) {
    open();
    type(QStringLiteral("nosfe"));
    ASSERT_TRUE(waitUntil([&] { return page->view() == SearchPage::View::Results; }));
    press(page->filterButton());
    EXPECT_EQ(page->view(), SearchPage::View::Filters);
    press(page->closeButton());
    EXPECT_TRUE(page->state()->params().isEmpty());
    EXPECT_EQ(page->view(), SearchPage::View::Waiting);
    // The state and the rows are checked besides the view, because old results kept in either
    // could reappear later.
    EXPECT_EQ(page->state()->results(), SearchPanelState::Results::Waiting);
    EXPECT_EQ(page->resultRowCount(), 0);
    EXPECT_EQ(searchHits(), 1) << "empty parameters ask for nothing";
}

TEST_F(SearchPageTest, GenreSheetMarksOnlyTheStoredGenreAndStoresTheChoice) {
    open();
    press(page->filterButton());
    // Set beforehand so that the last checks can show that choosing a genre keeps the other
    // parameters.
    press(page->switchRow(QStringLiteral("onlineplay"))->knob());
    page->state()->setOption(QStringLiteral("genre"), QStringLiteral("1"));
    press(page->categoryButton(QStringLiteral("genre")));
    ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
    QStringList pink;
    // All rows are collected, so a second marked row would fail the test as well as a missing
    // mark.
    for (QPushButton *row : sheet()->rows()) {
        if (sheet()->isPink(row))
            pink << row->property("optionKey").toString();
    }
    EXPECT_EQ(pink, QStringList{QStringLiteral("1")});
    testsupport::saveShot(host.get(), QStringLiteral("search-option-sheet"));
    // The sheet may come without a search field, and then the narrowing is skipped. The typed text
    // is the start of the comedy label, so that row remains available to press.
    if (sheet()->searchField()) {
        sheet()->searchField()->setText(QStringLiteral("کمد"));
        ASSERT_EQ(sheet()->rows().size(), 1);
    }
    QPushButton *comedy = sheet()->row(QStringLiteral("کمدی"));
    ASSERT_NE(comedy, nullptr);
    // Read before the press, because choosing a row makes the sheet go away.
    const QString key = comedy->property("optionKey").toString();
    press(comedy);
    EXPECT_EQ(page->state()->params().value(QStringLiteral("genre")), key);
    EXPECT_EQ(page->state()->params().value(QStringLiteral("onlineplay")), QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
}

TEST_F(SearchPageTest, AFailedOptionsReadOpensNoSheetAndTheNextPressAsksAgain) {
    // A panel of its own: the options read by other tests are kept for the process.
    server->control(QStringLiteral("fault"),
                    {{"path_prefix", "/win/3/search_fields"}, {"status", 500}, {"count", 1}});
    // Options already held would be served without a request, so they are dropped once the fault
    // is in place and the next read runs into it.
    filterCategoriesProvider().query().invalidate();
    open();
    press(page->filterButton());
    press(page->categoryButton(QStringLiteral("language")));
    // Waiting for the busy indicator as well ensures that the failure has been handled; the hit
    // alone would let the check for a missing sheet run while the answer was still due.
    ASSERT_TRUE(waitUntil([&] { return fieldHits() == 1 && !BusyIndicator::instance().isShowing(); }));
    EXPECT_EQ(sheet(), nullptr);
    press(page->categoryButton(QStringLiteral("language")));
    ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }));
    // The second request shows that the failure was not kept as an answer.
    EXPECT_EQ(fieldHits(), 2);
    EXPECT_FALSE(sheet()->rows().isEmpty());
}

} // namespace

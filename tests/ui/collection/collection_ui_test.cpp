// The collections, public lists, own lists (dialog, editor) and watchlist
// screens against the stand-in service, signed in as the sample account
// where the screen needs one.
#include "core/api/api_base_core.h"
#include "core/repositories/collections/collection_cells.h"
#include "core/repositories/single/single_actions.h"
#include "core/state/busy_indicator.h"
#include "devserver/stand_in_test.h"
#include "devserver/test_session.h"
#include "screen_test_helpers.h"
#include "ui/controls/list_tail_cell.h"
#include "ui/controls/movie_item_widget.h"
#include "ui/controls/network_image.h"
#include "ui/pages/collection/archive_list_page.h"
#include "ui/pages/collection/card_grid.h"
#include "ui/pages/collection/collection_archive_page.h"
#include "ui/pages/collection/collection_card.h"
#include "ui/pages/collection/collection_parts.h"
#include "ui/pages/collection/edit_my_archive_list_page.h"
#include "ui/pages/collection/list_card.h"
#include "ui/pages/collection/new_public_list_page.h"
#include "ui/pages/collection/public_collection_list_page.h"
#include "ui/pages/collection/title_tiles_view.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/search/switch_row.h"
#include "ui/pages/watchlist/private_watchlist_page.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using testsupport::await;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

namespace {

// Replaces the two ways out of these screens, opening a search and opening the list editor, with
// recorders, so a test can check what would have been opened. The server-side helpers let a test
// compare the page with what the service really holds.
class CollectionUiTest : public StandInTest {
protected:
    static void SetUpTestSuite() {
        StandInTest::SetUpTestSuite();
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
    }
    void SetUp() override {
        StandInTest::SetUp();
        HomeLinks::setSearchOpener([this](const SearchOpening &o) { searches.append(o); });
        CollectionParts::setListEditorOpener([this](const QString &id) { editors.append(id); });
        // These values are kept outside the pages, so a search text or type left by one test would
        // decide what the next page asks for.
        collectionArchiveSearchProvider().set(QString());
        selectedWatchlistTypeProvider().set(QString());
        selectedNewListTypeProvider().set(0);
    }
    // Both openers capture the fixture and have to go before it is destroyed.
    void TearDown() override {
        HomeLinks::reset();
        CollectionParts::setListEditorOpener({});
    }
    // The endpoint is sent as a path prefix, so a short name such as user_list would also take in
    // user_list_remove. A missing count gives -1. Most tests note the count before an action and
    // compare the difference, as the server's counter may already stand above zero.
    static int hits(const char *endpoint) {
        return server
            ->control(QStringLiteral("hits"), {{"path_prefix", QStringLiteral("/win/3/") + QLatin1String(endpoint)}})
            .value(QStringLiteral("count"))
            .toInt(-1);
    }
    // Sets the size before showing, since the number of columns the tests expect depends on the
    // width.
    template <typename Page> void show(Page *page, QSize size = {1366, 768}) {
        testsupport::paintDark(page);
        page->resize(size);
        page->show();
    }
    static void shot(QWidget *widget, const QString &name) { testsupport::saveShot(widget, name); }
    // Looks only at images that are really on screen, and counts a failed one as finished. The
    // result of the wait is dropped, so an image that stays unfinished affects the screenshot but
    // does not fail the test.
    static void waitForImages(QWidget *page) {
        waitUntil([page] {
            for (NetworkImage *image : page->findChildren<NetworkImage *>()) {
                if (image->isVisible() && !image->visibleRegion().isEmpty() && !image->isLoaded() && !image->hasFailed())
                    return false;
            }
            return true;
        });
    }
    // A scroll bar that is already at its maximum sends no change signal, so the check for the end
    // is also called directly. That lets a test push against the end repeatedly.
    static void scrollToEnd(CardGrid *grid) {
        QScrollBar *bar = grid->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        grid->checkEnd();
    }
    // The dialog is looked up from the window, not the page, and may appear only after the event
    // loop has turned. The result is null when the wait runs out.
    static QDialog *deleteDialog(QWidget *page) {
        QDialog *dialog = nullptr;
        waitUntil([&] { return (dialog = page->window()->findChild<QDialog *>("deleteConfirmation")) != nullptr; });
        return dialog;
    }
    // The own lists as the service has them now.
    static Json ownLists() {
        // Reads the first page of lists with a request of its own, so the result does not depend
        // on what the screen under test has kept.
        Json body = Json::object();
        body["action"] = std::string();
        body["page"] = "1";
        return await(post(QStringLiteral("user_list"), body))["list"];
    }
    // This goes through the search endpoint and so raises hits("search") as well. A test that
    // counts searches has to compare before calling it.
    static Json listTitles(const QString &listId) {
        Json body = Json::object();
        body["list_id"] = listId.toStdString();
        return await(post(QStringLiteral("search"), body))["results"];
    }
    // Both parameters are taken by value because the coroutine suspends before it uses them, and
    // references to a caller's temporaries might no longer be valid by then.
    static QCoro::Task<Json> post(QString endPoint, Json body) {
        ApiBaseCore api = co_await ApiBaseCore::create();
        co_return co_await api.postHTTP(endPoint, body);
    }
    QList<SearchOpening> searches;
    QStringList editors;
};

// Types text as key presses (QTest only maps Latin characters to keys).
void type(QWidget *field, const QString &text) {
    // The character travels as the event's text with an unknown key code, which is enough for a
    // line edit to insert it. Events are delivered directly, so they are handled before the next
    // letter is sent.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}

// For keys that act without text, such as Backspace and Return.
void press(QWidget *field, Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(field, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(field, &up);
}

QStringList tileIds(const QList<MovieItemWidget *> &tiles) {
    QStringList ids;
    for (MovieItemWidget *t : tiles)
        ids.append(t->item().id);
    return ids;
}

} // namespace

TEST_F(CollectionUiTest, CollectionsPageOnToTheEndAndStopThere) {
    // The list is kept by the provider beyond the page, so an earlier run could leave more than
    // the first page of 12 in it.
    collectionArchiveNotifierProvider().invalidate();
    auto page = std::make_unique<CollectionArchivePage>();
    show(page.get());
    ASSERT_TRUE(waitUntil([&] { return page->content() == CollectionArchivePage::Content::Cards; }));
    ASSERT_EQ(page->cards().size(), 12);
    CollectionCard *first = page->cards().first();
    EXPECT_EQ(first->titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(first->countLabel()->text(), QStringLiteral("تعداد فیلم:6"));
    EXPECT_EQ(page->grid()->columnCount(), 3);
    waitForImages(page.get());
    shot(page.get(), QStringLiteral("collections_1366"));

    scrollToEnd(page->grid());
    // The second page brings the remaining 4 of 16 collections. Waiting for the list to be idle as
    // well keeps the end checks below from being skipped because a request is still running.
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 16 && !page->list()->busy(); }));
    // Compares the widget itself, so cards that were rebuilt with equal content would fail.
    EXPECT_EQ(page->cards().first(), first) << "a new page only adds cards";
    const int asked = hits("collection_archive");
    // Pushes against the end several times and turns the event loop after each, so a request
    // started late would still show in the count.
    for (int i = 0; i < 3; ++i) {
        scrollToEnd(page->grid());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(hits("collection_archive"), asked) << "no page after the last one";

    page->resize(1920, 1080);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->grid()->columnCount(), 4);
    shot(page.get(), QStringLiteral("collections_1920"));

    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 20));
    // The search is opened from the event loop after the click, so the record is empty until it
    // turns.
    ASSERT_TRUE(waitUntil([&] { return !searches.isEmpty(); }));
    EXPECT_EQ(searches.first().params, (QueryParams{{"collection_id", "301"}}));
    EXPECT_EQ(searches.first().title, QStringLiteral("کمدی‌های صامت"));
    EXPECT_FALSE(searches.first().genreFilter || searches.first().sortButtons);
}

TEST_F(CollectionUiTest, CollectionsSearchWaitsForThreeLettersAndClearingSearchesAgain) {
    collectionArchiveNotifierProvider().invalidate();
    auto page = std::make_unique<CollectionArchivePage>();
    page->searchTimer()->setInterval(30); // the rule, not the two seconds, is under test
    show(page.get());
    ASSERT_TRUE(waitUntil([&] { return page->content() == CollectionArchivePage::Content::Cards; }));
    const int before = hits("collection_archive");

    type(page->searchField(), QStringLiteral("فی"));
    // Two letters are too few to start the timer, but the clear button already has to be there.
    EXPECT_FALSE(page->searchTimer()->isActive());
    EXPECT_TRUE(page->clearButton()->isVisible());
    type(page->searchField(), QStringLiteral("لم"));
    EXPECT_TRUE(page->searchTimer()->isActive());
    // The two further letters make four, and the search goes out once, after the short interval.
    // The wait asks for exactly one more request than before.
    ASSERT_TRUE(waitUntil([&] { return hits("collection_archive") == before + 1 && !page->list()->busy(); }));
    EXPECT_EQ(collectionArchiveSearchProvider().value(), QStringLiteral("فیلم"));
    ASSERT_EQ(page->cards().size(), 1);
    EXPECT_EQ(page->cards().first()->entry().title, QStringLiteral("فیلم نوآر"));

    // Deleting letter by letter: no search at two or one letters, one at empty.
    for (int i = 0; i < 4; ++i)
        press(page->searchField(), Qt::Key_Backspace);
    // The four presses leave three, two, one and no letters. They are sent without turning the
    // event loop, so the timer cannot fire between them and the whole deletion adds one request.
    ASSERT_TRUE(waitUntil([&] { return hits("collection_archive") == before + 2 && !page->list()->busy(); }));
    EXPECT_TRUE(collectionArchiveSearchProvider().value().isEmpty());
    EXPECT_EQ(page->cards().size(), 12);
    EXPECT_FALSE(page->clearButton()->isVisible());

    // The clear button searches at once.
    type(page->searchField(), QStringLiteral("نوآر"));
    page->clearButton()->click();
    // The typed letters had started the timer. It has to be stopped by the clear button, or a
    // second search would follow the immediate one.
    EXPECT_FALSE(page->searchTimer()->isActive());
    ASSERT_TRUE(waitUntil([&] { return hits("collection_archive") == before + 3 && !page->list()->busy(); }));
    EXPECT_TRUE(page->searchField()->text().isEmpty());
}

TEST_F(CollectionUiTest, PublicListsPageToTheEndAndEachTextHasItsOwnList) {
    // Lists are kept by search text here. Only the one for the empty text is dropped, as that is
    // the one the page opens with.
    archiveNotifierProvider().invalidate(QString());
    auto page = std::make_unique<ArchiveListPage>();
    page->searchTimer()->setInterval(30);
    show(page.get());
    ASSERT_TRUE(waitUntil([&] { return page->content() == ArchiveListPage::Content::Cards && !page->list()->busy(); }));
    ASSERT_EQ(page->cards().size(), 25);
    EXPECT_EQ(page->grid()->columnCount(), 4); // lessSpace1 at 1366
    ListCard *card = page->cards().first();
    EXPECT_EQ(card->titleLabel()->textFormat(), Qt::PlainText);
    waitForImages(page.get());
    shot(page.get(), QStringLiteral("public_lists_1366"));
    scrollToEnd(page->grid());
    // The first page holds 25 lists and the second the last 3.
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 28 && !page->list()->busy(); }));
    const int asked = hits("list_archive");
    scrollToEnd(page->grid());
    QCoreApplication::processEvents();
    EXPECT_EQ(hits("list_archive"), asked);

    type(page->searchField(), QStringLiteral("نوآر"));
    // The old list stays idle until the timer fires, so the wait also checks the page's key.
    // Without that it could pass before the search had begun.
    ASSERT_TRUE(waitUntil([&] { return page->key() == QStringLiteral("نوآر") && !page->list()->busy(); }));
    ASSERT_EQ(page->cards().size(), 1);
    EXPECT_EQ(page->cards().first()->entry().id, QStringLiteral("502"));
    QTest::mouseClick(page->cards().first(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return !searches.isEmpty(); }));
    EXPECT_EQ(searches.first().params, (QueryParams{{"list_id", "502"}}));
    EXPECT_EQ(searches.first().title, QStringLiteral("نوآرهای محبوب من"));

    // These letters are added after the text still in the field, so the search is for both
    // together, which matches no list.
    type(page->searchField(), QStringLiteral("هیچ چیز"));
    ASSERT_TRUE(waitUntil([&] { return page->content() == ArchiveListPage::Content::Empty; }));
    page->resize(1920, 1080);
    shot(page.get(), QStringLiteral("public_lists_empty_1920"));
}

TEST_F(CollectionUiTest, CreateRenameAndDeleteAnOwnList) {
    // Own lists belong to an account, so the sign-in comes before the page is shown.
    await(signInForTest());
    auto page = std::make_unique<PublicCollectionListPage>();
    show(page.get());
    ASSERT_TRUE(waitUntil([&] { return page->content() == PublicCollectionListPage::Content::Cards; }));
    ASSERT_EQ(page->cards().size(), 5);
    waitForImages(page.get());
    shot(page.get(), QStringLiteral("my_lists_1366"));

    // A new list: the dialog sends its fields and the lists are read again.
    page->newListButton()->click();
    auto *dialog = page->window()->findChild<NewPublicListPage *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->heading(), QStringLiteral("ایجاد لیست جدید"));
    // The chosen type is held in the provider and not in the dialog. It is sent on submit, and the
    // created list is checked for "series" below.
    dialog->typeButton(1)->click();
    EXPECT_EQ(selectedNewListTypeProvider().value(), 1);
    type(dialog->titleField(), QStringLiteral("سریال‌های تازه"));
    dialog->descriptionField()->setPlainText(QStringLiteral("برای زمستان"));
    shot(page.get(), QStringLiteral("new_list_dialog"));
    // Becomes null when the dialog is deleted, which is how the test sees that the submit went
    // through. The plain pointer must not be used after that.
    QPointer<NewPublicListPage> open = dialog;
    dialog->submitButton()->click();
    EXPECT_FALSE(dialog->submitButton()->isEnabled()) << "one submit at a time";
    ASSERT_TRUE(waitUntil([&] { return open.isNull() && page->cards().size() == 6 && !page->list()->busy(); }));
    // The service puts a new list at the end. Its privacy is 0 because the switch was left alone.
    const Json created = ownLists().back();
    EXPECT_EQ(created["title"], "سریال‌های تازه");
    EXPECT_EQ(created["description"], "برای زمستان");
    EXPECT_EQ(created["type"], "series");
    EXPECT_EQ(created["is_private"], 0);

    // A rename keeps the privacy and description it had.
    ListCard *best = page->cards().first();
    ASSERT_EQ(best->entry().id, QStringLiteral("501"));
    best->editButton()->click();
    dialog = page->window()->findChild<NewPublicListPage *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->heading(), QStringLiteral("ویرایش اطلاعات"));
    EXPECT_EQ(dialog->titleField()->text(), QStringLiteral("بهترین‌های صامت"));
    EXPECT_FALSE(dialog->privateSwitch()->isChecked());
    EXPECT_EQ(dialog->descriptionField()->toPlainText(), QStringLiteral("فیلم‌های صامتی که هنوز دیدنی‌اند"));
    // Opening the dialog on a movie list has to set the type back to 0. The provider still held 1
    // from the list created above, and the rename would have sent that type.
    EXPECT_EQ(selectedNewListTypeProvider().value(), 0);
    dialog->titleField()->setText(QStringLiteral("صامت‌های برگزیده"));
    open = dialog;
    // Return in the title field submits like the button does.
    press(dialog->titleField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return open.isNull() && !page->list()->busy() && !page->cards().isEmpty(); }));
    // The page may still show the cards from before the rename when the first wait passes, so the
    // new title is awaited separately.
    ASSERT_TRUE(waitUntil([&] { return page->cards().first()->entry().title == QStringLiteral("صامت‌های برگزیده"); }));
    const Json renamed = ownLists().front();
    EXPECT_EQ(renamed["is_private"], 0);
    EXPECT_EQ(renamed["description"], "فیلم‌های صامتی که هنوز دیدنی‌اند");
    EXPECT_EQ(renamed["type"], "movie");

    // A refused submit keeps the dialog open with the service's message.
    page->newListButton()->click();
    dialog = page->window()->findChild<NewPublicListPage *>();
    // Submitted as it opened, with no title filled in, which the service refuses.
    dialog->submitButton()->click();
    // The button was disabled by the submit, so its coming back shows that the answer has arrived.
    ASSERT_TRUE(waitUntil([&] { return dialog->submitButton()->isEnabled(); }));
    EXPECT_TRUE(dialog->isVisible());
    dialog->cancelButton()->click();

    // Delete asks first; "انصراف" keeps the list, "حذف" removes it.
    const int removals = hits("user_list_remove");
    // There are six cards now. Index 4 is the last of the five original lists, and the created one
    // comes after it.
    ListCard *empty = page->cards().at(4);
    ASSERT_EQ(empty->entry().id, QStringLiteral("505"));
    empty->deleteButton()->click();
    QDialog *question = deleteDialog(page.get());
    ASSERT_NE(question, nullptr);
    EXPECT_NE(question->findChild<QLabel *>()->text().indexOf(QStringLiteral("اطمینان دارید؟")), -1);
    question->findChild<QPushButton *>("cancel")->click();
    ASSERT_TRUE(waitUntil([&] { return page->window()->findChild<QDialog *>("deleteConfirmation") == nullptr; }));
    // Gives a removal sent by mistake the chance to go out before the requests are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(hits("user_list_remove"), removals);
    page->cards().at(4)->deleteButton()->click();
    question = deleteDialog(page.get());
    question->findChild<QPushButton *>("confirm")->click();
    // The busy indicator has to be gone too, so that the removal has fully ended before the
    // service is asked for its lists.
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 5 && !BusyIndicator::instance().isShowing(); }));
    EXPECT_EQ(hits("user_list_remove"), removals + 1);
    for (ListCard *card : page->cards())
        EXPECT_NE(card->entry().id, QStringLiteral("505"));
    EXPECT_EQ(ownLists().size(), 5u);

    page->cards().first()->itemsButton()->click();
    // The list is handed to the editor opener by its id within the click, so no wait is needed.
    EXPECT_EQ(editors, QStringList{QStringLiteral("501")});
    await(signOutForTest());
}

TEST_F(CollectionUiTest, TheEditorShowsAnAddedTitleFirstAtOnceAndRemovesTitles) {
    await(signInForTest());
    auto page = std::make_unique<EditMyArchiveListPage>(QueryParams{{"list_id", "502"}});
    show(page.get());
    // The page has two such views: this one shows the titles in the list, and the other shows the
    // search results.
    TitleTilesView *list = page->listView();
    ASSERT_TRUE(waitUntil([&] { return list->content() == TitleTilesView::Content::Tiles && !list->list()->busy(); }));
    EXPECT_EQ(list->tiles().size(), 5);
    waitForImages(page.get());
    shot(page.get(), QStringLiteral("list_editor_1366"));

    // An empty field only clears the search.
    page->searchButton()->click();
    EXPECT_FALSE(page->searchPanel()->isVisible());
    EXPECT_TRUE(page->searchParams().isEmpty());

    page->searchField()->setText(QStringLiteral("Nosferatu"));
    page->searchButton()->click();
    EXPECT_TRUE(page->searchPanel()->isVisible());
    // The page adds the sort order itself, as the field supplies only the text.
    EXPECT_EQ(page->searchParams(), (QueryParams{{"text", "Nosferatu"}, {"sort", "user_rate"}}));
    TitleTilesView *results = page->resultsView();
    ASSERT_TRUE(waitUntil([&] { return results->content() == TitleTilesView::Content::Tiles; }));
    waitForImages(page.get());
    shot(page.get(), QStringLiteral("list_editor_search_1366"));
    MovieItemWidget *found = results->tiles().first();
    const QString added = found->item().id;
    auto *plus = found->findChild<QPushButton *>("addTitle");
    ASSERT_NE(plus, nullptr);
    // Taken after the results have arrived, so anything above this count was caused by adding the
    // title.
    const int reads = hits("search");
    plus->click();
    ASSERT_TRUE(waitUntil([&] { return list->tiles().size() == 6; }));
    EXPECT_EQ(list->tiles().first()->item().id, added);
    // Has to stand before the next check, because listTitles sends a search request of its own.
    EXPECT_EQ(hits("search"), reads) << "shown before any reload";
    EXPECT_EQ(listTitles(QStringLiteral("502")).front()["id"], added.toInt());

    // Adding it again is refused: nothing changes.
    plus->click();
    // The button is enabled again and the indicator gone once the refusal has been handled, so the
    // count below is taken after the answer and not before it.
    ASSERT_TRUE(waitUntil([&] { return plus->isEnabled() && !BusyIndicator::instance().isShowing(); }));
    EXPECT_EQ(list->tiles().size(), 6);

    page->closePanel();
    EXPECT_FALSE(page->searchPanel()->isVisible());
    // The added title is first, so index 1 is the first of the five titles the list had from the
    // start.
    MovieItemWidget *second = list->tiles().at(1);
    const QString removed = second->item().id;
    second->findChild<QPushButton *>("removeTitle")->click();
    ASSERT_TRUE(waitUntil([&] { return list->tiles().size() == 5; }));
    EXPECT_FALSE(tileIds(list->tiles()).contains(removed));
    // Asks the service as well, since the tile could disappear from the screen without the title
    // being removed there.
    EXPECT_EQ(listTitles(QStringLiteral("502")).size(), 5u);
    await(signOutForTest());
}

TEST_F(CollectionUiTest, WatchlistPagesFiltersByKindAndRemovesAfterTheQuestion) {
    await(signInForTest());
    auto page = std::make_unique<PrivateWatchlistPage>();
    show(page.get());
    EXPECT_TRUE(page->params().isEmpty()) << "defaults send only the page";
    ASSERT_TRUE(waitUntil([&] { return page->content() == PrivateWatchlistPage::Content::Tiles && !page->list()->busy(); }));
    ASSERT_EQ(page->tiles().size(), 20);
    EXPECT_FALSE(page->tiles().first()->enableHover());
    waitForImages(page.get());
    shot(page.get(), QStringLiteral("watchlist_1366"));
    scrollToEnd(page->grid());
    // The first page holds 20 titles and the second only 6, which tells the page that there is
    // nothing further to ask for.
    ASSERT_TRUE(waitUntil([&] { return page->tiles().size() == 26 && !page->list()->busy(); }));
    const int asked = hits("user_marks");
    scrollToEnd(page->grid());
    QCoreApplication::processEvents();
    EXPECT_EQ(hits("user_marks"), asked) << "a short page ends the list";

    // "اسیای شرقی": only the Japanese series is left.
    auto *sheet = page->openKindSheet();
    // The sheet closes and deletes itself after a choice, so its end is watched through a guarded
    // pointer.
    QPointer<QWidget> sheetAlive = sheet;
    shot(page.get(), QStringLiteral("watchlist_sheet"));
    sheet->findChild<QPushButton *>("kind_korean")->click();
    ASSERT_TRUE(waitUntil([&] { return sheetAlive.isNull(); }));
    // One chosen kind sends every flag, the others as "0", and the type goes along as an empty
    // string. With the defaults none of these keys is sent.
    EXPECT_EQ(page->params(), (QueryParams{{"type", ""}, {"anime", "0"}, {"korean", "1"}, {"foreign", "0"}}));
    // Any state but loading ends the wait, so an unexpectedly empty answer is reported by the
    // comparison of ids below.
    ASSERT_TRUE(waitUntil([&] { return !page->list()->busy() && page->content() != PrivateWatchlistPage::Content::Loading; }));
    EXPECT_EQ(tileIds(page->tiles()), QStringList{QStringLiteral("2003")});

    // Series only, any kind.
    page->chooseKind(QString());
    page->typeButtons().at(2)->click();
    EXPECT_EQ(selectedWatchlistTypeProvider().value(), QStringLiteral("series"));
    ASSERT_TRUE(waitUntil([&] { return !page->list()->busy() && page->content() == PrivateWatchlistPage::Content::Tiles; }));
    EXPECT_EQ(tileIds(page->tiles()), (QStringList{"2001", "2002", "2003"}));

    MovieItemWidget *tile = page->tiles().first();
    tile->findChild<QPushButton *>("removeMark")->click();
    QDialog *question = deleteDialog(page.get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->findChild<QPushButton *>("confirm")->text(), QStringLiteral("حذف"));
    EXPECT_EQ(question->findChild<QPushButton *>("cancel")->text(), QStringLiteral("انصراف"));
    question->findChild<QPushButton *>("confirm")->click();
    // Three series were shown and the first, 2001, was removed. The other two have to stay in
    // their order.
    ASSERT_TRUE(waitUntil([&] { return page->tiles().size() == 2; }));
    EXPECT_EQ(tileIds(page->tiles()), (QStringList{"2002", "2003"}));
    page->resize(1920, 1080);
    QCoreApplication::processEvents();
    shot(page.get(), QStringLiteral("watchlist_removed_1920"));
    // Puts the shared type back to its default, as the provider keeps it after the page is gone.
    selectedWatchlistTypeProvider().set(QString());
    await(signOutForTest());
}

TEST_F(CollectionUiTest, AWatchlistPageThatFailsAtTheBottomAsksTwiceThenTheRetryCellBringsIt) {
    await(signInForTest());
    auto page = std::make_unique<PrivateWatchlistPage>();
    show(page.get());
    ASSERT_TRUE(waitUntil([&] { return page->content() == PrivateWatchlistPage::Content::Tiles && !page->list()->busy(); }));
    ASSERT_EQ(page->tiles().size(), 20);
    // No count is given, so requests to this path keep failing until the fault is cleared further
    // down.
    server->control(QStringLiteral("fault"), {{"path_prefix", "/win/3/user_marks"}, {"status", 500}});
    const int before = hits("user_marks");
    scrollToEnd(page->grid());
    // The request starts within the scroll, so the loading cell has to be there before the event
    // loop turns.
    EXPECT_EQ(page->grid()->tail(), ListTail::Loading);
    ASSERT_TRUE(waitUntil([&] { return page->grid()->tail() == ListTail::Retry; }));
    QElapsedTimer window;
    window.start();
    // The wait serves as a loop here: for a little over half a second it pushes against the end
    // and lets events run, to provoke further requests.
    waitUntil([&] {
        scrollToEnd(page->grid());
        return window.elapsed() > 500;
    });
    // The first request and one automatic repeat. After that the retry cell stands, and scrolling
    // alone must not ask again.
    EXPECT_EQ(hits("user_marks") - before, 2);
    EXPECT_EQ(page->content(), PrivateWatchlistPage::Content::Tiles) << "the tiles stay";
    EXPECT_EQ(page->tiles().size(), 20);
    ListTailCell *tail = page->grid()->tailCell();
    EXPECT_TRUE(tail->isVisible());
    // The tail cell is kept apart from the title cells, so it does not count as one of them.
    EXPECT_FALSE(page->grid()->cells().contains(tail));
    shot(page.get(), QStringLiteral("watchlist_retry"));

    server->control(QStringLiteral("fault"), {{"clear", true}});
    QPushButton *retry = tail->retryButton();
    QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
    ASSERT_TRUE(waitUntil([&] { return page->tiles().size() == 26 && !page->list()->busy(); }));
    // The two failed requests plus the one sent by the retry button.
    EXPECT_EQ(hits("user_marks") - before, 3);
    EXPECT_EQ(page->grid()->tail(), ListTail::None);
    await(signOutForTest());
}

TEST_F(CollectionUiTest, TheWatchlistIsReadAgainWhenOpenedAfterAChange) {
    await(signInForTest());
    // Uses EXPECT because a fatal assertion needs a function that returns nothing, and this one
    // returns the page.
    const auto openPage = [&] {
        auto page = std::make_unique<PrivateWatchlistPage>();
        show(page.get());
        EXPECT_TRUE(
            waitUntil([&] { return page->content() == PrivateWatchlistPage::Content::Tiles && !page->list()->busy(); }));
        return page;
    };
    auto page = openPage();
    const QString first = page->tiles().first()->item().id;
    // Closes the page before the next one is built. Assigning alone would construct the new page
    // while the old one still existed.
    page.reset();
    int asked = hits("user_marks");
    page = openPage();
    EXPECT_EQ(hits("user_marks"), asked) << "nothing changed: the kept list is shown";
    page.reset();

    // Unmarked on its title page: the next opening reads the list.
    const SingleActions::MarkResult unmarked = await(SingleActions::toggleMark(first));
    ASSERT_EQ(unmarked.kind, SingleActions::MarkResult::Kind::Done);
    ASSERT_FALSE(unmarked.marked);
    page = openPage();
    EXPECT_EQ(hits("user_marks"), asked + 1);
    EXPECT_FALSE(tileIds(page->tiles()).contains(first));

    // A removal that failed leaves the list unknown: read again next time.
    asked = hits("user_marks");
    // Fails just the next mark request. The prefix does not match user_marks, so reading the list
    // still works.
    server->control(QStringLiteral("fault"), {{"path_prefix", "/win/3/mark"}, {"status", 500}, {"count", 1}});
    // Called on the list the page holds. It reports false because of the fault.
    EXPECT_FALSE(await(watchlistNotifierProvider().deleteItem(*page->list(), page->tiles().first()->item().id)));
    page.reset();
    page = openPage();
    EXPECT_EQ(hits("user_marks"), asked + 1);
    await(signOutForTest());
}

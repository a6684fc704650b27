// The home page and the watch-online page against the local stand-in: every
// row type of its start-up record, the carousel, the genre switch, the
// continue-watching row (resume and delete) and the five online rows.
#include "core/state/busy_indicator.h"
#include "core/repositories/search/complex_search_notifier.h"
#include "core/api/api_base_core.h"
#include "core/home/home_state.h"
#include "core/repositories/seen/seen_notifier.h"
#include "core/repositories/splash/splash_data_provider.h"
#include "core/state/state_container.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/dev_server_process.h"
#include "devserver/test_session.h"
#include "support/test_support.h"
#include "ui/controls/network_image.h"
#include "ui/pages/home/home_parts.h"
#include "ui/pages/home/continue_watching_row.h"
#include "ui/pages/home/genre_row.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/home/new_home_page.h"
#include "ui/pages/home/online_page.h"
#include "ui/pages/home/suggested_carousel.h"
#include "ui/resources/assets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

namespace {

// Both arguments are taken by value so that they live in the coroutine frame: they must survive
// the first co_await, where the API object is created, until the request is sent.
QCoro::Task<Json> post(QString endPoint, Json body) {
    ApiBaseCore api = co_await ApiBaseCore::create();
    co_return co_await api.postHTTP(endPoint, std::move(body));
}

// Looks the images up afresh on every poll, so pictures added during the wait count too. An image
// without a source is passed over, and a failed one counts as finished. The result of the wait is
// dropped, so a slow picture costs at most the three seconds given here and does not fail the test
// by itself.
void waitForImages(QWidget *root) {
    waitUntil([root] {
        for (NetworkImage *image : root->findChildren<NetworkImage *>()) {
            if (!image->source().isEmpty() && !image->isLoaded() && !image->hasFailed())
                return false;
        }
        return true;
    }, std::chrono::milliseconds(3000));
}

// Reads the direct children in child order, which for rows added one after another is the order on
// the page. The cast drops children that are not widgets, such as the layout, and widgets without
// a name are skipped. A name that occurs twice is listed twice, which the row-order test relies on
// for its two movie rows.
QStringList rowNames(NewHomePage *page) {
    QStringList names;
    QWidget *column = page->scrollArea()->widget();
    for (QObject *child : column->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && !w->objectName().isEmpty() && w->objectName() != QLatin1String("suggestedCarousel"))
            names.append(w->objectName());
    }
    return names;
}

// All tests of the suite share one server and one viewing history, which is written once before
// the first test. The deletion test takes an entry out of that history, so the test that expects
// three cards has to run before it; gtest's default order, the order of definition, gives that.
class HomePageTest : public ::testing::Test {
protected:
    // The steps build on each other: fonts and direction before any page exists, then the server,
    // then its address in the settings, then the sign-in, and last the history that belongs to the
    // signed-in viewer.
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
        server = std::make_unique<DevServerProcess>();
        // A fatal assertion returns from this function at once, so neither the address nor the
        // history is written when the server did not start.
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
        // The address is known only once the server runs, and it has to be stored before the
        // sign-in and the posts below, which are requests to that server.
        testsupport::await(LocalStorageCore().save(StoreKeys::appURL, server->apiBaseUrl().toStdString()));
        // A signed-in viewer with a movie and a series episode in the history.
        testsupport::await(signInForTest());
        testsupport::await(post("play_time", {{"id", "1001"}, {"current", "1800"}, {"duration", "4000"}}));
        // Season and episode count from 1 here. The card shows them as S2E3, while the player is
        // later given the zero-based indexes 1 and 2.
        testsupport::await(post("play_time", {{"id", "2001"}, {"current", "300"}, {"duration", "1500"}, {"s", "2"}, {"e", "3"}}));
        testsupport::await(post("play_time", {{"id", "1003"}, {"current", "60"}, {"duration", "6000"}}));
        // Drops a start-up record that may have been read before the posts, so the first page gets
        // one that knows the history.
        splashDataProvider().invalidate();
    }
    // Ends the server together with the suite; the static pointer would otherwise keep it until
    // after main has returned.
    static void TearDownTestSuite() { server.reset(); }
    // The openers set by the tests capture locals of the test body by reference, so they must not
    // stay installed for the next test.
    void TearDown() override { HomeLinks::reset(); }

    // Hands back a page whose rows are built and whose history cards are there, so callers can
    // search for children straight away. The checks are EXPECTs, because a function that returns a
    // value cannot use ASSERT; a page comes back even after a failed wait.
    std::unique_ptr<NewHomePage> openHome() {
        auto page = std::make_unique<NewHomePage>();
        page->resize(1096, 639);
        page->show();
        EXPECT_TRUE(waitUntil([&] { return page->scrollArea() != nullptr; }));
        auto *row = page->findChild<ContinueWatchingRow *>();
        EXPECT_TRUE(row);
        // The row is tested for null again because the EXPECT above does not stop the function.
        EXPECT_TRUE(waitUntil([&] { return row && row->isVisible() && row->findChildren<QWidget *>("viewingCard").size() > 0; }));
        return page;
    }

    static inline std::unique_ptr<DevServerProcess> server;
};

} // namespace

TEST_F(HomePageTest, EveryRowTypeInTheServiceOrderWithShots) {
    auto page = openHome();
    ASSERT_TRUE(page->scrollArea());
    // The stand-in sends: view, movie, genre, series, week, movie and an empty series row.
    EXPECT_EQ(rowNames(page.get()), (QStringList{"continueWatchingRow", "movieRow", "genreRow", "seriesRow", "weekRow", "movieRow"}));
    auto *row = page->findChild<ContinueWatchingRow *>();
    const auto cards = row->findChildren<QWidget *>("viewingCard");
    EXPECT_EQ(cards.size(), 3);
    QStringList episodes;
    // Episode labels are gathered from all the cards, so the two checks after the loop do not
    // depend on the order of the cards.
    for (QLabel *label : row->findChildren<QLabel *>("episode"))
        episodes.append(label->text());
    EXPECT_TRUE(episodes.contains("S2E3")) << episodes.join(",").toStdString();
    EXPECT_TRUE(episodes.contains("(1922)")) << episodes.join(",").toStdString();

    waitForImages(page.get());
    testsupport::saveShot(page.get(), "home_top");
    QScrollArea *scroll = page->scrollArea();
    // Each name is shot once. For "movieRow", which the page has twice, findChild gives the first,
    // so the second movie row gets no picture of its own.
    for (const QString name : {"continueWatchingRow", "movieRow", "genreRow", "seriesRow", "weekRow"}) {
        // Only direct children are searched, so y() below is measured from the top of the scrolled
        // widget and can serve as the scroll value. For rows near the end the bar clamps it to its
        // maximum.
        QWidget *target = scroll->widget()->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(target) << name.toStdString();
        scroll->verticalScrollBar()->setValue(target->y());
        // Lets the scroll and its repaint happen before the images are looked at and the shot is
        // taken.
        QApplication::processEvents();
        waitForImages(page.get());
        testsupport::saveShot(page.get(), "home_" + name);
    }
}

// A thumbnail's title sits on a dark backing over the cover, so the cover's
// own lettering never collides with it.
TEST_F(HomePageTest, CarouselThumbnailTitlesHaveADarkBacking) {
    auto page = openHome();
    QWidget *thumb = page->carousel()->findChild<QWidget *>("suggestedThumbnail");
    ASSERT_TRUE(thumb);
    auto *cover = thumb->findChild<NetworkImage *>();
    QWidget *scrim = thumb->findChild<QWidget *>("thumbnailScrim");
    QWidget *title = thumb->findChild<QWidget *>("thumbnailTitle");
    ASSERT_TRUE(cover && scrim && title);
    // Siblings are painted in child order, the later ones on top, so positions in this list tell
    // which widget covers which.
    const QObjectList order = thumb->children();
    EXPECT_LT(order.indexOf(cover), order.indexOf(scrim)) << "the backing lies over the cover";
    EXPECT_LT(order.indexOf(scrim), order.indexOf(title)) << "and under the title";
    // Over white, the backing leaves the top light and darkens where the title's last line sits.
    QImage over(scrim->size(), QImage::Format_ARGB32);
    over.fill(Qt::white);
    // DrawWindowBackground is left out of the flags, so the white fill stays beneath the scrim and
    // the pixels read below show the darkening of the scrim itself.
    scrim->render(&over, QPoint(), QRegion(), QWidget::DrawChildren);
    // Grey runs from 0 for black to 255 for white: two pixels below the top the white must be
    // almost untouched, and eight pixels above the bottom it must be well darkened.
    EXPECT_GT(qGray(over.pixel(scrim->width() / 2, 2)), 230);
    EXPECT_LT(qGray(over.pixel(scrim->width() / 2, scrim->height() - 8)), 90);
    // The rectangle has the title's left edge and width but takes its height from the scrim's own
    // lower end. What it really checks is therefore the horizontal reach: the backing must be at
    // least as wide as the title.
    EXPECT_TRUE(scrim->geometry().contains(QRect(title->x(), scrim->y() + scrim->height() - 20, title->width(), 10)));
}

TEST_F(HomePageTest, CarouselWrapsAndRowsOpenTheirTargets) {
    auto page = openHome();
    // The selection lives in a provider outside the page and may keep a value from an earlier
    // page, so the test sets its own starting point.
    selectedSuggestedMoviesItemProvider().set(0);
    auto *next = page->findChild<QAbstractButton *>("carouselNext");
    auto *previous = page->findChild<QAbstractButton *>("carouselPrevious");
    ASSERT_TRUE(next && previous);
    const int count = page->carousel()->findChildren<QWidget *>("suggestedThumbnail").size();
    // With a single thumbnail, wrapping around would select the same item and the clicks below
    // would prove nothing.
    ASSERT_GT(count, 1);
    previous->click();
    EXPECT_EQ(selectedSuggestedMoviesItemProvider().value(), count - 1) << "previous on the first selects the last";
    next->click();
    EXPECT_EQ(selectedSuggestedMoviesItemProvider().value(), 0) << "next on the last selects the first";
    next->click();
    EXPECT_EQ(selectedSuggestedMoviesItemProvider().value(), 1);

    std::vector<SearchOpening> searches;
    QStringList titles;
    // The openers stand in for real navigation: a click ends up in these lists instead of opening
    // another screen.
    HomeLinks::setSearchOpener([&](const SearchOpening &o) { searches.push_back(o); });
    HomeLinks::setTitleOpener([&](const QString &id) { titles.append(id); });

    auto *genres = page->findChild<GenreRow *>();
    ASSERT_TRUE(genres);
    genres->seriesSide()->click();
    // Department 1 is the series side. The genre card clicked next must therefore open a search
    // with type "series".
    EXPECT_EQ(selectedHomeGenreDepartmentProvider().value(), 1);
    QWidget *card = genres->findChild<QWidget *>("genreCard");
    ASSERT_TRUE(card);
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !searches.empty(); }));
    EXPECT_EQ(searches.back().params.value("type"), "series");
    EXPECT_FALSE(searches.back().genreFilter);
    // The chosen side is provider state as well and outlives this page, so it is set back for the
    // pages that follow.
    genres->movieSide()->click();

    auto *movieRow = page->findChild<QWidget *>("movieRow");
    auto *viewAll = movieRow->findChild<QAbstractButton *>("viewAll");
    ASSERT_TRUE(viewAll);
    viewAll->click();
    // There is no wait here, so the button must call the opener within click(). Had it not, back()
    // would still be the genre search, and its type "series" would fail the comparison of the
    // parameters below.
    EXPECT_EQ(searches.back().title, "جدید ترین فیلم ها");
    EXPECT_EQ(searches.back().params, (QueryParams{{"type", "movie"}, {"onlineplay", "1"}}));

    // The first tile of the first movie row is the title with id 1001. Its opening may arrive
    // later than the click, hence the wait.
    QTest::mouseClick(movieRow->findChild<QWidget *>("homeItemTile"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !titles.isEmpty(); }));
    EXPECT_EQ(titles.back(), "1001");
}

TEST_F(HomePageTest, ResumingAndDeletingFromTheContinueWatchingRow) {
    auto page = openHome();
    auto *row = page->findChild<ContinueWatchingRow *>();
    QStringList titles;
    QVariantMap player;
    HomeLinks::setTitleOpener([&](const QString &id) { titles.append(id); });
    HomeLinks::setPlayerOpener([&](const QVariantMap &args) { player = args; });

    // Takes the notifier that already exists under the empty key. The deletion checks below read
    // its item count, so they see the same list that the cards are drawn from.
    SeenNotifier *list = seenNotifierProvider().find(QString());
    ASSERT_TRUE(list);
    // The element is copied out of the list, so it stays valid for both resume calls whatever
    // happens to the list meanwhile.
    ListElement series;
    for (const ListElement &e : list->items())
        if (e.id == QStringLiteral("2001"))
            series = e;
    // Fails when no entry matched, since the default element has no id.
    ASSERT_TRUE(series.id);
    row->resume(series);
    ASSERT_TRUE(waitUntil([&] { return !player.isEmpty(); }));
    // Resuming opens the title as well as the player, and the title exactly once.
    EXPECT_EQ(titles, QStringList{"2001"});

    // An answer that comes after the user left the home page opens nothing.
    QVariantMap late;
    // From here a player opening lands in another map. The arguments of the first resume stay in
    // "player" for the checks further down, and anything in "late" can come only from the second
    // resume.
    HomeLinks::setPlayerOpener([&](const QVariantMap &args) { late = args; });
    // Holds back the next matching answer by 400 ms, which leaves time to hide the page while the
    // request is still under way.
    server->control(QStringLiteral("fault"), {{"delay_ms", 400}, {"count", 1}, {"path_prefix", "/win/3/single"}});
    row->resume(series);
    page->hide(); // another screen took its place
    ASSERT_TRUE(waitUntil([&] { return !BusyIndicator::instance().isShowing(); })) << "the answer has come";
    // One more round of events, so that work queued behind the answer has run before the test
    // claims that nothing was opened.
    QCoreApplication::processEvents();
    EXPECT_TRUE(late.isEmpty()) << "no player over the screen the user went to";
    EXPECT_EQ(titles, QStringList{"2001"});
    page->show();
    HomeLinks::setPlayerOpener([&](const QVariantMap &args) { player = args; });
    // These arguments come from the first resume. Season 2 and episode 3 of the history have
    // become the indexes 1 and 2.
    EXPECT_EQ(player.value("isSeries").toBool(), true);
    EXPECT_EQ(player.value("selectedSeasonIndex").toInt(), 1);
    EXPECT_EQ(player.value("selectedEpisodeIndex").toInt(), 2);

    const std::size_t before = list->items().size();
    QWidget *firstCard = row->findChild<QWidget *>("viewingCard");
    firstCard->findChild<QAbstractButton *>("delete")->click();
    // The dialog is found directly after click() returns, so it must open without blocking: a
    // dialog run in its own event loop would hold the test inside the click.
    auto *dialog = page->window()->findChild<QDialog *>("deleteConfirmation");
    ASSERT_TRUE(dialog);
    dialog->findChild<QAbstractButton *>("cancel")->click();
    EXPECT_EQ(list->items().size(), before);
    // The card is looked up again instead of reusing firstCard, because the row may have rebuilt
    // its cards in the meantime.
    row->findChild<QWidget *>("viewingCard")->findChild<QAbstractButton *>("delete")->click();
    dialog = page->window()->findChild<QDialog *>("deleteConfirmation");
    ASSERT_TRUE(dialog);
    dialog->findChild<QAbstractButton *>("confirm")->click();
    // The list shrinks by one first; the cards follow the list, so they get a wait of their own
    // below.
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == before - 1; }));
    EXPECT_TRUE(waitUntil([&] { return row->findChildren<QWidget *>("viewingCard").size() == int(before - 1); }));
}

// "/10" stands after the score in a right-to-left reading: its slash is drawn
// on the left; a missing score hides its pair.
TEST(HomeScoreLine, TheSuffixReadsSlashTenAndAMissingScoreHidesItsPair) {
    QWidget parent;
    QWidget *line = HomeParts::scoreLine(QStringLiteral("8.1"), QString(), &parent);
    // A child counts as visible only when its parents are shown, so without this call the check of
    // the first pair would fail too.
    parent.show();
    // Both pairs are created even when a score is missing; the empty one is only hidden. That is
    // why two are found here.
    const QList<QWidget *> pairs = line->findChildren<QWidget *>(QStringLiteral("scorePair"));
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_TRUE(pairs[0]->isVisible());
    EXPECT_FALSE(pairs[1]->isVisible());
    auto *suffix = pairs[0]->findChild<QLabel *>(QStringLiteral("scoreSuffix"));
    ASSERT_NE(suffix, nullptr);
    // What is drawn, compared with the two ways it could come out.
    const auto drawn = [&](QLabel *label) { return label->grab().toImage(); };
    // Draws another text with the suffix label's parent, font, palette, style, direction,
    // alignment and size. With all of these equal, a difference between two pictures can come only
    // from the text.
    const auto reference = [&](const QString &text) {
        QLabel shown(text, suffix->parentWidget());
        shown.setFont(suffix->font());
        shown.setPalette(suffix->palette());
        shown.setStyleSheet(suffix->styleSheet());
        shown.setLayoutDirection(suffix->layoutDirection());
        shown.setAlignment(suffix->alignment());
        shown.resize(suffix->size());
        return drawn(&shown);
    };
    const QImage picture = drawn(suffix);
    EXPECT_EQ(picture, reference(QStringLiteral("/10"))) << "the slash must be drawn left of 10";
    // This guards the comparison above: if both spellings drew the same picture, for instance a
    // blank one, equality with "/10" would say nothing about the side of the slash.
    EXPECT_NE(picture, reference(QStringLiteral("10/")));
}

TEST_F(HomePageTest, OnlinePageFillsItsFiveRows) {
    // Other code may already hold search lists, so the test counts the difference and not the
    // absolute number.
    const std::size_t listsBefore = complexSearchNotifierProvider().size();
    auto page = std::make_unique<OnlinePage>();
    // Each row is a search list of its own, kept while the page watches it.
    EXPECT_EQ(complexSearchNotifierProvider().size(), listsBefore + 5);
    page->resize(1096, 639);
    page->show();
    // A row also counts as finished without any tiles, so the loop below looks for content in each
    // slot.
    ASSERT_TRUE(waitUntil([&] { return page->finishedRows() == 5; }));
    for (int i = 0; i < 5; ++i) {
        QWidget *slot = page->findChild<QWidget *>(QStringLiteral("onlineRow%1").arg(i));
        ASSERT_TRUE(slot);
        EXPECT_TRUE(slot->findChild<QWidget *>("homeItemsWidget1")) << "online row " << i << " is empty";
    }
    QStringList titles;
    for (QLabel *label : page->findChildren<QLabel *>("rowTitle"))
        titles.append(label->text());
    // The title holds a zero-width non-joiner (U+200C) between the word and its plural ending. The
    // comparison is exact, so a title without it would not match.
    EXPECT_TRUE(titles.contains(QString::fromUtf8("فیلم\u200Cها"))) << titles.join("|").toStdString();
    waitForImages(page.get());
    testsupport::saveShot(page.get(), "online_page");
    auto *scroll = page->findChild<QScrollArea *>("onlineScroll");
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    waitForImages(page.get());
    testsupport::saveShot(page.get(), "online_page_end");
    // Destroying the page ends its watch on the five lists. The count is read right after, with no
    // wait, so the lists must be released during destruction.
    page.reset();
    EXPECT_EQ(complexSearchNotifierProvider().size(), listsBefore);
}

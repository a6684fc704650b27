/*
 * Opens the page of one title by its id and checks what it shows and how it reacts to clicks and
 * to a refetched record. Records come from two sources: a loopback server that answers with JSON
 * written in the test, and a dev server process that remembers bookmarks and accounts. Both are
 * reached through the stored address, so it has to be saved before open(). Screen builders, the
 * comments factory and the stored session outlast a page, so tests put them back or set them anew.
 */
#include "ui/pages/single/single_page.h"

#include "core/repositories/single/single_data_provider.h"
#include "core/state/state_container.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/dev_server_process.h"
#include "devserver/test_session.h"
#include "loopback_http_server.h"
#include "test_support.h"
#include "screen_test_helpers.h"
#include "ui/resources/assets.h"
#include "ui/shell/screen_registry.h"
#include "ui/shell/screens_notifier.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using testsupport::await;
using testsupport::click;
using testsupport::snackMessages;
using testsupport::waitUntil;

namespace {

class SinglePageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
    }
    // The page goes first, so it no longer exists when the screen stack is cleared.
    void TearDown() override {
        page.reset();
        screensProvider().clearAllAndGoToHome();
    }

    // Waits until loading is over, not for a title, because an empty view is a valid end as well;
    // the tests check which one they got.
    void open(const QString &id) {
        page = std::make_unique<SinglePage>(id);
        testsupport::paintDark(page.get());
        page->resize(1366, 768);
        page->show();
        ASSERT_TRUE(waitUntil([&] { return page->content() != SinglePage::Content::Loading; }));
    }

    std::unique_ptr<SinglePage> page;
};

// Crafted records from a loopback service.
class CraftedTitleTest : public SinglePageTest {
protected:
    // Call it before open(). The rating path gets a fixed answer and every other request gets the
    // given record, whatever id it asks for, so the id in a test's JSON and the one it opens are
    // kept equal by hand.
    void serve(QByteArray record) {
        _record = std::move(record);
        _server = std::make_unique<LoopbackHttpServer>([this](const LoopbackHttpServer::Request &request) {
            if (request.target.startsWith("/win/3/rate_star"))
                return LoopbackHttpServer::Response{200, R"({"stat":"ok","votes":"1,204 رای","rate":7.9})"};
            return LoopbackHttpServer::Response{200, _record};
        });
        // The address ends in /win/3/, the same prefix that the handler looks for in the rating
        // path.
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                      _server->url(QStringLiteral("/win/3/")).toStdString()));
    }
    // Kept as a member because the handler reads it long after serve() has returned. It is
    // declared before the server, so it is destroyed after it.
    QByteArray _record;
    std::unique_ptr<LoopbackHttpServer> _server;
};

// Each expectation follows from a value in the record: onlineplay 0 leaves out the play button,
// trailer_url adds the trailer, and a comment count of 0 gives an empty badge. With no collection
// there are four tabs. The top-250 badge follows imdb_250_series, which is 17, even though the
// type is movie.
TEST_F(CraftedTitleTest, AMovieWithoutOnlinePlayHasNoPlayButton) {
    serve(R"({"id":5,"type":"movie","onlineplay":0,"title":"Offline","trailer_url":"http://x/t.mp4",
              "comment_count":0,"imdb_250_movie":0,"imdb_250_series":17,"star_rate":"6.0","star_votes":"10"})");
    open(QStringLiteral("5"));
    ASSERT_EQ(page->content(), SinglePage::Content::Title);
    EXPECT_EQ(page->actionLabels(), (QStringList{"دانلود", "bookmark", "نمایش تریلر"}));
    EXPECT_EQ(page->commentBadgeText(), QString());
    EXPECT_EQ(page->tabLabels().size(), 4);
    EXPECT_EQ(page->topBadgeText(), QStringLiteral("جزو 250 سریال برتر"));
}

TEST_F(CraftedTitleTest, TheCollectionTabIsAddedOnceAndItsButtonOpensOneSearch) {
    serve(R"({"id":6,"type":"series","onlineplay":1,"title":"Series","comment_count":3,"collection_id":301,
              "title_en":"Series","collection":[{"id":7,"title_en":"Other","type":"movie"}]})");
    int opened = 0;
    // The builder holds a reference to the local counter, so it must be removed before the test
    // returns, as the last line does.
    ScreenRegistry::setBuilder(QStringLiteral("SearchResultPage"), [&opened](const NavigationTarget &target) {
        ++opened;
        EXPECT_EQ(target.searchParams.value(QStringLiteral("collection_id")), QStringLiteral("301"));
        return new QWidget;
    });
    open(QStringLiteral("6"));
    // The fifth tab comes from the record's collection.
    EXPECT_EQ(page->tabLabels(), (QStringList{"دانلود", "اطلاعات بیشتر", "دیدگاه ها", "مشابه", "کالکشن"}));
    EXPECT_EQ(page->commentBadgeText(), QStringLiteral("3"));
    {
        // The count sits beside its own tab: nearer to it than to the next tab.
        QLabel *badge = page->findChild<QLabel *>(QStringLiteral("commentBadge"));
        const QList<QPushButton *> tabs = page->tabButtons();
        ASSERT_TRUE(badge && tabs.size() >= 4);
        // The three rectangles are mapped into page coordinates, as widgets with different parents
        // can't be compared otherwise.
        const QRect own = tabs[2]->rect().translated(tabs[2]->mapTo(page.get(), QPoint()));
        const QRect next = tabs[3]->rect().translated(tabs[3]->mapTo(page.get(), QPoint()));
        const QRect count = badge->rect().translated(badge->mapTo(page.get(), QPoint()));
        // Right to left: the next tab stands left of the badge, the own tab right of it.
        EXPECT_LE(own.left() - count.right(), 8);
        // For example, with the own tab starting at 500, the badge spanning 480 to 495 and the
        // next tab ending at 460, the gaps are 5 and 20, and the badge clearly belongs to its own
        // tab.
        EXPECT_GT(count.left() - next.right(), own.left() - count.right());
    }
    EXPECT_EQ(page->actionLabels(), (QStringList{"تماشای کل", "تماشای آخرین قسمت", "دانلود", "bookmark"}));
    singleDataProvider(QStringLiteral("6")).invalidate(); // a refetch rebuilds the page
    ASSERT_TRUE(waitUntil([&] { return page->content() == SinglePage::Content::Title; }));
    // Still five: the rebuild must not add the collection tab a second time.
    EXPECT_EQ(page->tabLabels().size(), 5);
    QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("collectionAll")), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(screensProvider().latestScreenIdentifier(), QStringLiteral("SearchResultPage"));
    ScreenRegistry::setBuilder(QStringLiteral("SearchResultPage"), {});
}

TEST_F(CraftedTitleTest, AConfirmedRatingUpdatesTheServiceCard) {
    // Any token will do, since the loopback server doesn't look at it.
    await(JwtTokenHelper().saveNewJwtTokens(QStringLiteral("t"), QStringLiteral("t")));
    serve(R"({"id":8,"type":"movie","onlineplay":1,"star_rate":"6.0","star_votes":"10"})");
    open(QStringLiteral("8"));
    AnimatedRatingStars *stars = page->stars();
    QTest::mouseClick(stars, Qt::LeftButton, {}, stars->starCentre(8));
    // The stars show the user's choice at once, before it is confirmed or sent.
    EXPECT_EQ(stars->value(), 8);
    QPushButton *confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (confirm = page->window()->findChild<QPushButton *>(QStringLiteral("confirmRating"))) != nullptr;
    }));
    EXPECT_TRUE(snackMessages(page.get()).contains(QStringLiteral("میخوای 8 بهش بدی؟")));
    QTest::mouseClick(confirm, Qt::LeftButton);
    // The record starts at 6.0 and the user picks 8, so 7.9 can only have come from the service's
    // answer.
    ASSERT_TRUE(waitUntil([&] { return page->record() && page->record()->starRate == QStringLiteral("7.9"); }));
    // The answer says "1,204 رای"; the record keeps the number alone, and the card below shows it
    // with the word again.
    EXPECT_EQ(page->record()->starVotes, QStringLiteral("1,204"));
    // The same stars, moved to the service's new score: 7.9 fills seven.
    EXPECT_EQ(page->stars(), stars);
    EXPECT_DOUBLE_EQ(stars->value(), 7.9);
    EXPECT_TRUE(stars->isFilled(7));
    EXPECT_FALSE(stars->isFilled(8));
    EXPECT_TRUE(page->ratingCardTexts().contains(QStringLiteral("Tarnix|7.9|/10|1,204 رای")))
        << page->ratingCardTexts().join(QLatin1Char(',')).toStdString();
    // "/10" is small beside the score.
    int pairs = 0;
    // Cards are found by their content: a widget counts if both labels are its direct children.
    // Searching deeper would match every ancestor of a card too.
    for (QWidget *card : page->findChildren<QWidget *>()) {
        auto *score = card->findChild<QLabel *>(QStringLiteral("ratingScore"), Qt::FindDirectChildrenOnly);
        auto *outOf = card->findChild<QLabel *>(QStringLiteral("ratingOutOf"), Qt::FindDirectChildrenOnly);
        if (score && outOf) {
            // A font set in points reports a pixel size of -1, so the point size is compared in
            // that case.
            EXPECT_LT(outOf->font().pixelSize() > 0 ? outOf->font().pixelSize() : outOf->font().pointSize(),
                      score->font().pixelSize() > 0 ? score->font().pixelSize() : score->font().pointSize());
            // "/10" stands to the right of the score even in this right-to-left layout.
            EXPECT_GT(outOf->geometry().left(), score->geometry().left());
            ++pairs;
        }
    }
    // Without this the loop would pass when it found no card.
    EXPECT_GT(pairs, 0);
    // Storage isn't cleared between these tests, so the session is removed here.
    await(JwtTokenHelper().clearJwtTokens());
}

TEST_F(CraftedTitleTest, AnEmptyRecordShowsTheEmptyView) {
    // The answer is valid JSON but holds nothing about a title, which must end in the empty view
    // and not in a blank title page.
    serve(R"({"stat":"ok"})");
    open(QStringLiteral("9"));
    EXPECT_EQ(page->content(), SinglePage::Content::Empty);
}

// The stand-in service: bookmarks and the subscription rule.
class StandInTitleTest : public SinglePageTest {
protected:
    // Hides the base version, so that one is called explicitly for the layout direction and the
    // fonts.
    static void SetUpTestSuite() {
        SinglePageTest::SetUpTestSuite();
        server = std::make_unique<DevServerProcess>();
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
    }
    static void TearDownTestSuite() { server.reset(); }
    // The address is saved for each test because the loopback tests write the same key. The stored
    // session isn't touched, so each test starts by signing in or out itself.
    void SetUp() override {
        server->control(QStringLiteral("reset"));
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL), server->apiBaseUrl().toStdString()));
    }
    static inline std::unique_ptr<DevServerProcess> server;
};

TEST_F(StandInTitleTest, BookmarkNeedsASessionAndThenToggles) {
    await(signOutForTest());
    open(QStringLiteral("1003"));
    ASSERT_EQ(page->content(), SinglePage::Content::Title);
    testsupport::saveShot(page.get(), QStringLiteral("single_page"));
    QTest::mouseClick(page->action(QStringLiteral("bookmark")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackMessages(page.get()).contains(QStringLiteral("شما باید وارد حساب خود شوید")); }));

    await(signInForTest());
    // Read after signing in, and only the change is checked, so the test works whether or not the
    // title starts out bookmarked.
    const bool before = page->record()->isMarked();
    QTest::mouseClick(page->action(QStringLiteral("bookmark")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->record()->isMarked() != before; }));
    EXPECT_TRUE(snackMessages(page.get()).contains(before ? QStringLiteral("از لیست تماشا حذف شد")
                                                          : QStringLiteral("به لیست تماشا اضافه شد")));
    // The stand-in keeps it: a fresh read agrees.
    singleDataProvider(QStringLiteral("1003")).invalidate();
    EXPECT_EQ(await(readSingleData(QStringLiteral("1003"))).isMarked(), !before);
}

// The account has no subscription. The button is shown to it regardless; the rule applies when it
// is pressed.
TEST_F(StandInTitleTest, WatchingOnlineWithoutASubscriptionAsksForOne) {
    await(signInForTest(QStringLiteral("nosub"), QStringLiteral("nosub1234")));
    open(QStringLiteral("1003"));
    ASSERT_NE(page->action(QStringLiteral("تماشای آنلاین")), nullptr);
    QTest::mouseClick(page->action(QStringLiteral("تماشای آنلاین")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return snackMessages(page.get()).contains(QStringLiteral("برای استفاده از این بخش نیاز به اشتراک دارید"));
    }));
}

} // namespace

TEST_F(StandInTitleTest, ABookmarkToggleAndARefetchUpdateInPlaceKeepingCommentsAndScroll) {
    // A stand-in for the comments section that counts how often it is built
    // and holds text the user typed.
    int built = 0;
    QPointer<QLineEdit> typed;
    // The factory holds references to locals of this test, so it is taken out again at the end.
    SinglePage::setCommentsSectionFactory([&](const SingleDataModel &, const QString &) {
        ++built;
        auto *section = new QWidget;
        // Makes the page much taller than its 768 pixel window, so there is room to scroll to 600.
        section->setMinimumHeight(900);
        auto *column = new QVBoxLayout(section);
        typed = new QLineEdit(section);
        column->addWidget(typed);
        return section;
    });
    await(signInForTest());
    open(QStringLiteral("1003"));
    ASSERT_EQ(page->content(), SinglePage::Content::Title);
    ASSERT_TRUE(typed);
    typed->setText(QStringLiteral("نظر نیمه‌کاره"));
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    // Below this the bar would clamp the value, and the later check for 600 would mean nothing.
    ASSERT_GT(bar->maximum(), 600);
    bar->setValue(600);

    const bool before = page->record()->isMarked();
    // These turn null if the header is rebuilt, which tells an update in place from a new button
    // that looks the same.
    QPointer<QPushButton> bookmark = page->action(QStringLiteral("bookmark"));
    QPointer<AnimatedRatingStars> stars = page->stars();
    // The style before the click, whichever state that is.
    const QString markedStyle = bookmark->styleSheet();
    QTest::mouseClick(bookmark, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->record()->isMarked() != before; }));
    // The button itself shows the new state; the rest of the header stays.
    ASSERT_TRUE(bookmark);
    EXPECT_EQ(page->action(QStringLiteral("bookmark")), bookmark.data());
    EXPECT_NE(bookmark->styleSheet(), markedStyle);
    // The colour is there exactly when the title is now bookmarked.
    EXPECT_EQ(bookmark->styleSheet().contains(QStringLiteral("#FF437E")), !before);
    EXPECT_EQ(page->stars(), stars.data());
    // The player refreshes the record while the page waits underneath.
    singleDataProvider(QStringLiteral("1003")).invalidate();
    ASSERT_TRUE(waitUntil([&] { return singleDataProvider(QStringLiteral("1003")).state() == LoadState::Ready; }));
    QCoreApplication::processEvents();

    EXPECT_EQ(page->content(), SinglePage::Content::Title); // never the loading view
    // One build over both updates; the typed text, the scroll bar and its position below follow
    // from the section being kept.
    EXPECT_EQ(built, 1);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->text(), QStringLiteral("نظر نیمه‌کاره"));
    EXPECT_EQ(page->scrollArea()->verticalScrollBar(), bar);
    EXPECT_EQ(bar->value(), 600);
    EXPECT_EQ(page->record()->isMarked(), !before);
    SinglePage::setCommentsSectionFactory({});
}

TEST_F(StandInTitleTest, TappingTheSelectedTabScrollsBackToItsSection) {
    await(signOutForTest());
    open(QStringLiteral("1001"));
    ASSERT_EQ(page->content(), SinglePage::Content::Title);
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    ASSERT_EQ(page->selectedTab(), 0); // "دانلود" starts selected
    // The section's top in the coordinates of the scrolled content, which is the bar value that
    // brings it to the top of the view.
    const int target = page->sectionAnchor(QStringLiteral("دانلود"))->mapTo(page->scrollArea()->widget(), QPoint()).y();
    bar->setValue(bar->maximum());
    // The bar has to start away from the target, or the click would prove nothing.
    ASSERT_NE(bar->value(), target);
    QTest::mouseClick(page->tabButtons().at(0), Qt::LeftButton);
    // The bar can't pass its maximum: with a section at 1500 and a maximum of 1200 it would stop
    // at 1200.
    EXPECT_TRUE(waitUntil([&] { return bar->value() == std::min(target, bar->maximum()); }));
}

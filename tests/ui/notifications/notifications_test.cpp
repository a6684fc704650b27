/*
 * Drives the notifications dialog through real widgets, once against the fixture's test server and
 * once against a loopback server whose answers are written in the test. Both tests open the page
 * over a host window, wait for its cards, read the banner or the badges and click a card to mark
 * it as read. Data arrives through the event loop, so checks on loaded content come after a
 * waitUntil.
 */
#include "ui/pages/notifications/notifications_page.h"

#include "core/repositories/notifications/notifications_notifier.h"
#include "core/state/clear_everything.h"
#include "core/state/state_container.h"
#include "devserver/stand_in_test.h"
#include "devserver/test_session.h"
#include "loopback_http_server.h"
#include "screen_test_helpers.h"
#include "ui/resources/assets.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::await;
using testsupport::snackMessages;
using testsupport::waitUntil;

namespace {

TEST(UnreadBanner, OnlyForACountAboveZero) {
    EXPECT_EQ(unreadBanner(NotificationTotals{std::nullopt}), QString());
    EXPECT_EQ(unreadBanner(NotificationTotals{QStringLiteral("0")}), QString());
    EXPECT_EQ(unreadBanner(NotificationTotals{QStringLiteral("3")}), QStringLiteral("3 نوتیفیکیشن جدید"));
}

class NotificationsTest : public StandInTest {
protected:
    // Layout direction and fonts belong to the whole process, and the check on where the date's
    // ink ends depends on both. This static function hides the one of the base class, which
    // therefore has to be called by name.
    static void SetUpTestSuite() {
        qApp->setLayoutDirection(Qt::RightToLeft);
        Assets::loadFonts();
        StandInTest::SetUpTestSuite();
    }
    void SetUp() override {
        StandInTest::SetUp();
        await(signInForTest()); // drops any notices of an earlier session
        window = std::make_unique<QWidget>();
        testsupport::paintDark(window.get());
        window->resize(1200, 760);
        window->show();
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<QWidget> window;
};

TEST_F(NotificationsTest, UnreadNoticesPulseAndAreMarkedWhenClicked) {
    NotificationsPage *page = NotificationsPage::open(window.get());
    ASSERT_TRUE(waitUntil([&] { return !page->cards().isEmpty(); }));
    ASSERT_NE(page->banner(), nullptr);
    const QString banner = page->banner()->text();
    EXPECT_TRUE(banner.endsWith(QStringLiteral(" نوتیفیکیشن جدید")));
    // The pulse may be at any point when it is read, so only its limits are checked.
    EXPECT_GE(page->fade(), 0.4);
    EXPECT_LE(page->scale(), 1.05);
    testsupport::saveShot(window.get(), QStringLiteral("notifications"));

    // A date has no letters, yet it starts at the right, under the title.
    for (QWidget *card : page->cards()) {
        auto *date = card->findChild<QLabel *>(QStringLiteral("noticeDate"));
        ASSERT_NE(date, nullptr);
        // The second value of the span is where the ink ends on the right. It must lie in the last
        // tenth: in a label 200 wide, beyond 180.
        const int rightmost = testsupport::inkSpan(date).second;
        EXPECT_GT(rightmost, date->width() * 9 / 10) << date->text().toStdString();
    }

    QWidget *unread = nullptr;
    // The loop does not stop at a match, so with several unread cards the last one is clicked.
    for (QWidget *card : page->cards())
        if (card->findChild<QLabel *>(QStringLiteral("newBadge")))
            unread = card;
    ASSERT_NE(unread, nullptr);
    // The count is the text before the first space, read before the click because the banner
    // changes afterwards.
    const int before = banner.section(QLatin1Char(' '), 0, 0).toInt();
    QTest::mouseClick(unread, Qt::LeftButton);
    // With one unread notice the banner may disappear, and a null banner counts as 0, which is 1 -
    // 1. The banner is fetched anew on each pass, and an empty card list does not count as done.
    ASSERT_TRUE(waitUntil([&] {
        const int now = page->banner() ? page->banner()->text().section(QLatin1Char(' '), 0, 0).toInt() : 0;
        return !page->cards().isEmpty() && now == before - 1;
    }));

    // A tap outside closes the dialog; opening it again shows the loaded list.
    QPointer<NotificationsPage> watched = page;
    // The guarded pointer turns null when the page is destroyed, so hiding the page would not end
    // the wait below.
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return !watched; }));
}

TEST(NotificationsDialog, AFailedMarkKeepsTheNoticeUnread) {
    int reads = 0;
    LoopbackHttpServer loopback([&reads](const LoopbackHttpServer::Request &request) {
        // The refusal travels in the body under status 200, so the page has to read "stat" to
        // notice it. Other requests get one unread and one read notice.
        if (request.target.startsWith("/win/3/notifications_read")) {
            ++reads;
            return LoopbackHttpServer::Response{200, R"({"stat":"error","error_message":"x"})"};
        }
        return LoopbackHttpServer::Response{
            200, R"({"new":"1","list":[{"id":"9","title":"t","content":"c","date_add":"امروز","new":true},
                                        {"id":"8","title":"old","content":"c","date_add":"دیروز"}]})"};
    });
    // Address first, then invalidation, then the page: otherwise it could show a list read from
    // another server.
    await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                  loopback.url(QStringLiteral("/win/3/")).toStdString()));
    ClearEverything(StateContainer::instance()).invalidateAll();
    QWidget window;
    window.resize(1200, 760);
    window.show();
    NotificationsPage *page = NotificationsPage::open(&window);
    ASSERT_TRUE(waitUntil([&] { return page->cards().size() == 2; }));
    // The unread card has a faint red edge and its badge a red glow; the read
    // card is transparent, edge and all.
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage();
    const auto at = [&](QWidget *child, QPoint point) { return QColor(shot.pixel(child->mapTo(&window, point))); };
    const auto edgeAndInside = [&](QWidget *card) {
        const int middle = card->height() / 2;
        return std::pair{at(card, QPoint(0, middle)), at(card, QPoint(6, middle))};
    };
    const auto [unreadEdge, unreadInside] = edgeAndInside(page->cards()[0]);
    EXPECT_GT(unreadEdge.red(), unreadInside.red());
    EXPECT_GT(unreadEdge.red(), unreadEdge.green());
    const auto [readEdge, readInside] = edgeAndInside(page->cards()[1]);
    EXPECT_EQ(readEdge, readInside);
    auto *badge = page->cards()[0]->findChild<QLabel *>(QStringLiteral("newBadge"));
    ASSERT_NE(badge, nullptr);
    // The pill is 40 wide at scale 1 and centred in its label: in a label 80 wide it starts at 20,
    // and the glow is sampled at 18.
    const int pillStart = qRound((badge->width() - 40 * page->scale()) / 2);
    const QColor besideBadge = at(badge, QPoint(pillStart - 2, badge->height() / 2));
    const QColor cardFill = at(page->cards()[0], QPoint(6, page->cards()[0]->height() - 6));
    // Comparing red minus green with the bare card fill cancels the card's own tint. A fill with a
    // difference of 20 needs more than 30 beside the badge.
    EXPECT_GT(besideBadge.red() - besideBadge.green(), cardFill.red() - cardFill.green() + 10)
        << "no red glow beside the badge";

    // The read one cannot be marked; the unread one is refused and stays unread.
    QTest::mouseClick(page->cards()[1], Qt::LeftButton);
    // The message waited for belongs to this second click, so a count of 1 shows that the click on
    // the read card sent nothing.
    QTest::mouseClick(page->cards()[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return snackMessages(&window).contains(QStringLiteral("خطای سرور! مجدد امتحان نمایید"));
    }));
    EXPECT_EQ(reads, 1);
    EXPECT_NE(page->cards()[0]->findChild<QLabel *>(QStringLiteral("newBadge")), nullptr);
}

} // namespace

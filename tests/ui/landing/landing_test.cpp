/*
 * Checks the landing page as a user meets it, against a development server process that runs for
 * the whole suite. Tests click real widgets or set shared providers, then look at both, since a
 * click has to reach the provider and a provider change has to reach the widgets. The order is
 * fixed: the fixture resets the shared state, a test picks its sign-in state, and build() makes
 * the page and waits until it has settled. Providers, screen builders and stored keys outlive a
 * single page, so what one test leaves in them can reach the next.
 */
#include "ui/pages/landing/landing_page.h"

#include "core/downloads/database_helper.h"
#include "core/downloads/download_manager.h"
#include "core/repositories/splash/splash_data_provider.h"
#include "core/state/state_container.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/dev_server_process.h"
#include "devserver/test_session.h"
#include "loopback_http_server.h"
#include "test_support.h"
#include "ui/controls/svg_icon.h"
#include "ui/controls/window_title_bar.h"
#include "ui/pages/landing/categories_panel.h"
#include "ui/pages/landing/landing_top_bar.h"
#include "ui/pages/landing/side_menu.h"
#include "ui/shell/external_links.h"
#include "ui/shell/screen_registry.h"
#include "ui/shell/screens_notifier.h"
#include "ui/shell/shell_state.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using testsupport::await;
using testsupport::waitUntil;

namespace {

// Kept at namespace scope because the static suite hooks start and stop it, and those run without
// a fixture object.
std::unique_ptr<DevServerProcess> server;

// The label has no parent when it is returned, so whoever takes it in has to own it. The back
// arrow test finds the home label parented to the page's content area.
QWidget *placeholder(const QString &text) {
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; font-size: 20px;"));
    return label;
}

class LandingTest : public ::testing::Test {
public:
    // Order matters: the server must run before it can give its address, and the address is stored
    // before the splash record is read. Later tests dereference splashDataProvider().value()
    // without a check, so they depend on this read having filled it.
    static void SetUpTestSuite() {
        server = std::make_unique<DevServerProcess>();
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL), server->apiBaseUrl().toStdString()));
        const SplashDataModel record = await(splashDataProvider().read());
        // With an empty menu the first tab's check in the categories test would hold without a
        // single choice, as 0 equals 0.
        ASSERT_FALSE(record.menu.isEmpty());
    }
    static void TearDownTestSuite() { server.reset(); }

protected:
    void SetUp() override {
        // Plain labels serve as the screens, which keeps the tests on the shell around them. Both
        // registrations are static and must be in place before build(), because the page asks for
        // its home screen on its own.
        ScreensNotifier::setHomeFactory([] { return placeholder(QStringLiteral("NewHomePage")); });
        ScreenRegistry::setBuilder(QStringLiteral("SinglePage"),
                                   [](const NavigationTarget &) { return placeholder(QStringLiteral("SinglePage")); });
        // The size checks start from an open menu, 250 wide instead of 91. A test that collapses
        // the menu or opens a panel leaves that in the shared providers, so the starting values
        // are set anew here.
        openingMenuProvider().set(true);
        searchOpenedProvider().set(false);
        showCategoriesWidgetProvider().set(false);
        setSignedIn(false);
    }
    void TearDown() override {
        // The page goes first, so no widget is left that could call the launcher. The launcher
        // itself may hold a reference to a test's local list, which is gone by now, and is
        // therefore dropped.
        page.reset();
        ExternalLinks::setLauncher({});
    }

    void setSignedIn(bool signedIn) {
        await(signedIn ? signInForTest() : signOutForTest());
        // Reading the state back through the provider shows a failed sign-in or sign-out here, not
        // later as a puzzling menu.
        EXPECT_EQ(await(StateContainer::instance().jwtTokenProvider().read()), signedIn);
    }

    void build() {
        page = std::make_unique<LandingPage>();
        // The size checks work from this size: 1366 - 270 gives a content width of 1096, and 768 -
        // 129 a height of 639.
        page->resize(1366, 768);
        page->show();
        // Two things have to arrive: the entry in the screens list and the widget the page makes
        // for it. Tests dereference currentScreen() straight after build().
        ASSERT_TRUE(waitUntil([&] { return screensProvider().screens().size() == 1 && page->currentScreen(); }));
        // signedIn is an optional, and has_value() is true for a known "no" as well. Until then
        // the menu has not learned the session state, and checks on its footer would be too early.
        ASSERT_TRUE(waitUntil([&] { return page->sideMenu()->inputs().signedIn.has_value(); }));
    }

    std::unique_ptr<LandingPage> page;
};

TEST_F(LandingTest, BackArrowOnlyWithMoreThanOneScreen) {
    build();
    QWidget *home = page->currentScreen();
    EXPECT_EQ(screensProvider().latestScreenIdentifier(), QStringLiteral("NewHomePage"));
    // isHidden() tells whether the arrow itself was hidden, whatever the state of its parents, so
    // the answer does not depend on the window being on screen.
    EXPECT_TRUE(page->topBar()->backArrow()->isHidden());

    ASSERT_TRUE(ScreenRegistry::open(QStringLiteral("SinglePage")));
    EXPECT_FALSE(page->topBar()->backArrow()->isHidden());
    QWidget *single = page->currentScreen();
    EXPECT_NE(single, home);
    // The home page stays alive beneath the top screen.
    EXPECT_EQ(home->parentWidget(), page->contentArea());
    EXPECT_TRUE(single->isVisible());
    EXPECT_FALSE(home->isVisible());

    // Back from two screens: a fresh home page, not the old view.
    QPointer<QWidget> oldHome = home;
    QTest::mouseClick(page->topBar()->backArrow(), Qt::LeftButton);
    ASSERT_EQ(screensProvider().screens().size(), 1);
    EXPECT_TRUE(page->topBar()->backArrow()->isHidden());
    // If the old view is already deleted, data() is null and this still proves that there is a
    // current screen.
    EXPECT_NE(page->currentScreen(), oldHome.data());
    // The old view may be deleted only when the event loop runs, so its end is waited for. The
    // QPointer turns null once the widget is destroyed.
    EXPECT_TRUE(waitUntil([&] { return oldHome.isNull(); }));
}

TEST_F(LandingTest, MenuAndContentSizesFollowTheToggle) {
    build();
    const int w = page->width();
    const int h = page->height();
    EXPECT_EQ(page->sideMenu()->width(), 250);
    EXPECT_EQ(page->sideMenu()->height(), h - 150);
    // At 1366x768 the open menu is 250x618 and the content 1096x639, which leaves 20 of the width
    // for neither.
    EXPECT_EQ(page->contentArea()->size(), QSize(w - 270, h - 129));
    EXPECT_EQ(page->topBar()->height(), 68);
    EXPECT_GE(page->contentArea()->x(), 0);
    // The menu stands to the right of the content. right() is the last column inside the
    // rectangle, so the two do not overlap even when the values differ by only one.
    EXPECT_LE(page->contentArea()->geometry().right(), page->sideMenu()->x());

    QTest::mouseClick(page->topBar()->menuToggle(), Qt::LeftButton);
    EXPECT_FALSE(openingMenuProvider().value());
    EXPECT_EQ(page->sideMenu()->width(), 91);
    // Collapsing frees 159 of the menu's width (250 - 91) and the content grows by 160, from 1096
    // to 1256. The height stays as it was.
    EXPECT_EQ(page->contentArea()->size(), QSize(w - 110, h - 129));
    for (ShellMenuItem *item : page->sideMenu()->items())
        EXPECT_FALSE(item->isExpanded());

    QTest::mouseClick(page->topBar()->menuToggle(), Qt::LeftButton);
    EXPECT_EQ(page->sideMenu()->width(), 250);
}

TEST_F(LandingTest, MainMenuEntriesAndCurrentItem) {
    build();
    SideMenu *menu = page->sideMenu();
    EXPECT_EQ(menu->shownMenu(), ShellRules::Menu::Main);
    ASSERT_NE(menu->item(QStringLiteral("صفحه اصلی")), nullptr);
    EXPECT_TRUE(menu->item(QStringLiteral("صفحه اصلی"))->isCurrent());
    EXPECT_FALSE(menu->item(QStringLiteral("تماشای انلاین"))->isCurrent());
    EXPECT_EQ(menu->userPanel()->label(), QStringLiteral("ورود به حساب"));
    // Signed out: no notifications or downloads in the footer.
    EXPECT_EQ(menu->item(QStringLiteral("اعلان ها")), nullptr);
    EXPECT_EQ(menu->item(QStringLiteral("دانلود ها")), nullptr);
    ASSERT_NE(menu->visitSiteButton(), nullptr);

    // The web site goes to the browser only as a web address.
    QList<QUrl> launched;
    // The replacement records the address and reports success, so the click below opens no
    // browser.
    ExternalLinks::setLauncher([&](const QUrl &url) {
        launched << url;
        return true;
    });
    // Its icon and label stand together at the right, the start of the line.
    QWidget *site = menu->visitSiteButton();
    QWidget *glyph = site->findChild<QWidget *>(QStringLiteral("WideMenuIcon"));
    QWidget *caption = site->findChild<QWidget *>(QStringLiteral("WideMenuLabel"));
    ASSERT_TRUE(glyph && caption);
    // Right-to-left layout: the icon ends within 30 pixels of the button's right edge, the caption
    // lies to its left, and the gap between them stays under 20. Either check alone would pass
    // with the two pushed apart.
    EXPECT_GT(glyph->geometry().right(), site->width() - 30);
    EXPECT_LT(caption->geometry().right(), glyph->geometry().left());
    EXPECT_LT(glyph->geometry().left() - caption->geometry().right(), 20);
    QTest::mouseClick(qobject_cast<QPushButton *>(menu->visitSiteButton()), Qt::LeftButton);
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched[0].toString(), splashDataProvider().value()->mainDomain.value_or(QString()));
    // A file address is refused before it gets to the launcher: the call returns false and the
    // list keeps its one entry.
    EXPECT_FALSE(ExternalLinks::openWebAddress(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(launched.size(), 1);

    // Another screen on top: home is no longer current, no site button.
    ASSERT_TRUE(ScreenRegistry::open(QStringLiteral("SinglePage")));
    // The entry is looked up again instead of being kept from before, so the check also holds if
    // the menu builds new items when the screen changes.
    EXPECT_FALSE(menu->item(QStringLiteral("صفحه اصلی"))->isCurrent());
    EXPECT_EQ(menu->visitSiteButton(), nullptr);
}

TEST_F(LandingTest, SignedInFooterBadgesAndAccountMenu) {
    // Signing in comes before build(), so the page starts with the session already there.
    setSignedIn(true);
    build();
    // Set past the two-digit limit: 150 has to show as "99+", and the 0 further down as an empty
    // badge.
    downloadQueueCountProvider().set(150);
    SideMenu *menu = page->sideMenu();
    EXPECT_EQ(menu->userPanel()->subtitle(), QStringLiteral("ورود به داشبورد"));
    ASSERT_NE(menu->item(QStringLiteral("دانلود ها")), nullptr);
    EXPECT_EQ(menu->item(QStringLiteral("دانلود ها"))->badge(), QStringLiteral("99+"));
    ASSERT_NE(menu->item(QStringLiteral("اعلان ها")), nullptr);
    const qint64 unread = splashDataProvider().value()->newNotification.value_or(0);
    // The unread number belongs to the server's record, so the expected text comes from the same
    // rule the badge follows instead of a fixed number.
    EXPECT_EQ(menu->item(QStringLiteral("اعلان ها"))->badge(), ShellRules::badgeText(unread));
    downloadQueueCountProvider().set(0);
    EXPECT_EQ(menu->item(QStringLiteral("دانلود ها"))->badge(), QString());

    // The account record names the user and, with a subscription, carries the active tag.
    ASSERT_TRUE(waitUntil([&] { return menu->inputs().account.has_value(); }));
    EXPECT_EQ(menu->userPanel()->label(), QStringLiteral("demo"));
    ASSERT_NE(menu->activeTag(), nullptr);
    EXPECT_EQ(menu->activeTag()->text(), QStringLiteral("فعال"));
    testsupport::saveShot(page.get(), QStringLiteral("landing_signed_in_expanded"));

    // The sign-in screen on top of a signed-in session shows the account menu.
    ScreenRegistry::setBuilder(QStringLiteral("SigninPage"),
                               [](const NavigationTarget &) { return placeholder(QStringLiteral("SigninPage")); });
    ASSERT_TRUE(ScreenRegistry::open(QStringLiteral("SigninPage")));
    EXPECT_EQ(menu->shownMenu(), ShellRules::Menu::Account);
    ASSERT_NE(menu->item(QStringLiteral("داشبورد")), nullptr);
    // The account menu marks the dashboard entry as current although the screen on top is
    // SigninPage.
    EXPECT_TRUE(menu->item(QStringLiteral("داشبورد"))->isCurrent());
    EXPECT_EQ(menu->item(QStringLiteral("کیف پول"))->subtitle(), QStringLiteral("150,000  تومان"));
    ASSERT_NE(menu->socialLinks(), nullptr);
    testsupport::saveShot(page.get(), QStringLiteral("landing_account_menu_expanded"));
    // Setting the provider directly, without a click on the toggle, must reach the menu just the
    // same. The social links are gone by the next line, with no wait.
    openingMenuProvider().set(false);
    EXPECT_EQ(menu->socialLinks(), nullptr);
    testsupport::saveShot(page.get(), QStringLiteral("landing_account_menu_collapsed"));
    // The registry is static, so the builder is taken back here; SetUp() does not reset this name.
    ScreenRegistry::setBuilder(QStringLiteral("SigninPage"), {});
    // The sign-in screen is still on top. Signing out alone brings the main menu back, so the
    // choice of menu depends on the session as well as on the screen.
    setSignedIn(false);
    EXPECT_EQ(menu->shownMenu(), ShellRules::Menu::Main);
}

TEST_F(LandingTest, CategoriesPanelTabsChoicesAndOutsideTap) {
    build();
    CategoriesPanel *panel = page->categoriesPanel();
    EXPECT_TRUE(panel->isHidden());
    QTest::mouseClick(page->sideMenu()->item(QStringLiteral("دسته بندی ها")), Qt::LeftButton);
    ASSERT_TRUE(showCategoriesWidgetProvider().value());
    EXPECT_TRUE(panel->isVisible());
    // An ASSERT, because the lines below index the tabs up to 2.
    ASSERT_EQ(panel->tabs().size(), 3);
    EXPECT_EQ(panel->tabs()[0]->text(), QStringLiteral("بخش ها"));
    EXPECT_EQ(panel->tabs()[1]->text(), QStringLiteral("ژانر فیلم"));
    EXPECT_EQ(panel->tabs()[2]->text(), QStringLiteral("ژانر سریال"));
    const SplashDataModel record = *splashDataProvider().value();
    EXPECT_EQ(panel->choices().size(), record.menu.size());
    testsupport::saveShot(page.get(), QStringLiteral("landing_categories"));

    QTest::mouseClick(panel->tabs()[2], Qt::LeftButton);
    EXPECT_EQ(panel->selectedTab(), 2);
    EXPECT_EQ(panel->choices().size(), record.genre.size());
    testsupport::saveShot(page.get(), QStringLiteral("landing_categories_series_genres"));

    // A choice names its target and closes the panel.
    QList<NavigationTarget> chosen;
    QObject::connect(panel, &CategoriesPanel::chosen, [&](const NavigationTarget &t) { chosen << t; });
    ASSERT_FALSE(panel->choices().isEmpty());
    // The tab for series genres is still selected from above, which is why the target must carry
    // "series" as its type.
    QTest::mouseClick(panel->choices().first(), Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].identifier, QStringLiteral("SearchResultPage"));
    EXPECT_EQ(chosen[0].searchParams.value(QStringLiteral("type")), QStringLiteral("series"));
    EXPECT_FALSE(showCategoriesWidgetProvider().value());
    EXPECT_TRUE(panel->isHidden());

    // A tap inside the box keeps it; outside closes it.
    showCategoriesWidgetProvider().set(true);
    // The box is in the panel's own coordinates, the same ones the clicks below use, since the
    // panel itself receives them.
    const QRect box = panel->box();
    // The box reaches down over the content (24 short of its end), so no
    // row heading shows half under it.
    const QRect content(panel->mapFromGlobal(page->contentArea()->mapToGlobal(QPoint(0, 0))),
                        page->contentArea()->size());
    EXPECT_EQ(box.bottom(), content.bottom() - 24);
    // Lands about 4 pixels above the box's lower edge, in the middle of its width. With a height
    // of 400 and a top of 0 the centre is at 199, and 199 + 196 gives 395 where the last row is
    // 399.
    QTest::mouseClick(panel, Qt::LeftButton, {}, box.center() + QPoint(0, box.height() / 2 - 4));
    EXPECT_TRUE(showCategoriesWidgetProvider().value());
    // Still within the box's width but 10 pixels below it, so only the height puts this tap
    // outside.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(box.left() + 2, box.bottom() + 10));
    EXPECT_FALSE(showCategoriesWidgetProvider().value());

    // Search toggles close the categories panel.
    showCategoriesWidgetProvider().set(true);
    QTest::mouseClick(page->topBar()->searchToggle(), Qt::LeftButton);
    EXPECT_TRUE(searchOpenedProvider().value());
    EXPECT_FALSE(showCategoriesWidgetProvider().value());
}

TEST_F(LandingTest, ScreenshotsSignedOut) {
    build();
    testsupport::saveShot(page.get(), QStringLiteral("landing_signed_out_expanded"));
    openingMenuProvider().set(false);
    testsupport::saveShot(page.get(), QStringLiteral("landing_signed_out_collapsed"));
    // Apart from the waits in build(), this is the one check here; the rest of the test makes
    // pictures.
    EXPECT_EQ(page->sideMenu()->width(), 91);
}

TEST_F(LandingTest, ShellStartStoresInAppDownloadWhenAbsent) {
    // Removed before the page exists, so a value found later must have been written by the shell's
    // start and not by an earlier test.
    await(LocalStorageCore().remove(QString::fromLatin1(StoreKeys::inAppDownload)));
    build();
    EXPECT_TRUE(waitUntil([] {
        // Comparing with true rejects a missing value as well as a stored false. The write may
        // finish after build() returns, hence the wait.
        return await(LocalStorageCore().read(QString::fromLatin1(StoreKeys::inAppDownload))) == true;
    }));
}

TEST_F(LandingTest, TheFirstFrameRebuildsTheQueueAndTheBadgeCountsWhatWaits) {
    // Two downloads were under way when the program stopped; the first one's
    // server never answers, so it stays running and the other one waits.
    LoopbackHttpServer silent([](const LoopbackHttpServer::Request &) {
        LoopbackHttpServer::Response response;
        response.neverAnswer = true;
        return response;
    });
    QTemporaryDir dir;
    // The database is pointed at a file in the temporary folder before the first row goes in,
    // which keeps the rows apart from other tests.
    DatabaseHelper::resetForTesting(dir.path() + QStringLiteral("/downloads.db"));
    for (const char *name : {"a.mkv", "b.mkv", "c.mkv"}) {
        DownloadTaskModel row;
        row.url = silent.url(QStringLiteral("/") + QLatin1String(name));
        row.fileName = QString::fromLatin1(name);
        row.filePath = dir.path() + QLatin1Char('/') + row.fileName;
        row.isPaused = QLatin1String(name) == QLatin1String("c.mkv"); // paused: not waiting
        await(DatabaseHelper::instance().insertTask(row));
    }
    // Reset after the rows are stored, so the manager has to take up its queue from the database.
    // The count is set to 0 as well, so the badge can only get its "1" from that rebuild.
    DownloadManager::resetForTesting();
    downloadQueueCountProvider().set(0);

    setSignedIn(true); // the downloads entry is in the signed-in footer
    build();
    SideMenu *menu = page->sideMenu();
    ASSERT_NE(menu->item(QStringLiteral("دانلود ها")), nullptr);
    // Of the three rows a.mkv runs, c.mkv is paused and only b.mkv waits, so the badge says 1
    // while activeDownloads() holds all three.
    ASSERT_TRUE(waitUntil([&] { return menu->item(QStringLiteral("دانلود ها"))->badge() == QStringLiteral("1"); }));
    EXPECT_EQ(DownloadManager::instance().activeDownloads().size(), 3);
    ASSERT_NE(DownloadManager::instance().runningTask(), nullptr);
    EXPECT_EQ(DownloadManager::instance().runningTask()->fileName, QStringLiteral("a.mkv"));

    // Pausing the waiting one takes it off the badge at once.
    DownloadManager::instance().pauseDownload(silent.url(QStringLiteral("/b.mkv")));
    EXPECT_EQ(menu->item(QStringLiteral("دانلود ها"))->badge(), QString());

    // These go before the locals do: the page and the manager first, then the database, whose file
    // lies in the folder that QTemporaryDir removes at the end of the test. The server outlives
    // the running download for the same reason.
    page.reset();
    DownloadManager::resetForTesting();
    DatabaseHelper::resetForTesting();
}

TEST_F(LandingTest, TheSocialLinksShowTheNetworksOwnMarks) {
    // They stand in the account menu, shown over an account screen.
    setSignedIn(true);
    ScreenRegistry::setBuilder(QStringLiteral("DashboardPage"),
                               [](const NavigationTarget &) { return placeholder(QStringLiteral("DashboardPage")); });
    build();
    ASSERT_TRUE(ScreenRegistry::open(QStringLiteral("DashboardPage")));
    QWidget *social = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The assignment inside the condition keeps the widget found by the last try for the
        // checks after the wait.
        return (social = page->sideMenu()->findChild<QWidget *>(QStringLiteral("SocialLinks"))) != nullptr;
    }));
    // The screen is already built, so its builder can be withdrawn at once.
    ScreenRegistry::setBuilder(QStringLiteral("DashboardPage"), {});
    const auto picture = [](const QString &asset) {
        // Turned into images because QImage compares by content, which QPixmap does not offer.
        return SvgIcon::pixmap(QStringLiteral("assets/images/") + asset, QSize(22, 22), 2.0).toImage();
    };
    QStringList names;
    for (QToolButton *button : social->findChildren<QToolButton *>())
        names << button->objectName();
    EXPECT_EQ(names, (QStringList{"inesta", "social-x", "telegram"}));
    // X's mark is not the close cross, Telegram's plane is not a handset.
    EXPECT_NE(picture(QStringLiteral("social-x.svg")), picture(QStringLiteral("x.svg")));
    EXPECT_NE(picture(QStringLiteral("telegram.svg")), picture(QStringLiteral("tel.svg")));
    // A null image would also differ from a drawn x.svg, so the comparison above needs this check
    // beside it.
    EXPECT_FALSE(picture(QStringLiteral("social-x.svg")).isNull());
}

} // namespace

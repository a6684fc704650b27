/*
 * Checks the path from a route name to a screen, and the stack of screens built on it.
 * generateRoute() is called directly for unknown names and failing builders, which must both end
 * in the no-internet page; RouteNavigator is driven through push, replace and pop, by calls and by
 * clicks on the pages' buttons. The route table outlives a single test, so the fixture sets it up
 * anew before each one.
 */
#include "test_support.h"
#include "ui/app/page_registry.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"
#include "ui/controls/window_title_bar.h"
#include "ui/pages/downloads/offline_downloads_page.h"
#include "ui/pages/error/no_internet_page.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

class Routes_ : public ::testing::Test {
protected:
    // Order matters: registerPages() installs the real builders, then splash is replaced by a
    // plain label that does nothing on its own. A test may put its own builder over it.
    void SetUp() override {
        registerPages();
        RouteTable::setBuilder(Routes::splash, [](const RouteSettings &) {
            auto *label = new QLabel(QStringLiteral("splash"));
            label->setObjectName(QStringLiteral("splash"));
            return label;
        });
    }
};

bool isNoInternet(QWidget *widget) { return qobject_cast<NoInternetPage *>(widget) != nullptr; }

} // namespace

TEST_F(Routes_, NamesMatchExactlyAndEverythingElseIsTheFailureScreen) {
    EXPECT_FALSE(isNoInternet(std::unique_ptr<QWidget>(generateRoute({Routes::splash, {}})).get()));
    // The first name is the failure page's own. Splash is registered as "/", so "//" and "/ " show
    // that names are neither trimmed nor normalised before the lookup.
    for (const char *name : {"/noInternet", "/Player", "/LandingPage", "", "/splash", "//", "/ "}) {
        std::unique_ptr<QWidget> screen(generateRoute({QString::fromLatin1(name), {}}));
        EXPECT_TRUE(isNoInternet(screen.get())) << name;
    }
}

TEST_F(Routes_, StackPushReplaceAndPop) {
    RouteNavigator navigator;
    navigator.push(Routes::splash);
    navigator.push(Routes::noInternet);
    EXPECT_EQ(navigator.names(), (QStringList{"/", "/noInternet"}));
    QPointer<QWidget> replaced = navigator.currentScreen();
    navigator.pushReplacement(Routes::splash);
    EXPECT_EQ(navigator.names(), (QStringList{"/", "/"}));
    // The replaced screen may be deleted late, so its end is awaited through the QPointer instead
    // of checked at once.
    ASSERT_TRUE(testsupport::waitUntil([&] { return replaced.isNull(); }));
    EXPECT_TRUE(navigator.pop());
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_FALSE(navigator.pop()) << "the last route stays";
}

TEST_F(Routes_, RetryWhileOfflineCyclesWithoutGrowingTheStack) {
    // A splash that fails at once, as it does with the network down.
    RouteTable::setBuilder(Routes::splash, [](const RouteSettings &) {
        auto *splash = new QLabel(QStringLiteral("splash"));
        // The zero timer fires from the event loop, after push() has put the splash on the stack,
        // so RouteNavigator::of() can find its navigator. With the splash as context, the timer
        // dies with it.
        QTimer::singleShot(0, splash, [splash] {
            if (RouteNavigator *navigator = RouteNavigator::of(splash))
                navigator->replaceIfCurrent(splash, Routes::noInternet);
        });
        return splash;
    });
    RouteNavigator navigator;
    navigator.resize(1366, 768);
    navigator.show();
    navigator.push(Routes::splash);
    for (int attempt = 0; attempt < 5; ++attempt) {
        ASSERT_TRUE(testsupport::waitUntil([&] { return isNoInternet(navigator.currentScreen()); }));
        auto *page = static_cast<NoInternetPage *>(navigator.currentScreen());
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        // Checked before the event loop turns again: the new splash is still up, and its timer
        // brings the failure page back during the next round's wait. Depth 1 in all five rounds
        // shows that both directions replace and do not push.
        EXPECT_EQ(navigator.currentName(), Routes::splash);
        EXPECT_EQ(navigator.depth(), 1);
    }
}

TEST_F(Routes_, ReplacingAScreenThatIsNoLongerOnTopDoesNothing) {
    RouteNavigator navigator;
    navigator.push(Routes::noInternet);
    QWidget *below = navigator.currentScreen();
    navigator.push(Routes::splash);
    // `below` is still on the stack but covered; a late result from a hidden screen must not
    // replace the one the user sees.
    EXPECT_FALSE(navigator.replaceIfCurrent(below, Routes::landingPage));
    EXPECT_EQ(navigator.names(), (QStringList{"/noInternet", "/"}));
}

TEST_F(Routes_, NoInternetPageShowsItsTextAndButton) {
    NoInternetPage page;
    page.resize(1366, 768);
    page.show();
    const auto labels = page.findChildren<QLabel *>();
    const bool hasText = std::any_of(labels.begin(), labels.end(),
                                     [](QLabel *label) { return label->text() == NoInternetPage::message; });
    EXPECT_TRUE(hasText);
    EXPECT_EQ(page.retryButton()->text(), QStringLiteral("تلاش مجدد"));
    EXPECT_EQ(page.downloadsButton()->text(), QStringLiteral("دانلودها"));
    // One line, the retry first (at the right in a right-to-left window).
    EXPECT_EQ(page.downloadsButton()->y(), page.retryButton()->y());
    EXPECT_GT(page.retryButton()->x(), page.downloadsButton()->x());
    testsupport::saveShot(&page, QStringLiteral("no_internet_page"));
}

TEST_F(Routes_, TheFailureScreenOpensTheDownloadsAndTheirBackButtonReturns) {
    RouteNavigator navigator;
    navigator.resize(1366, 768);
    navigator.show();
    navigator.push(Routes::noInternet);
    auto *failure = qobject_cast<NoInternetPage *>(navigator.currentScreen());
    ASSERT_TRUE(failure);
    QTest::mouseClick(failure->downloadsButton(), Qt::LeftButton);
    // Downloads is pushed over the failure page, not put in its place, so the back button has a
    // route to return to.
    EXPECT_EQ(navigator.names(), (QStringList{"/noInternet", "/offlineDownloads"}));
    auto *downloads = qobject_cast<OfflineDownloadsPage *>(navigator.currentScreen());
    ASSERT_TRUE(downloads);
    ASSERT_TRUE(downloads->downloads());
    EXPECT_TRUE(downloads->findChild<WindowTitleBar *>()) << "the window can still be moved and closed";
    QTest::mouseClick(downloads->backButton(), Qt::LeftButton);
    EXPECT_EQ(navigator.names(), (QStringList{"/noInternet"}));
}

TEST_F(Routes_, AScreenThatFailsToBuildGivesTheFailureScreenWhateverItThrows) {
    // The second throws an int, which a handler for std::exception alone would miss.
    const std::function<void()> failures[] = {
        [] { throw std::runtime_error("a record that cannot be read"); },
        [] { throw 42; },
    };
    for (const auto &fail : failures) {
        RouteTable::setBuilder(Routes::trailer, [fail](const RouteSettings &) -> QWidget * {
            fail();
            return nullptr;
        });
        std::unique_ptr<QWidget> screen(generateRoute({Routes::trailer, {}}));
        EXPECT_TRUE(isNoInternet(screen.get()));
    }
    registerPages(); // the real trailer screen again
}

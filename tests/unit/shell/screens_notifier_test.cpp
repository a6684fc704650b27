/*
 * Tests the stack of screens behind the shell: which pushes append or replace, what going back
 * leads to, and when old views are destroyed. Screens are made by counting factories that return
 * plain widgets, so the tests can compare widgets, keys and build counts without real pages. The
 * home factory is static state shared by all stacks, so the fixture sets it before each test and
 * clears it afterwards.
 */
#include "ui/shell/screens_notifier.h"

#include "core/state/clear_everything.h"
#include "core/state/state_container.h"
#include "ui/shell/shell_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QWidget>

namespace {

// Builds plain widgets named after the screen kind and counts them.
struct Built {
    int count = 0;
    // The returned function captures this, so the Built object must outlive every use of it.
    ScreensNotifier::Factory factory(const QString &name) {
        return [this, name] {
            ++count;
            auto *widget = new QWidget;
            widget->setObjectName(name);
            return widget;
        };
    }
};

class ScreensNotifierTest : public ::testing::Test {
public:
    void SetUp() override { ScreensNotifier::setHomeFactory(built.factory(QStringLiteral("NewHomePage"))); }
    // The home factory points into this fixture's built member, which dies with the test, so it
    // must not stay registered.
    void TearDown() override { ScreensNotifier::setHomeFactory({}); }

    QStringList identifiers() const {
        QStringList out;
        for (const auto &entry : stack.screens())
            out << entry.identifier;
        return out;
    }
    void push(const QString &identifier, bool clear = false) {
        stack.addScreen(identifier, built.factory(identifier), clear);
    }

    // Declared before stack and therefore destroyed after it, so factories given to the stack
    // never outlast their counter.
    Built built;
    ScreensNotifier stack;
};

// Only the top screen is compared by kind: pushing the dashboard onto home and dashboard leaves
// two screens, but with a single page on top it makes four. Going back also depends on depth:
// three screens lose one, two are replaced by home, and a lone screen is dropped.
TEST_F(ScreensNotifierTest, StackRules) {
    struct Case {
        const char *name;
        QStringList before;
        std::function<void(ScreensNotifierTest &)> act;
        QStringList after;
    };
    const QString home = QStringLiteral("NewHomePage");
    const QString single = QStringLiteral("SinglePage");
    const QString dash = QStringLiteral("DashboardPage");
    const QList<Case> cases{
        {"push appends", {home}, [&](ScreensNotifierTest &t) { t.push(single); }, {home, single}},
        {"same kind replaces the top", {home, dash}, [&](ScreensNotifierTest &t) { t.push(dash); }, {home, dash}},
        {"same kind below the top is stacked", {home, dash, single}, [&](ScreensNotifierTest &t) { t.push(dash); },
         {home, dash, single, dash}},
        {"clear empties first", {home, single, dash}, [&](ScreensNotifierTest &t) { t.push(home, true); }, {home}},
        {"remove with three pops one", {home, single, dash}, [](ScreensNotifierTest &t) { t.stack.removeScreen(); },
         {home, single}},
        {"remove with two goes home", {home, single}, [](ScreensNotifierTest &t) { t.stack.removeScreen(); }, {home}},
        {"remove with one drops it", {single}, [](ScreensNotifierTest &t) { t.stack.removeScreen(); }, {}},
        {"remove with none does nothing", {}, [](ScreensNotifierTest &t) { t.stack.removeScreen(); }, {}},
        {"clear all goes home", {single, dash, single}, [](ScreensNotifierTest &t) { t.stack.clearAllAndGoToHome(); },
         {home}},
        {"a screen without factory is not opened", {home}, [&](ScreensNotifierTest &t) {
             t.stack.addScreen(QStringLiteral("TopsPage"), {});
         }, {home}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the shared stack to the row's starting point. For an empty start, the lone home
        // screen is removed; otherwise the first push clears it away and the rest append. A before
        // list must not repeat a kind in adjacent places, since the second push would replace the
        // first.
        stack.clearAllAndGoToHome();
        if (c.before.isEmpty())
            stack.removeScreen();
        for (int i = 0; i < c.before.size(); ++i)
            push(c.before[i], i == 0);
        // Separates a broken setup from a broken rule; a mismatch here ends the whole test, not
        // just this row.
        ASSERT_EQ(identifiers(), c.before);
        c.act(*this);
        EXPECT_EQ(identifiers(), c.after);
        EXPECT_EQ(stack.latestScreenIdentifier(), c.after.isEmpty() ? QString() : c.after.last());
    }
}

TEST_F(ScreensNotifierTest, EveryPushBuildsAFreshViewWithAFreshKeyAndDropsTheOldOne) {
    push(QStringLiteral("NewHomePage"), true);
    push(QStringLiteral("DashboardPage"));
    // A copy, not a reference, because the entry leaves the stack with the next push. Its widget
    // pointer turns null once the widget is deleted.
    const auto first = stack.screens().last();
    QSignalSpy changed(&stack, &ScreensNotifier::screensChanged);
    push(QStringLiteral("DashboardPage"));
    ASSERT_EQ(stack.screens().size(), 2);
    const auto second = stack.screens().last();
    // Replacing the top is announced once, not as a removal followed by an addition.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NE(second.widget.data(), first.widget.data());
    EXPECT_NE(second.key, first.key);
    EXPECT_NE(second.key, stack.screens().first().key);
    // The replaced view is deleted once the event loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.widget.isNull());
    EXPECT_FALSE(second.widget.isNull());
}

// Home and other screens have separate key ranges, each from zero up to but not including its
// bound. Many rounds are run because one round shows just a single key of each kind.
TEST_F(ScreensNotifierTest, KeysStayBelowTheirBounds) {
    for (int i = 0; i < 300; ++i) {
        stack.clearAllAndGoToHome();
        push(QStringLiteral("SinglePage"));
        const auto &screens = stack.screens();
        ASSERT_EQ(screens.size(), 2);
        EXPECT_GE(screens[0].key, 0);
        EXPECT_LT(screens[0].key, ScreensNotifier::homeKeyBound);
        EXPECT_GE(screens[1].key, 0);
        EXPECT_LT(screens[1].key, ScreensNotifier::keyBound);
    }
}

TEST_F(ScreensNotifierTest, BackFromTwoScreensBuildsAFreshHome) {
    stack.clearAllAndGoToHome();
    QPointer<QWidget> oldHome = stack.screens().first().widget;
    push(QStringLiteral("SinglePage"));
    // Taken after the push, so the difference of one below is the new home alone.
    const int before = built.count;
    stack.removeScreen();
    ASSERT_EQ(stack.screens().size(), 1);
    EXPECT_EQ(built.count, before + 1);
    EXPECT_NE(stack.screens().first().widget.data(), oldHome.data());
    // No event loop runs here, so deferred deletions have to be delivered by hand before the
    // pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldHome.isNull());
}

TEST_F(ScreensNotifierTest, ClearAllWithoutAHomePageLeavesAnEmptyStack) {
    push(QStringLiteral("SinglePage"));
    // Removed after the push, so there is a screen to clear but nothing to build in its place. The
    // change is still signalled once.
    ScreensNotifier::setHomeFactory({});
    QSignalSpy changed(&stack, &ScreensNotifier::screensChanged);
    stack.clearAllAndGoToHome();
    EXPECT_TRUE(stack.screens().isEmpty());
    EXPECT_EQ(changed.count(), 1);
}

// The values come from free functions rather than the fixture, so the test relies on nothing in
// the same process having changed them first.
TEST(ShellState, Defaults) {
    EXPECT_TRUE(openingMenuProvider().value());
    EXPECT_FALSE(searchOpenedProvider().value());
    EXPECT_FALSE(showCategoriesWidgetProvider().value());
    EXPECT_EQ(downloadQueueCountProvider().value(), 0);
}

} // namespace

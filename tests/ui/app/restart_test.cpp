/*
 * Drives one restart inside the process through a real main window and checks what must change and
 * what must stay: the views are replaced and navigation starts over, a state cell keeps its value,
 * and the token is fetched again. The token count and the generation are noted before the restart,
 * since later checks compare against them.
 */
#include "core/state/app_restart.h"
#include "core/state/state_cell.h"
#include "core/state/state_container.h"
#include "test_support.h"
#include "ui/app/main_window.h"
#include "ui/app/page_registry.h"
#include "ui/app/restart_host.h"
#include "ui/app/starter_app.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {
struct SampleState {
    StateCell<int> counter{0};
};
} // namespace

TEST(AppRestart, RebuildsTheViewsKeepsStateAndRereadsTheToken) {
    registerPages();
    // Set after registerPages(), which fills the same table; a plain label takes the place of the
    // real splash.
    RouteTable::setBuilder(Routes::splash, [](const RouteSettings &) { return new QLabel(QStringLiteral("splash")); });
    MainWindow window;
    window.resize(1366, 768);
    window.show();

    StateContainer &container = StateContainer::instance();
    container.obtain<SampleState>().counter.set(42);
    auto tokenWatch = container.jwtTokenProvider().watch();
    // The first fetch must be over before the count is noted, or it could be taken for the one the
    // restart causes.
    ASSERT_TRUE(testsupport::waitUntil([&] { return container.jwtTokenProvider().state() == LoadState::Ready; }));
    const int tokenFetches = container.jwtTokenProvider().fetchCount();

    QPointer<StarterApp> before = StarterApp::current();
    ASSERT_TRUE(before);
    // A second route, so that ending with splash alone proves the stack was reset.
    before->navigator()->push(Routes::noInternet);
    ASSERT_EQ(before->navigator()->depth(), 2);

    const int generation = window.restartHost()->generation();
    StarterApp::restart();
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.restartHost()->generation() == generation + 1; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return before.isNull(); })) << "the old views are thrown away";

    StarterApp *after = StarterApp::current();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->navigator()->names(), QStringList{Routes::splash}) << "back to the single initial route";
    EXPECT_EQ(container.obtain<SampleState>().counter.value(), 42) << "state cells survive";
    EXPECT_TRUE(testsupport::waitUntil([&] { return container.jwtTokenProvider().fetchCount() > tokenFetches; }))
        << "the token query is read again";
}

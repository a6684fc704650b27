// The state container, the token query, ClearEverything, the app restart
// and the logout flow, against the real store of the test's scratch home.
#include "core/state/app_restart.h"
#include "core/state/clear_everything.h"
#include "core/state/session_logout.h"
#include "core/state/state_container.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "support/test_support.h"
#include "unit/state/await_result.h"

#include <gtest/gtest.h>

using awaiting::result;
using testsupport::waitUntil;

namespace {
struct Counter {
    int value = 0;
};
} // namespace

TEST(StateContainer, KeepsOneInstanceOfEachState) {
    StateContainer container;
    // obtain() returns a reference to the container's own object, so the 4 written here is seen by
    // the next call rather than a new Counter holding 0.
    container.obtain<Counter>().value = 4;
    EXPECT_EQ(container.obtain<Counter>().value, 4);
    EXPECT_EQ(&StateContainer::instance(), &StateContainer::instance());
}

TEST(StateContainer, TokenQueryFollowsTheStoreOnlyAfterInvalidation) {
    StateContainer container;
    EXPECT_FALSE(result(container.jwtTokenProvider().read()));
    // The store changes here, but the query has already answered false and keeps that answer until
    // invalidateAll() drops it.
    result(JwtTokenHelper().saveNewJwtTokens("tok", "tok"));
    EXPECT_FALSE(result(container.jwtTokenProvider().read())) << "kept until invalidated";
    ClearEverything(container).invalidateAll();
    EXPECT_TRUE(result(container.jwtTokenProvider().read()));
    // Other tests in this process use the same store, so the tokens are removed again.
    result(JwtTokenHelper().clearJwtTokens());
}

TEST(ClearEverything, InvalidatesTheTokenQueryFirstThenAccountStateInOrder) {
    StateContainer container;
    std::vector<QString> order;
    // The watch is what makes the invalidation refetch at once. Without it the fetch count would
    // not rise until somebody read the query.
    auto watch = container.jwtTokenProvider().watch();
    ASSERT_TRUE(waitUntil([&] { return container.jwtTokenProvider().state() == LoadState::Ready; }));
    const int fetchesBefore = container.jwtTokenProvider().fetchCount();
    // Registration runs history query, dashboard, history list, tickets, which differs from the
    // expected order, so the result must come from the AccountStateOrder values and not from the
    // order of registration.
    container.registerAccountState(AccountStateOrder::watchHistoryQuery, [&] {
        order.push_back("history query");
        // Compared inside the callback, so the token refetch must already have started by the time
        // this state is dropped.
        EXPECT_GT(container.jwtTokenProvider().fetchCount(), fetchesBefore);
    });
    container.registerAccountState(AccountStateOrder::dashboard, [&] { order.push_back("dashboard"); });
    container.registerAccountState(AccountStateOrder::watchHistoryList,
                                   [&] { order.push_back("history list"); });
    container.registerAccountState(AccountStateOrder::ticketList, [&] { order.push_back("tickets"); });
    ClearEverything(container).invalidateAll();
    EXPECT_EQ(order, (std::vector<QString>{"dashboard", "tickets", "history list", "history query"}));
}

TEST(AppRestart, RebuildsTheViewsAndRereadsOnlyTheTokenQuery) {
    StateContainer &container = StateContainer::instance();
    // Keeps the token query watched, so the restart refetches it without a reader. Waiting for
    // Ready lets the first fetch finish before the count is taken.
    auto tokenWatch = container.jwtTokenProvider().watch();
    ASSERT_TRUE(waitUntil([&] { return container.jwtTokenProvider().state() == LoadState::Ready; }));
    // Stands for a query the restart must leave alone: its count stays at 1 and its state stays
    // Ready.
    Query<int> other([]() -> QCoro::Task<int> { co_return 1; });
    EXPECT_EQ(result(other.read()), 1);

    QObject host;
    int rebuilds = 0;
    // The callback captures a local by reference; it is tied to the host object, which goes away
    // with the test.
    AppRestart::install(&host, [&] { ++rebuilds; });
    const int tokenFetches = container.jwtTokenProvider().fetchCount();
    EXPECT_TRUE(AppRestart::restart());
    EXPECT_EQ(rebuilds, 0) << "the restart runs from the event loop, not inside the caller";
    ASSERT_TRUE(waitUntil([&] { return rebuilds == 1; }));
    EXPECT_EQ(container.jwtTokenProvider().fetchCount(), tokenFetches + 1);
    EXPECT_EQ(other.fetchCount(), 1);
    EXPECT_EQ(other.state(), LoadState::Ready);
}

TEST(AppRestart, WithoutAHostStillRereadsTheToken) {
    StateContainer &container = StateContainer::instance();
    {
        // The host is destroyed at the end of this block, before the restart, so its callback must
        // never run.
        QObject gone;
        AppRestart::install(&gone, [] { FAIL() << "the host is gone"; });
    }
    auto tokenWatch = container.jwtTokenProvider().watch();
    const int before = AppRestart::restartCount();
    // Taken after watch(), because watching can itself start a fetch, which would otherwise be
    // counted as the restart's.
    const int tokenFetches = container.jwtTokenProvider().fetchCount();
    // False reports that no host was there to rebuild, yet the restart is still counted and the
    // token query is still read again.
    EXPECT_FALSE(AppRestart::restart());
    ASSERT_TRUE(waitUntil([&] { return AppRestart::restartCount() == before + 1; }));
    EXPECT_EQ(container.jwtTokenProvider().fetchCount(), tokenFetches + 1);
}

TEST(SessionLogout, ClearsTokensAndStoreDropsAccountStateAndRestarts) {
    LocalStorageCore store;
    result(store.save(StoreKeys::appURL, "http://127.0.0.1:1/win/3/"));
    result(store.save(StoreKeys::userID, 125));
    result(JwtTokenHelper().saveNewJwtTokens("tok", "tok"));
    StateContainer &container = StateContainer::instance();
    // The shared container may hold an answer from an earlier test, so it is dropped before the
    // saved token is read. This also comes before the callback below is registered, so it does not
    // count there.
    ClearEverything(container).invalidateAll();
    EXPECT_TRUE(result(container.jwtTokenProvider().read()));
    // The container is process-wide and can keep the callback after this test returns, so the
    // counter is owned jointly instead of being a captured local.
    auto accountInvalidations = std::make_shared<int>(0);
    container.registerAccountState(AccountStateOrder::dashboard,
                                   [accountInvalidations] { ++*accountInvalidations; });

    QObject host;
    int rebuilds = 0;
    AppRestart::install(&host, [&] { ++rebuilds; });
    result(SessionLogout::logout());
    // Account state has been dropped by the time logout() completes, whereas the rebuild may still
    // be waiting in the event loop and has to be waited for.
    EXPECT_EQ(*accountInvalidations, 1);
    ASSERT_TRUE(waitUntil([&] { return rebuilds == 1; }));
    for (const char *key :
         {StoreKeys::appURL, StoreKeys::userID, StoreKeys::accessTokenKey, StoreKeys::refreshTokenKey})
        EXPECT_FALSE(result(store.exist(key))) << key;
    EXPECT_FALSE(result(container.jwtTokenProvider().read()));
}

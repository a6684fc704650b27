// The paged list pattern in every variant the program's lists use, driven by
// a page source whose answers the test releases one at a time.
#include "core/state/list_family.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>

using testsupport::waitUntil;

namespace {

using Items = std::vector<int>;
using Controller = ListController<int>;

// Pages of consecutive numbers; every request is recorded and stays pending
// until the test answers it (with items, or with a failure).
class PageSource {
public:
    // The lambda only forwards to serve and is no coroutine itself, so a pending request does not
    // depend on the lambda staying alive. It does hold a pointer to this source, which therefore
    // has to outlive its requests.
    Controller::PageFetcher fetcher() {
        return [this](QueryParams params) { return serve(this, std::move(params)); };
    }
    // An unset items value means failure. Requests are numbered from 0 in the order they were
    // made, across all lists that share this source. The answer is stored before the event fires
    // because serve reads it once it wakes.
    void answer(int index, std::optional<Items> items) {
        _answers[index] = std::move(items);
        gate(index)->fire();
    }
    // Answers request `index` with a page of `count` items.
    void answerPage(int index, int count) {
        // The page comes from the recorded request, so items show where they belong: three items
        // for page 2 are 2000, 2001 and 2002. The request must exist already, since at() throws
        // otherwise.
        const int page = requests.at(index).value("page").toInt();
        Items items;
        for (int i = 0; i < count; ++i)
            items.push_back(page * 1000 + i);
        answer(index, items);
    }
    std::vector<QueryParams> requests;

private:
    // Runs up to co_await as soon as it is called, because a QCoro task starts at once; that is
    // what lets a test count requests right after a call, without waiting.
    static QCoro::Task<ListPage<int>> serve(PageSource *self, QueryParams params) {
        const int index = static_cast<int>(self->requests.size());
        self->requests.push_back(params);
        // A local share of the event keeps it alive while this coroutine is suspended on it.
        std::shared_ptr<AsyncEvent> answered = self->gate(index);
        co_await *answered;
        const std::optional<Items> items = self->_answers[index];
        if (!items)
            throw QueryFailure(QStringLiteral("Failed to load test list"));
        co_return ListPage<int>{*items, {}};
    }
    std::shared_ptr<AsyncEvent> gate(int index) {
        auto &gate = _gates[index];
        if (!gate)
            gate = std::make_shared<AsyncEvent>();
        return gate;
    }
    std::map<int, std::optional<Items>> _answers;
    std::map<int, std::shared_ptr<AsyncEvent>> _gates;
};

// One row of list settings; the fixture's config() copies them into a ListConfig. The flags at the
// end default to false, so a row spells them out only up to the last one it sets.
struct Variant {
    const char *name;
    // Unset means the list sends no per_page key at all.
    std::optional<int> pageSize;
    MergeRule merge;
    EndRule end;
    OverlayRule overlay;
    // Makes a short page clear hasMore() even where the end rule alone would not.
    bool marksShortPage = false;
    bool needsSignIn = false;
    bool autoDispose = false;
};

std::ostream &operator<<(std::ostream &out, const Variant &variant) {
    return out << variant.name;
}

// Each row runs through all the TEST_P bodies below. The name also becomes part of the test name,
// so it must be unique and made of letters, digits or underscores.
const Variant kVariants[] = {
    {"ComplexSearch", 20, MergeRule::Append, EndRule::StopAtShortPage, OverlayRule::CallerDecides, false,
     false, true},
    {"CastArchive", std::nullopt, MergeRule::Append, EndRule::None, OverlayRule::Show},
    {"CollectionArchive", std::nullopt, MergeRule::RestartAtFirstPage, EndRule::None, OverlayRule::NoOverlay},
    {"Archive", 25, MergeRule::ReplaceAtFirstPage, EndRule::None, OverlayRule::Show},
    {"MyArchive", 25, MergeRule::Append, EndRule::OnePageOnly, OverlayRule::Show, false, false, true},
    {"Watchlist", 20, MergeRule::Append, EndRule::StopAtShortPage, OverlayRule::Show},
    {"Tops", 25, MergeRule::Append, EndRule::None, OverlayRule::Show},
    {"Seen", 20, MergeRule::Append, EndRule::StopAtShortPage, OverlayRule::NoOverlay, false, true},
    {"Comments", 5, MergeRule::Append, EndRule::StopAtShortPage, OverlayRule::Show},
    {"Plans", 25, MergeRule::Append, EndRule::OnePageOnly, OverlayRule::Show},
    {"SubscriptionHistory", 25, MergeRule::Append, EndRule::OnePageOnly, OverlayRule::Show},
    {"WalletHistory", 25, MergeRule::Append, EndRule::OnePageOnly, OverlayRule::Show},
    {"Tickets", 100, MergeRule::Append, EndRule::OnePageOnly, OverlayRule::Show},
    {"Notifications", 25, MergeRule::Append, EndRule::OnePageOnly, OverlayRule::Show},
    {"Requests", 20, MergeRule::Append, EndRule::OnePageOnly, OverlayRule::Show, true},
};

} // namespace

class ListVariant : public ::testing::TestWithParam<Variant> {
protected:
    // The indicator is one instance shared by the tests, so it is cleared on both sides to keep an
    // overlay of one test out of the next.
    void SetUp() override { BusyIndicator::instance().dismiss(); }
    void TearDown() override { BusyIndicator::instance().dismiss(); }

    const Variant &v() const { return GetParam(); }
    // Items of a full page (the page size, or 10 for lists without one).
    int full() const { return v().pageSize.value_or(10); }
    // CallerDecides counts as hidden here, because a plain obtain("k") does not ask for the
    // overlay.
    bool overlayByDefault() const { return v().overlay == OverlayRule::Show; }

    ListConfig config() {
        ListConfig config;
        config.name = v().name;
        config.pageSize = v().pageSize;
        config.merge = v().merge;
        config.end = v().end;
        config.overlay = v().overlay;
        config.marksShortPage = v().marksShortPage;
        config.autoDispose = v().autoDispose;
        // Installed only for lists that need it. The lambda reads signedIn when it is called, so a
        // test can change the answer midway.
        if (v().needsSignIn)
            config.signedIn = [this]() -> QCoro::Task<bool> { co_return signedIn; };
        return config;
    }

    ListFamily<QString, int> family{[this](const QString &key) {
        return std::make_unique<Controller>(config(), QueryParams{{"action", key}}, source.fetcher());
    }};

    // An answer travels to the list through suspended coroutines, so items and state are read only
    // after this wait.
    bool waitIdle(Controller &list) {
        return waitUntil([&] { return !list.busy(); });
    }

    PageSource source;
    bool signedIn = true;
};

// obtain() starts the first fetch itself, and the fetchData() right behind it has to fold into
// that one instead of sending page 1 twice.
TEST_P(ListVariant, CreationFetchesPageOneOnceWithTheListsWireKeys) {
    Controller &list = family.obtain("k");
    list.fetchData(); // at once, as the ticket list does after a new ticket
    ASSERT_EQ(source.requests.size(), 1u);
    const QueryParams &sent = source.requests[0];
    EXPECT_EQ(sent.value("action"), "k");
    EXPECT_EQ(sent.value("page"), "1");
    if (v().pageSize)
        EXPECT_EQ(sent.value("per_page"), QString::number(*v().pageSize));
    else
        EXPECT_FALSE(sent.contains("per_page"));
    EXPECT_TRUE(list.busy());
    EXPECT_EQ(list.state(), LoadState::Loading);
    EXPECT_EQ(BusyIndicator::instance().isShowing(), overlayByDefault());

    source.answerPage(0, full());
    ASSERT_TRUE(waitIdle(list));
    EXPECT_EQ(list.state(), LoadState::Ready);
    EXPECT_EQ(list.items().size(), static_cast<size_t>(full()));
    EXPECT_EQ(list.items().front(), 1000);
    EXPECT_FALSE(BusyIndicator::instance().isShowing());
    EXPECT_EQ(source.requests.size(), 1u);
}

// The second nextPage() finds the list busy and must do nothing. One-page lists leave the test
// early, since there even the first call sends no request.
TEST_P(ListVariant, ScrollingTwiceWhilePageTwoLoadsFetchesItOnce) {
    Controller &list = family.obtain("k");
    source.answerPage(0, full());
    ASSERT_TRUE(waitIdle(list));
    list.nextPage();
    list.nextPage();
    if (v().end == EndRule::OnePageOnly) {
        EXPECT_EQ(source.requests.size(), 1u) << "a one-page list never asks for page 2";
        EXPECT_EQ(list.page(), 1);
        // Fetching again asks for page "1" again and shows that page once.
        list.fetchData();
        ASSERT_EQ(source.requests.size(), 2u);
        EXPECT_EQ(source.requests[1].value("page"), "1");
        source.answerPage(1, full());
        ASSERT_TRUE(waitIdle(list));
        EXPECT_EQ(list.items().size(), static_cast<size_t>(full()));
        return;
    }
    ASSERT_EQ(source.requests.size(), 2u);
    EXPECT_EQ(source.requests[1].value("page"), "2");
    EXPECT_EQ(list.page(), 2);
    source.answerPage(1, full());
    ASSERT_TRUE(waitIdle(list));
    // Page 2 is added behind page 1 under each merge rule, because the special rules concern page
    // 1 only; with 20 per page the last item is 2019.
    EXPECT_EQ(list.items().size(), static_cast<size_t>(2 * full()));
    EXPECT_EQ(list.items().back(), 2000 + full() - 1);
    EXPECT_EQ(list.page(), 2);
}

// One item less than a full page counts as short, 19 of 20 for Watchlist. Lists without a page
// size use 10 as full, so their 9 items have no such meaning and the next page is still asked for.
TEST_P(ListVariant, AShortFirstPageEndsOnlyTheListsThatStopThere) {
    Controller &list = family.obtain("k");
    source.answerPage(0, full() - 1);
    ASSERT_TRUE(waitIdle(list));
    const bool stops = v().end == EndRule::StopAtShortPage;
    // Requests is the row with marksShortPage: it reports no more pages although its end rule is
    // OnePageOnly.
    EXPECT_EQ(list.hasMore(), !(stops || v().marksShortPage));
    list.nextPage();
    const bool asksPageTwo = v().end == EndRule::None;
    EXPECT_EQ(source.requests.size(), asksPageTwo ? 2u : 1u);
    if (asksPageTwo) {
        source.answer(1, Items{}); // past the last page: the list stays as it is
        ASSERT_TRUE(waitIdle(list));
        EXPECT_EQ(list.items().size(), static_cast<size_t>(full() - 1));
        EXPECT_EQ(list.state(), LoadState::Ready);
    }
    if (stops) {
        list.fetchData();
        EXPECT_EQ(source.requests.size(), 1u) << "nothing more to fetch";
    }
}

// For lists with further pages, requests 0 and 1 fill two pages, request 2 fails on page 3,
// request 3 is the list's own repeat and fails as well, and request 4 is the user's retry.
TEST_P(ListVariant, AFailedPageKeepsItemsAndPageAndIsAskedForAgain) {
    Controller &list = family.obtain("k");
    source.answerPage(0, full());
    ASSERT_TRUE(waitIdle(list));
    if (v().end == EndRule::OnePageOnly) {
        // Page 1 is the whole list: its failure view asks again by fetching.
        list.fetchData();
        // Unlike a later page, page 1 is not repeated by the list, so one failure ends the fetch
        // and the items already there stay.
        source.answer(1, std::nullopt);
        ASSERT_TRUE(waitIdle(list));
        EXPECT_EQ(list.state(), LoadState::Failed);
        EXPECT_EQ(list.errorMessage(), "Failed to load test list");
        EXPECT_EQ(list.items().size(), size_t(full()));
        EXPECT_EQ(list.tail(), ListTail::None);
        list.fetchData();
        ASSERT_EQ(source.requests.size(), 3u);
        source.answerPage(2, full());
        ASSERT_TRUE(waitIdle(list));
        EXPECT_EQ(list.state(), LoadState::Ready);
        return;
    }
    list.nextPage();
    source.answerPage(1, full());
    ASSERT_TRUE(waitIdle(list));
    list.nextPage();
    EXPECT_EQ(list.tail(), ListTail::Loading);
    EXPECT_EQ(BusyIndicator::instance().isShowing(), overlayByDefault());
    source.answer(2, std::nullopt);
    // The failed page is asked for once more by itself, still busy.
    ASSERT_TRUE(waitUntil([&] { return source.requests.size() == 4u; }));
    EXPECT_TRUE(list.busy());
    EXPECT_EQ(source.requests.back().value("page"), "3");
    source.answer(3, std::nullopt);
    ASSERT_TRUE(waitIdle(list));
    EXPECT_EQ(list.state(), LoadState::Failed);
    EXPECT_EQ(list.errorMessage(), "Failed to load test list");
    // page() stays on the failed page, not on the last one loaded, so the retry asks for 3 again.
    EXPECT_EQ(list.page(), 3);
    EXPECT_EQ(list.items().size(), size_t(2 * full()));
    EXPECT_TRUE(list.awaitsRetry());
    EXPECT_EQ(list.tail(), ListTail::Retry);
    EXPECT_FALSE(BusyIndicator::instance().isShowing());

    // Reaching the end again asks for nothing; the user's retry asks for the
    // page that failed.
    for (int i = 0; i < 3; ++i) {
        // Both calls are held back while awaitsRetry() is true; otherwise scrolling at the end
        // would keep sending a failing request.
        list.nextPage();
        list.fetchData();
    }
    EXPECT_EQ(source.requests.size(), 4u);
    list.retry();
    ASSERT_EQ(source.requests.size(), 5u);
    EXPECT_EQ(source.requests.back().value("page"), "3") << "the failed page is not skipped";
    EXPECT_EQ(list.tail(), ListTail::Loading);
    source.answerPage(4, full());
    ASSERT_TRUE(waitIdle(list));
    EXPECT_EQ(list.state(), LoadState::Ready);
    EXPECT_FALSE(list.awaitsRetry());
    EXPECT_EQ(list.page(), 3);
    EXPECT_EQ(list.items().size(), size_t(3 * full()));
}

// more() serves two cases: after a failure it repeats the failed page, first 1 and later 2, and
// after a success it moves on by one.
TEST(ListController, TheMoreButtonAsksForTheFailedPageElseTheNextOne) {
    PageSource source;
    ListConfig config;
    config.pageSize = 5;
    config.end = EndRule::StopAtShortPage;
    Controller list(config, {}, source.fetcher());
    list.fetchData();
    source.answer(0, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !list.busy(); }));
    list.nextPage(); // the end of an empty grid asks nothing
    EXPECT_EQ(source.requests.size(), 1u);
    list.more();
    ASSERT_EQ(source.requests.size(), 2u);
    EXPECT_EQ(source.requests.back().value("page"), "1");
    source.answerPage(1, 5);
    ASSERT_TRUE(waitUntil([&] { return !list.busy(); }));

    list.more();
    ASSERT_EQ(source.requests.size(), 3u);
    EXPECT_EQ(source.requests.back().value("page"), "2");
    source.answer(2, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return source.requests.size() == 4u; }));
    source.answer(3, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !list.busy(); }));
    list.more();
    ASSERT_EQ(source.requests.size(), 5u);
    EXPECT_EQ(source.requests.back().value("page"), "2");
    // Two items of five are a short page: the list ends with 5 + 2 = 7 items and hasMore() turns
    // false.
    source.answerPage(4, 2);
    ASSERT_TRUE(waitUntil([&] { return !list.busy(); }));
    EXPECT_EQ(list.items().size(), 7u);
    EXPECT_FALSE(list.hasMore());
}

// The automatic repeat and awaitsRetry() apply to pages after the first; here the failed state
// itself is the end of the fetch.
TEST_P(ListVariant, AFailedFirstPageIsNotAskedForAgainByItself) {
    Controller &list = family.obtain("k");
    source.answer(0, std::nullopt);
    ASSERT_TRUE(waitIdle(list));
    EXPECT_EQ(source.requests.size(), 1u);
    EXPECT_EQ(list.state(), LoadState::Failed);
    EXPECT_FALSE(list.awaitsRetry());
    EXPECT_EQ(list.tail(), ListTail::None) << "the failure view speaks for an empty list";
}

TEST_P(ListVariant, PageOneAgainRestartsOrReplacesPerMergeRule) {
    Controller &list = family.obtain("k");
    source.answerPage(0, full());
    ASSERT_TRUE(waitIdle(list));
    list.refresh();
    ASSERT_EQ(source.requests.size(), 2u);
    EXPECT_EQ(source.requests[1].value("page"), "1");
    // Restarting empties the list as soon as the request goes out, while the other rules keep the
    // old items on show until the answer comes.
    if (v().merge == MergeRule::RestartAtFirstPage) {
        EXPECT_EQ(list.state(), LoadState::Loading);
        EXPECT_TRUE(list.items().empty());
    } else {
        EXPECT_EQ(list.state(), LoadState::Ready);
        EXPECT_EQ(list.items().size(), static_cast<size_t>(full()));
    }
    source.answer(1, Items{7, 8});
    ASSERT_TRUE(waitIdle(list));
    // Append lists add the page 1 answer behind what they hold, so Watchlist goes from 20 to 22
    // items; the rest, one-page lists included, end with just 7 and 8.
    const bool replaces = v().merge != MergeRule::Append || v().end == EndRule::OnePageOnly;
    EXPECT_EQ(list.items().size(), replaces ? 2u : static_cast<size_t>(full() + 2));
    EXPECT_EQ(list.items().back(), 8);
}

TEST_P(ListVariant, OverlayFollowsTheVariantAndTheCallersWish) {
    Controller &list = family.obtain("k", /*overlayRequested=*/true);
    const bool shown = v().overlay != OverlayRule::NoOverlay;
    EXPECT_EQ(BusyIndicator::instance().isShowing(), shown);
    source.answerPage(0, full());
    ASSERT_TRUE(waitIdle(list));
    EXPECT_FALSE(BusyIndicator::instance().isShowing());
}

TEST_P(ListVariant, SignInRequirementFailsBeforeAnyRequest) {
    signedIn = false;
    Controller &list = family.obtain("k");
    if (!v().needsSignIn) {
        EXPECT_EQ(source.requests.size(), 1u) << "lists open to everyone do not ask";
        source.answerPage(0, 1);
        ASSERT_TRUE(waitIdle(list));
        return;
    }
    ASSERT_TRUE(waitIdle(list));
    // The check comes before the fetcher, so the failure leaves no recorded request.
    EXPECT_TRUE(source.requests.empty());
    EXPECT_EQ(list.state(), LoadState::Failed);
    EXPECT_EQ(list.errorMessage(), "JWT token does not exist or is invalid.");
    // The sign-in answer is asked for again on the next fetch, so signing in and fetching is
    // enough to recover.
    signedIn = true;
    list.fetchData();
    EXPECT_EQ(source.requests.size(), 1u);
    source.answerPage(0, 1);
    ASSERT_TRUE(waitIdle(list));
    EXPECT_EQ(list.state(), LoadState::Ready);
}

TEST_P(ListVariant, KeysHaveTheirOwnListsAndInvalidationStartsAfresh) {
    Controller &first = family.obtain("a");
    Controller &second = family.obtain("b");
    ASSERT_NE(&first, &second);
    ASSERT_EQ(source.requests.size(), 2u);
    EXPECT_EQ(source.requests[1].value("action"), "b");
    EXPECT_EQ(source.requests[1].value("page"), "1");
    source.answerPage(0, full());
    source.answerPage(1, 1);
    ASSERT_TRUE(waitIdle(first) && waitIdle(second));
    EXPECT_EQ(second.items().size(), 1u);

    // From here on first must not be touched, since its list has left the family; the next obtain
    // builds a new list that sends its own page 1 request.
    family.invalidate("a");
    Controller &fresh = family.obtain("a");
    EXPECT_EQ(fresh.page(), 1);
    EXPECT_TRUE(fresh.items().empty());
    EXPECT_EQ(source.requests.size(), 3u);
    source.answerPage(2, 1);
    ASSERT_TRUE(waitIdle(fresh));
}

TEST_P(ListVariant, OnlyAutoDisposingListsAreDroppedWhenUnwatched) {
    {
        // The watch lives until the inner scope closes, and dropping it is what lets an
        // autoDispose list go. find() is used afterwards because obtain() would create the list
        // again.
        auto watch = family.obtain("k").watch();
        source.answerPage(0, 1);
        ASSERT_TRUE(waitIdle(family.obtain("k")));
    }
    EXPECT_EQ(family.find("k") == nullptr, v().autoDispose);
}

INSTANTIATE_TEST_SUITE_P(AllLists, ListVariant, ::testing::ValuesIn(kVariants),
                         [](const auto &info) { return std::string(info.param.name); });

// The fetch outlives its list: the late answer has to end the coroutine and release the overlay
// although the controller is gone from the family.
TEST(ListController, ADiscardedListIgnoresItsLateAnswerButReleasesTheOverlay) {
    PageSource source;
    ListFamily<QString, int> family([&](const QString &key) {
        ListConfig config;
        config.pageSize = 20;
        return std::make_unique<Controller>(config, QueryParams{{"action", key}}, source.fetcher());
    });
    family.obtain("k");
    EXPECT_TRUE(BusyIndicator::instance().isShowing());
    family.invalidate("k");
    source.answerPage(0, 20);
    EXPECT_TRUE(waitUntil([] { return !BusyIndicator::instance().isShowing(); }));
    EXPECT_EQ(family.size(), 0u);
}

TEST(ListController, AListWithoutAStatedEndStopsAtAnEmptyPage) {
    PageSource source;
    ListConfig config;
    config.pageSize = 20;
    config.overlay = OverlayRule::NoOverlay;
    config.end = EndRule::StopAtEmptyPage;
    Controller list(config, QueryParams{{"action", "lists"}}, source.fetcher());
    list.fetchData();
    source.answerPage(0, 7); // a short page is not the end here
    ASSERT_TRUE(waitUntil([&] { return list.state() == LoadState::Ready; }));
    list.nextPage();
    source.answerPage(1, 0); // an empty one is
    ASSERT_TRUE(waitUntil([&] { return !list.busy() && !list.hasMore(); }));
    for (int i = 0; i < 3; ++i)
        list.nextPage(); // scrolling on at the bottom asks for nothing more
    // Gives a request that was merely queued the chance to show up before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(source.requests.size(), 2u);
    EXPECT_EQ(list.items().size(), 7u);
}

TEST(ListController, ItemsAddedRemovedOrFailedFromOutsideAFetchReachTheWatchers) {
    PageSource source;
    ListConfig config;
    config.pageSize = 20;
    config.overlay = OverlayRule::NoOverlay;
    Controller list(config, QueryParams{{"action", "editor"}}, source.fetcher());
    list.fetchData();
    source.answerPage(0, 3); // 1000, 1001, 1002
    ASSERT_TRUE(waitUntil([&] { return list.state() == LoadState::Ready; }));
    int told = 0;
    // Connected after the first load, so told counts only the changes made by hand below.
    QObject::connect(list.notifier(), &StateNotifier::changed, [&] { ++told; });

    list.addItem(7, true);
    list.addItem(8);
    EXPECT_EQ(list.items(), (Items{7, 1000, 1001, 1002, 8}));
    EXPECT_EQ(list.removeItems([](int item) { return item == 1001 || item == 8; }), 2);
    // Nothing matches, so the watchers are not told; that keeps the count at 4.
    EXPECT_EQ(list.removeItems([](int item) { return item == 42; }), 0);
    EXPECT_EQ(list.items(), (Items{7, 1000, 1002}));
    list.fail(std::make_exception_ptr(QueryFailure(QStringLiteral("could not add"))));
    EXPECT_EQ(list.state(), LoadState::Failed);
    EXPECT_EQ(list.errorMessage(), QStringLiteral("could not add"));
    EXPECT_EQ(list.items().size(), 3u); // nothing lost
    EXPECT_EQ(told, 4);                 // two adds, one removal, one failure
    EXPECT_EQ(source.requests.size(), 1u);
}

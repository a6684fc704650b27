// The collections and lists controllers against a page source the test
// answers one request at a time, and their actions against a recording poster.
#include "core/repositories/collections/archive_notifier.h"
#include "core/repositories/collections/collection_archive_notifier.h"
#include "core/repositories/collections/collection_cells.h"
#include "core/repositories/collections/my_archive_notifier.h"
#include "core/repositories/collections/watchlist_notifier.h"
#include "core/repositories/collections/watchlist_params.h"
#include "core/state/async_event.h"
#include "core/state/busy_indicator.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>

using testsupport::await;
using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

namespace {

// Pages of a list kind; every request is recorded and waits for its answer.
template <typename Item, typename Totals> class PageSource {
public:
    using Page = ListPage<Item, Totals>;
    // Only the address of the source is captured, so the source must outlive the controller's
    // requests. The lambda itself is no coroutine: it hands everything to serve() as arguments and
    // keeps nothing that a suspended request would need later.
    typename ListController<Item, Totals>::PageFetcher fetcher() {
        return [this](QueryParams params) { return serve(this, std::move(params)); };
    }
    // `index` counts requests from 0 in the order they arrived, whichever list sent them.
    // std::nullopt makes that request fail. The answer is stored before the gate fires, because
    // firing can resume serve(), which reads the answer at once.
    void answer(int index, std::optional<Page> page) {
        _answers[index] = std::move(page);
        gate(index)->fire();
    }
    std::vector<QueryParams> requests;

private:
    // A static coroutine with `self` as a parameter: parameters are copied into the coroutine
    // frame, while a lambda's captures would vanish with the lambda during the wait.
    static QCoro::Task<Page> serve(PageSource *self, QueryParams params) {
        // Taken before the push, so the first request gets index 0 and matches its place in
        // `requests`.
        const int index = static_cast<int>(self->requests.size());
        self->requests.push_back(params);
        // This copy shares ownership of the event, so the event stays alive for the whole
        // co_await.
        std::shared_ptr<AsyncEvent> answered = self->gate(index);
        co_await *answered;
        const std::optional<Page> page = self->_answers[index];
        if (!page)
            throw QueryFailure(QStringLiteral("Failed to load test list"));
        co_return *page;
    }
    // Creates the event on first use, so serve() and answer() get the same one for an index,
    // whichever asks first.
    std::shared_ptr<AsyncEvent> gate(int index) {
        auto &g = _gates[index];
        if (!g)
            g = std::make_shared<AsyncEvent>();
        return g;
    }
    std::map<int, std::optional<Page>> _answers;
    std::map<int, std::shared_ptr<AsyncEvent>> _gates;
};

// Records every action and answers it with the next scripted response.
struct RecordingPoster {
    std::vector<std::pair<QString, Json>> calls;
    // Used from the front, one for each call. Once they run out, a call is answered with a null
    // Json.
    std::vector<Json> answers;
    ListActionPoster poster() {
        // The lambda keeps only a pointer to this poster, so the poster must outlive the
        // notifier's actions. Calls are recorded before the answer is chosen, so refused actions
        // appear in `calls` too.
        return [this](QString endPoint, Json body) -> QCoro::Task<Json> {
            calls.emplace_back(endPoint, body);
            // Copied out before the erase below, which would leave a reference to the front
            // element dangling.
            Json answer = answers.empty() ? Json() : answers.front();
            if (!answers.empty())
                answers.erase(answers.begin());
            co_return answer;
        };
    }
};

// Ids run from 0 to count - 1 on each page, so two pages of one list repeat ids. The totals carry
// the announced number of pages and this page's item count.
ListPage<CollectionArchiveDataModel::Result, ListPageTotals> collections(int count, qint64 totalpage) {
    ListPage<CollectionArchiveDataModel::Result, ListPageTotals> page;
    for (int i = 0; i < count; ++i)
        page.items.push_back(CollectionArchiveDataModel::Result{i, QStringLiteral("c"), 1, {}, {}});
    page.totals = ListPageTotals{totalpage, count};
    return page;
}

// Only the id matters to the watchlist test; the other fields keep their defaults.
Result title(qint64 id) {
    Result r;
    r.id = id;
    return r;
}

} // namespace

TEST(CollectionArchiveList, SendsTheSearchTextOnlyWhenThereIsOneAndRestartsWhileAPageIsOnItsWay) {
    // The search text is shared state outside the notifier, so each test that depends on it sets
    // it first rather than inherit what an earlier test left.
    collectionArchiveSearchProvider().set(QString());
    PageSource<CollectionArchiveDataModel::Result, ListPageTotals> source;
    CollectionArchiveNotifier notifier(source.fetcher());
    CollectionArchiveList &first = notifier.obtain();
    ASSERT_EQ(source.requests.size(), 1u);
    EXPECT_EQ(source.requests[0], (QueryParams{{"page", "1"}})); // no page size, no "s"
    source.answer(0, collections(12, 2));
    EXPECT_EQ(first.items().size(), 12u);

    // Page 1 of 2 has arrived, so this sends request 1, which stays unanswered until after the
    // restart.
    first.nextPage();
    ASSERT_EQ(source.requests.size(), 2u);
    // The text changes while page 2 is loading: the list starts again at
    // once with the new text, and the late page 2 is dropped.
    collectionArchiveSearchProvider().set(QStringLiteral("نوآر"));
    // The test goes on with the returned reference and leaves `first` alone: a list that is still
    // loading need not be restarted in place.
    CollectionArchiveList &restarted = notifier.refresh();
    ASSERT_EQ(source.requests.size(), 3u);
    EXPECT_EQ(source.requests[2], (QueryParams{{"page", "1"}, {"s", "نوآر"}}));
    EXPECT_EQ(restarted.state(), LoadState::Loading);
    // The stale page 2 is answered first, with 4 items, then the new page 1 with 1 item. A size of
    // 1 shows that nothing of the stale page was added, before or after.
    source.answer(1, collections(4, 2));
    source.answer(2, collections(1, 1));
    EXPECT_EQ(restarted.items().size(), 1u);
    EXPECT_TRUE(CollectionArchiveNotifier::ended(restarted)); // page 1 of 1

    // Clearing the text searches again, with no "s", and restarts a list
    // that is not busy in place (loading view, items emptied).
    collectionArchiveSearchProvider().set(QString());
    CollectionArchiveList &again = notifier.refresh();
    EXPECT_EQ(&again, &restarted);
    EXPECT_TRUE(again.items().empty());
    ASSERT_EQ(source.requests.size(), 4u);
    EXPECT_EQ(source.requests[3], (QueryParams{{"page", "1"}}));
    // Answers the last open request, so that no coroutine is left waiting on the source when the
    // test ends.
    source.answer(3, collections(12, 2));
}

// Covers two ways to reach the end. "announced" stops because page 2 of 2 was read, though it
// holds 4 items. "unannounced" stops because page 2 is empty, though 99 pages were promised.
TEST(CollectionArchiveList, StopsAtTheAnnouncedLastPageOrAnEmptyPage) {
    collectionArchiveSearchProvider().set(QString());
    const struct {
        const char *name;
        qint64 totalpage; // announced
        int secondPageCount;
        std::size_t requestsAfterEnd;
    } cases[] = {{"announced", 2, 4, 2}, {"unannounced", 0, 0, 2}};
    for (const auto &c : cases) {
        PageSource<CollectionArchiveDataModel::Result, ListPageTotals> source;
        CollectionArchiveNotifier notifier(source.fetcher());
        CollectionArchiveList &list = notifier.obtain();
        // A totalpage of 0 in the table is replaced by 99, so the page count cannot be what ends
        // that case.
        source.answer(0, collections(12, c.totalpage ? c.totalpage : 99));
        CollectionArchiveNotifier::nextPage(list);
        source.answer(1, collections(c.secondPageCount, c.totalpage ? c.totalpage : 99));
        EXPECT_TRUE(CollectionArchiveNotifier::ended(list)) << c.name;
        // Asking twice past the end must send nothing: the request count stays at 2.
        CollectionArchiveNotifier::nextPage(list);
        CollectionArchiveNotifier::nextPage(list);
        EXPECT_EQ(source.requests.size(), c.requestsAfterEnd) << c.name;
        // 12 + 4 = 16 in the first case although page 2 repeats ids 0 to 3, so pages are appended
        // without dropping repeated ids. The second case stays at 12.
        EXPECT_EQ(list.items().size(), std::size_t(12 + c.secondPageCount)) << c.name;
    }
}

TEST(ArchiveList, EachTextHasItsOwnListFromPageOneAndTheListEndsAtTheLastPage) {
    PageSource<UsersArchiveListDataModel::Result, ListPageTotals> source;
    ArchiveNotifier notifier(source.fetcher());
    ArchiveList &all = notifier.obtain(QString());
    // Each obtain() with a new text sends its own first page, so request 0 belongs to `all` and
    // request 1 to `found`.
    ArchiveList &found = notifier.obtain(QStringLiteral("گلچین"));
    EXPECT_NE(&all, &found);
    ASSERT_EQ(source.requests.size(), 2u);
    EXPECT_EQ(source.requests[0], (QueryParams{{"action", "list"}, {"page", "1"}, {"per_page", "25"}}));
    EXPECT_EQ(source.requests[1],
              (QueryParams{{"action", "list"}, {"page", "1"}, {"per_page", "25"}, {"s", "گلچین"}}));
    ListPage<UsersArchiveListDataModel::Result, ListPageTotals> page;
    page.items.resize(25);
    // Page count first, then the item count: 2 pages, with 25 items on this one.
    page.totals = {2, 25};
    source.answer(0, page);
    ArchiveNotifier::nextPage(all);
    page.items.resize(3);
    page.totals = {2, 3};
    // Page 2 of `all` is request 2, not 1, because `found` already took index 1 and is still
    // waiting.
    source.answer(2, page);
    EXPECT_EQ(all.items().size(), 28u);
    ArchiveNotifier::nextPage(all);
    EXPECT_EQ(source.requests.size(), 3u); // no page 3 of 2
    // The failure reaches only the list that sent the request; `all` has already been checked with
    // its 28 items.
    source.answer(1, std::nullopt);
    EXPECT_EQ(found.state(), LoadState::Failed);
}

TEST(MyArchiveList, OnePageWithTheEmptyActionAndDeleteTakesTheEntryOutOrFails) {
    PageSource<MyArchiveListDataModel::ListElement, std::monostate> source;
    RecordingPoster poster;
    MyArchiveNotifier notifier(source.fetcher(), poster.poster());
    MyArchiveList &list = notifier.obtain();
    ASSERT_EQ(source.requests.size(), 1u);
    // The empty action is sent as a key with an empty value, not left out.
    EXPECT_EQ(source.requests[0], (QueryParams{{"action", ""}, {"page", "1"}, {"per_page", "25"}}));
    ListPage<MyArchiveListDataModel::ListElement> page;
    for (const char *id : {"501", "502", "503"}) {
        MyArchiveListDataModel::ListElement e;
        e.id = QString::fromLatin1(id);
        page.items.push_back(e);
    }
    source.answer(0, page);
    // The controller must not ask for a page 2 here, so the request count stays at 1.
    list.nextPage();
    EXPECT_EQ(source.requests.size(), 1u);

    // The first delete is accepted and the second refused; the order of this script has to match
    // the order of the calls below.
    poster.answers = {Json{{"stat", "ok"}}, Json{{"stat", "error"}, {"error_message", "x"}}};
    EXPECT_TRUE(await(notifier.deleteItem(QStringLiteral("502"))));
    ASSERT_EQ(poster.calls.size(), 1u);
    EXPECT_EQ(poster.calls[0].first, QStringLiteral("user_list_remove"));
    EXPECT_EQ(poster.calls[0].second, (Json{{"id", "502"}}));
    // Removing the middle entry closes the gap without a new request: "503" moves from index 2 to
    // index 1.
    ASSERT_EQ(list.items().size(), 2u);
    EXPECT_EQ(list.items()[1].id, QStringLiteral("503"));
    EXPECT_FALSE(BusyIndicator::instance().isShowing());

    EXPECT_FALSE(await(notifier.deleteItem(QStringLiteral("503"))));
    // A refused delete turns the list's state to Failed with a fixed message, not the service's
    // "x", while both remaining entries stay in place.
    EXPECT_EQ(list.state(), LoadState::Failed);
    EXPECT_EQ(list.errorMessage(), QStringLiteral("Failed to delete item"));
    EXPECT_EQ(list.items().size(), 2u); // nothing is lost
}

TEST(MyArchiveList, SubmitSendsTheDialogsFieldsAndAnAcceptedSubmitReloadsTheLists) {
    PageSource<MyArchiveListDataModel::ListElement, std::monostate> source;
    RecordingPoster poster;
    MyArchiveNotifier notifier(source.fetcher(), poster.poster());
    // The watch is held across the reload on purpose, to show that releasing it after its list was
    // replaced does no harm.
    MyArchiveList::Watch watch = notifier.obtain().watch();
    int replaced = 0;
    QObject::connect(notifier.replaced(), &StateNotifier::changed, [&] { ++replaced; });

    poster.answers = {Json{{"stat", "error"}, {"error_message", "عنوان لیست را وارد کنید"}},
                      Json{{"stat", "ok"}}};
    // The fields are id, privacy, whether the type is series, title and description. The blank
    // title is sent as it stands, so the refusal comes from the service, whose message is handed
    // back to the caller.
    ListSubmission refused{QString(), 1, true, QStringLiteral(" "), QString()};
    const ListSubmitOutcome first = await(notifier.submit(refused));
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(first.errorMessage, QStringLiteral("عنوان لیست را وارد کنید"));
    EXPECT_EQ(poster.calls[0].second,
              (Json{{"type", "series"}, {"is_private", 1}, {"title", " "}, {"description", ""}, {"id", ""}}));
    // A refused submit must not replace the lists; only the accepted one below raises the count to
    // 1.
    EXPECT_EQ(replaced, 0);

    // With the series flag false the body says "movie", and the id names the list being edited.
    ListSubmission edit{QStringLiteral("501"), 0, false, QStringLiteral("نام تازه"), QStringLiteral("شرح")};
    EXPECT_TRUE(await(notifier.submit(edit)).ok);
    EXPECT_EQ(poster.calls[1].first, QStringLiteral("user_list_submit"));
    EXPECT_EQ(poster.calls[1].second, (Json{{"type", "movie"},
                                            {"is_private", 0},
                                            {"title", "نام تازه"},
                                            {"description", "شرح"},
                                            {"id", "501"}}));
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(notifier.find(), nullptr); // the next use reads the lists again
    watch.release();                     // the old list's watch leaves quietly
}

TEST(WatchlistParams, EmptyUntilAChoiceDiffersThenTheTypeAndAllThreeKindFlags) {
    // One object is used throughout because it remembers earlier choices. The same two empty
    // arguments give no parameters on the first call, but the type and all three flags at the end,
    // after a choice has been made.
    WatchlistParams rule;
    EXPECT_TRUE(rule.update(QString(), QString()).isEmpty());
    EXPECT_EQ(rule.update(QString(), QStringLiteral("korean")),
              (QueryParams{{"type", ""}, {"anime", "0"}, {"korean", "1"}, {"foreign", "0"}}));
    EXPECT_EQ(rule.update(QStringLiteral("series"), QStringLiteral("anime")),
              (QueryParams{{"type", "series"}, {"anime", "1"}, {"korean", "0"}, {"foreign", "0"}}));
    EXPECT_EQ(rule.update(QString(), QString()),
              (QueryParams{{"type", ""}, {"anime", "0"}, {"korean", "0"}, {"foreign", "0"}}));
}

TEST(WatchlistList, DefaultsAskOnlyForThePageAndEqualParametersShareOneList) {
    PageSource<Result, std::monostate> source;
    RecordingPoster poster;
    WatchlistNotifier notifier(source.fetcher(), poster.poster());
    WatchlistList &plain = notifier.obtain(QueryParams{});
    ASSERT_EQ(source.requests.size(), 1u);
    EXPECT_EQ(source.requests[0], (QueryParams{{"page", "1"}, {"per_page", "20"}}));
    const QueryParams korean = WatchlistParams::forChoice(QString(), QStringLiteral("korean"));
    WatchlistList &east = notifier.obtain(korean);
    // Lists are told apart by the value of their parameters: an equal set built anew returns the
    // same object, and the request count stays at 2.
    EXPECT_EQ(&notifier.obtain(WatchlistParams::forChoice(QString(), QStringLiteral("korean"))), &east);
    ASSERT_EQ(source.requests.size(), 2u);
    EXPECT_EQ(source.requests[1], (QueryParams{{"type", ""},
                                               {"anime", "0"},
                                               {"korean", "1"},
                                               {"foreign", "0"},
                                               {"page", "1"},
                                               {"per_page", "20"}}));

    // A short first page: no page 2.
    ListPage<Result> page;
    // Three items are fewer than the 20 asked for, which marks this as the last page. Id 1001
    // appears twice for the delete below.
    for (qint64 id : {1001, 1002, 1001})
        page.items.push_back(title(id));
    source.answer(0, page);
    WatchlistNotifier::nextPage(plain);
    EXPECT_EQ(source.requests.size(), 2u);

    poster.answers = {Json{{"stat", "ok"}}, Json()};
    // The id is given as text but matched against numeric ids, and every entry that has it goes:
    // 1001, 1002, 1001 becomes 1002 alone.
    EXPECT_TRUE(await(notifier.deleteItem(plain, QStringLiteral("1001"))));
    EXPECT_EQ(poster.calls[0].first, QStringLiteral("mark"));
    EXPECT_EQ(poster.calls[0].second, (Json{{"id", "1001"}}));
    ASSERT_EQ(plain.items().size(), 1u);
    EXPECT_EQ(plain.items()[0].id, 1002);
    // The second scripted answer is a null Json. Having no "stat" of "ok", it counts as a refusal,
    // so the entry stays and the list turns to Failed.
    EXPECT_FALSE(await(notifier.deleteItem(plain, QStringLiteral("1002"))));
    EXPECT_EQ(plain.state(), LoadState::Failed);
    EXPECT_EQ(plain.items().size(), 1u);
    // Request 1, from the korean list, is still open; answering it leaves nothing waiting when the
    // source goes.
    source.answer(1, ListPage<Result>{});
}

// Queries and state cells: one fetch per key until invalidated, watchers,
// stale answers, failures and auto-dispose.
#include "core/state/query_family.h"
#include "core/state/state_cell.h"
#include "support/test_support.h"
#include "unit/state/await_result.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <map>

namespace {

// A value source whose answers the test releases one by one.
class Source {
public:
    // The lambda carries a raw pointer, so the Source has to outlive each query that may still be
    // fetching; the tests declare it before the query. Passing the pointer as an argument to the
    // static coroutine puts it in the coroutine's own frame, so a suspended fetch does not depend
    // on the lambda object.
    std::function<QCoro::Task<int>()> fetcher() {
        return [this]() { return serve(this); };
    }
    // The index is the zero-based order in which fetches began. The value is stored before the
    // gate fires, because firing may resume the waiting fetch, which then reads the stored value.
    // Passing std::nullopt makes that fetch throw.
    void answer(int index, std::optional<int> value) {
        _answers[index] = value;
        gate(index)->fire();
    }
    int calls() const { return _calls; }

private:
    static QCoro::Task<int> serve(Source *self) {
        // The number is taken before the first suspension, so calls() counts a fetch as soon as it
        // starts, not when it is answered.
        const int index = self->_calls++;
        // The local shared_ptr keeps the event alive for as long as the coroutine is suspended on
        // it.
        std::shared_ptr<AsyncEvent> answered = self->gate(index);
        co_await *answered;
        const std::optional<int> value = self->_answers[index];
        if (!value)
            throw QueryFailure(QStringLiteral("Failed to load numbers"));
        co_return *value;
    }
    // Whichever side comes first, the fetch or the answer, creates the event, and the other side
    // then finds the same one under that index.
    std::shared_ptr<AsyncEvent> gate(int index) {
        auto &gate = _gates[index];
        if (!gate)
            gate = std::make_shared<AsyncEvent>();
        return gate;
    }
    int _calls = 0;
    std::map<int, std::optional<int>> _answers;
    std::map<int, std::shared_ptr<AsyncEvent>> _gates;
};

} // namespace

TEST(StateCell, PublishesOnlyRealChanges) {
    StateCell<bool> cell(true);
    QSignalSpy spy(cell.notifier(), &StateNotifier::changed);
    cell.set(true);
    EXPECT_EQ(spy.count(), 0);
    // Two real changes: true to false, then reset() back to the initial true. The earlier
    // set(true) matched the current value and emitted nothing.
    cell.set(false);
    cell.reset();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(cell.value());
}

TEST(Query, ReadersAndWatchersShareOneFetchUntilInvalidated) {
    Source source;
    Query<int> query(source.fetcher());
    EXPECT_FALSE(query.started());

    // Watching starts fetch 0 and both reads join it, so the call count stays at 1 while the state
    // is Loading.
    auto watch = query.watch();
    auto first = query.read();
    auto second = query.read();
    EXPECT_EQ(source.calls(), 1);
    EXPECT_EQ(query.state(), LoadState::Loading);

    source.answer(0, 7);
    EXPECT_EQ(awaiting::result(std::move(first)), 7);
    EXPECT_EQ(awaiting::result(std::move(second)), 7);
    EXPECT_EQ(query.state(), LoadState::Ready);
    EXPECT_EQ(awaiting::result(query.read()), 7);
    EXPECT_EQ(source.calls(), 1);

    // A watched query fetches again at once.
    query.invalidate();
    EXPECT_EQ(source.calls(), 2);
    source.answer(1, 8);
    // No reader is waiting for this fetch, so the test runs the event loop until the watched query
    // has taken the answer.
    ASSERT_TRUE(testsupport::waitUntil([&] { return query.state() == LoadState::Ready; }));
    EXPECT_EQ(*query.value(), 8);

    // Without watchers it waits for the next reader.
    watch.release();
    // With the last watch released, invalidating drops the value but starts nothing. The count
    // stays at 2 until read() begins fetch 2.
    query.invalidate();
    EXPECT_EQ(source.calls(), 2);
    EXPECT_FALSE(query.value().has_value());
    auto third = query.read();
    source.answer(2, 9);
    EXPECT_EQ(awaiting::result(std::move(third)), 9);
}

TEST(Query, DropsAnAnswerThatArrivesAfterInvalidation) {
    Source source;
    Query<int> query(source.fetcher());
    auto watch = query.watch();
    auto reader = query.read();
    // The watch makes invalidate() start fetch 1 while fetch 0 is still suspended, so two answers
    // are outstanding at once.
    query.invalidate(); // the first fetch is now stale
    ASSERT_EQ(source.calls(), 2);
    // The newer fetch is answered first. A query that kept whichever answer came last would end at
    // 1; the expected 2 also goes to the reader that began waiting before the invalidation.
    source.answer(1, 2);
    source.answer(0, 1);
    EXPECT_EQ(awaiting::result(std::move(reader)), 2);
    EXPECT_EQ(*query.value(), 2);
}

TEST(Query, FailureIsKeptUntilInvalidated) {
    Source source;
    Query<int> query(source.fetcher());
    auto reader = query.read();
    source.answer(0, std::nullopt);
    EXPECT_THROW(awaiting::result(std::move(reader)), QueryFailure);
    EXPECT_EQ(query.state(), LoadState::Failed);
    EXPECT_EQ(query.errorMessage(), "Failed to load numbers");
    // A second read rethrows the kept failure without calling the source again, hence the count of
    // 1 below.
    EXPECT_THROW(awaiting::result(query.read()), QueryFailure);
    EXPECT_EQ(source.calls(), 1);

    query.invalidate();
    auto retry = query.read();
    source.answer(1, 3);
    EXPECT_EQ(awaiting::result(std::move(retry)), 3);
}

TEST(QueryFamily, TextKeysAreSharedAndMapKeysByIdentity) {
    std::vector<QString> fetched;
    QueryFamily<QString, QString> byText([&](QString key) -> QCoro::Task<QString> {
        fetched.push_back(key);
        co_return key + "!";
    });
    // The two keys are separate QString objects with equal text, and both lead to the same Query
    // address.
    EXPECT_EQ(&byText.get("a"), &byText.get(QString("a")));
    EXPECT_EQ(awaiting::result(byText.get("a").read()), "a!");
    EXPECT_EQ(awaiting::result(byText.get("a").read()), "a!");
    EXPECT_EQ(fetched.size(), 1u);

    int mapFetches = 0;
    QueryFamily<ParamsKey, int> byMap([&](ParamsKey key) -> QCoro::Task<int> {
        ++mapFetches;
        co_return key->value("page").toInt();
    });
    // Equal contents from two makeParamsKey() calls are still two keys, so each gets its own query
    // and its own fetch, two in all. Sharing a query takes the same key object.
    const ParamsKey one = makeParamsKey({{"page", "1"}});
    const ParamsKey same = makeParamsKey({{"page", "1"}});
    EXPECT_EQ(awaiting::result(byMap.get(one).read()), 1);
    EXPECT_EQ(awaiting::result(byMap.get(same).read()), 1);
    EXPECT_NE(&byMap.get(one), &byMap.get(same));
    EXPECT_EQ(mapFetches, 2);
}

TEST(QueryFamily, AutoDisposeDiscardsTheQueryWhenTheLastWatcherLeaves) {
    Source source;
    // QueryOptions{true} turns on auto-dispose here. The temporary function from fetcher() is gone
    // after the call, but the suspended fetch holds its own pointer to the source.
    QueryFamily<QString, int> family([&](QString) { return source.fetcher()(); }, QueryOptions{true});
    {
        auto first = family.get("k").watch();
        auto second = family.get("k").watch();
        source.answer(0, 5);
        ASSERT_TRUE(testsupport::waitUntil([&] { return family.get("k").state() == LoadState::Ready; }));
        // One watcher is left, so the query stays. Only when the block ends and destroys `second`
        // does the family drop to zero entries.
        first.release();
        EXPECT_EQ(family.size(), 1u);
    }
    EXPECT_EQ(family.size(), 0u);
    // The key now gets a new query, which has no value from the discarded one and therefore starts
    // fetch 1.
    auto again = family.get("k").watch();
    EXPECT_EQ(source.calls(), 2);
    source.answer(1, 6);
    ASSERT_TRUE(testsupport::waitUntil([&] { return family.find("k")->state() == LoadState::Ready; }));
}

TEST(QueryFamily, DiscardedWhileLoadingDoesNotTouchTheDeadQuery) {
    Source source;
    QueryFamily<QString, int> family([&](QString) { return source.fetcher()(); }, QueryOptions{true});
    family.get("k").watch(); // watched and released at once: discarded mid-fetch
    EXPECT_EQ(family.size(), 0u);
    source.answer(0, 1); // the late answer must find nothing to write to
    // Runs continuations the answer may have queued, so a late write would happen inside this
    // test.
    QCoreApplication::processEvents();
    EXPECT_EQ(family.size(), 0u);
}

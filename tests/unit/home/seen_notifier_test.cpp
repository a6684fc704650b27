// The watch-history list over a scripted page source: its variant, the
// request keys of a filter, the sign-in requirement and deleting entries.
#include "core/repositories/seen/seen_notifier.h"
#include "core/state/async_event.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using testsupport::waitUntil;
using Json = nlohmann::ordered_json;

namespace {

// Here id names the title and playId the single history entry, so several entries can share one
// id.
ListElement entry(QString id, QString playId) {
    ListElement e;
    e.id = id;
    e.playId = playId;
    return e;
}

// Plays the service for a SeenNotifier: it records what is asked and answers from a script. The
// notifiers keep callbacks that point to it, so it must outlive them. The tests declare it before
// the family, which is therefore destroyed first.
struct Fake {
    std::vector<QueryParams> requests;
    std::vector<ListPage<ListElement, SeenTotals>> pages; // answered in order
    bool signedIn = true;
    QStringList removed;
    Json removeAnswer = {{"stat", "ok"}};

    // A static coroutine that takes its parameters by value keeps them in its own frame, so they
    // stay valid after the lambda that started it has returned. The same holds for remove and
    // token.
    static QCoro::Task<ListPage<ListElement, SeenTotals>> serve(Fake *self, QueryParams params) {
        self->requests.push_back(params);
        const std::size_t index = self->requests.size() - 1;
        // The request is recorded before this check, so one beyond the script still counts in
        // requests; the exception then reaches whoever awaits the task.
        if (index >= self->pages.size())
            throw std::runtime_error("no page");
        co_return ListPage<ListElement, SeenTotals>(self->pages[index]);
    }
    static QCoro::Task<Json> remove(Fake *self, QString playId) {
        self->removed.append(playId);
        co_return Json(self->removeAnswer);
    }
    static QCoro::Task<bool> token(Fake *self) { co_return self->signedIn; }

    std::unique_ptr<SeenNotifier> make(QString key) {
        return std::make_unique<SeenNotifier>(
            key, [this](QueryParams p) { return serve(this, std::move(p)); },
            [this](QString id) { return remove(this, std::move(id)); }, [this] { return token(this); });
    }
};

} // namespace

TEST(SeenNotifierTest, VariantAndRequestKeys) {
    const ListConfig config = SeenNotifier::listConfig({});
    EXPECT_EQ(config.pageSize, 20);
    EXPECT_EQ(config.merge, MergeRule::Append);
    EXPECT_EQ(config.end, EndRule::StopAtShortPage);
    EXPECT_EQ(config.overlay, OverlayRule::NoOverlay);

    // All three flags are written even when no filter is set, so each filter has exactly one
    // spelling as a key.
    EXPECT_EQ(SeenNotifier::filterKey(""), "anime=0&korean=0&foreign=0");
    EXPECT_EQ(SeenNotifier::filterKey("korean"), "anime=0&korean=1&foreign=0");
    const QueryParams zeros{{"anime", "0"}, {"korean", "0"}, {"foreign", "0"}};
    // The empty key is accepted too and means the same as all flags at 0.
    EXPECT_EQ(SeenNotifier::paramsFromKey(""), zeros);
    // "bad" has no equals sign and "a" is no known flag, so both are dropped; korean is missing
    // and becomes 0.
    EXPECT_EQ(SeenNotifier::paramsFromKey("anime=1&bad&a=b=c&foreign=1"),
              (QueryParams{{"anime", "1"}, {"korean", "0"}, {"foreign", "1"}}));
}

TEST(SeenNotifierTest, FirstPageWithKoreanFilterAndShortPageStops) {
    Fake fake;
    fake.pages.push_back({{entry("1", "a"), entry("2", "b")}, {3}});
    SeenNotifierFamily family([&](const QString &key) { return fake.make(key); });
    // Obtaining the list sets off its first load, so there is nothing to call before waiting.
    SeenNotifier &list = family.obtain(SeenNotifier::filterKey("korean"));
    ASSERT_TRUE(waitUntil([&] { return list.state() == LoadState::Ready; }));
    ASSERT_EQ(fake.requests.size(), 1u);
    EXPECT_EQ(fake.requests[0], (QueryParams{{"anime", "0"}, {"korean", "1"}, {"foreign", "0"}, {"page", "1"}, {"per_page", "20"}}));
    EXPECT_EQ(list.items().size(), 2u);
    EXPECT_EQ(list.totalpage(), 3);
    testsupport::await(list.nextPage());
    // The total says 3 pages, but two entries are fewer than the page size of 20, and the short
    // page decides.
    EXPECT_EQ(fake.requests.size(), 1u) << "a short first page asks for no second page";
}

TEST(SeenNotifierTest, SignedOutFailsBeforeAnyRequestAndDeleteToo) {
    Fake fake;
    fake.signedIn = false;
    SeenNotifierFamily family([&](const QString &key) { return fake.make(key); });
    SeenNotifier &list = family.obtain("");
    ASSERT_TRUE(waitUntil([&] { return list.state() == LoadState::Failed; }));
    EXPECT_EQ(list.errorMessage(), "JWT token does not exist or is invalid.");
    EXPECT_TRUE(fake.requests.empty());
    // The first argument is the entry's playId, sent to the service; the second is the title's id,
    // used to find entries in the list.
    const SeenDeletion outcome = testsupport::await(list.deleteItem("a", "1"));
    EXPECT_TRUE(fake.removed.isEmpty());
    EXPECT_FALSE(outcome.removed);
    EXPECT_EQ(failureMessage(outcome.error), "JWT token does not exist or is invalid.");
}

TEST(SeenNotifierTest, DeleteRemovesEveryEntryOfTheTitleOrKeepsTheList) {
    Fake fake;
    std::vector<ListElement> first;
    // Twenty entries make a full page, so a second page may be asked for later. Entry 5 and, after
    // the replacement below, entry 9 share the title "7"; the other ids start at 100 and cannot
    // clash with it.
    for (int i = 0; i < 20; ++i)
        first.push_back(entry(i == 5 ? "7" : QString::number(100 + i), QString::number(i)));
    first[9] = entry("7", "older");
    fake.pages.push_back({first, {2}});
    fake.pages.push_back({{entry("9", "x")}, {2}});
    SeenNotifierFamily family([&](const QString &key) { return fake.make(key); });
    SeenNotifier &list = family.obtain("");
    ASSERT_TRUE(waitUntil([&] { return list.state() == LoadState::Ready; }));

    int changes = 0;
    // Connected after the first load, so that only changes caused by the deletion are counted.
    QObject::connect(list.notifier(), &StateNotifier::changed, [&] { ++changes; });
    EXPECT_TRUE(testsupport::await(list.deleteItem("5", "7")).removed);
    // One playId goes to the service, though two of the 20 entries leave the list.
    EXPECT_EQ(fake.removed, QStringList{"5"});
    EXPECT_EQ(list.items().size(), 18u) << "both entries of the title leave the list";
    EXPECT_EQ(list.state(), LoadState::Ready);
    EXPECT_GE(changes, 1);

    // A refusal leaves the list as it was and says why.
    fake.removeAnswer = {{"stat", "error"}, {"error_message", "x"}};
    const SeenDeletion refused = testsupport::await(list.deleteItem("0", "100"));
    EXPECT_FALSE(refused.removed);
    EXPECT_EQ(refused.refusal, "x");
    EXPECT_EQ(list.state(), LoadState::Ready);
    EXPECT_EQ(list.items().size(), 18u);

    // Later pages come without the deleted title.
    testsupport::await(list.nextPage());
    EXPECT_EQ(list.state(), LoadState::Ready);
    // The 18 that were left plus the one entry of page 2. A list of 18 is shorter than a page, yet
    // page 2 is still asked for: deleting neither ends the paging nor moves the page number.
    EXPECT_EQ(list.items().size(), 19u);
    EXPECT_EQ(fake.requests.back().value("page"), "2");
}

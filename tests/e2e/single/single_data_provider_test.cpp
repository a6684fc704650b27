/*
 * Checks how title records are fetched and shared through queries kept per title id. Watching an
 * id starts its fetch, further watchers join the same query, and the query goes away with its last
 * watcher. The tests follow this through the query's state and fetch count, and also cover
 * invalidation, failing answers and a one-off read. They share one server process, which is reset,
 * and its address stored, before each test.
 */
#include "core/repositories/single/single_data_provider.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/dev_server_process.h"
#include "test_support.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SingleDataProviderTest : public ::testing::Test {
protected:
    // gtest calls this again when the tests are repeated in one process; the check keeps the
    // server already running.
    static void SetUpTestSuite() {
        if (server)
            return;
        server = std::make_unique<DevServerProcess>();
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
    }

    void SetUp() override {
        ASSERT_TRUE(server);
        server->control(QStringLiteral("reset"));
        testsupport::await(LocalStorageCore().save(StoreKeys::appURL, server->apiBaseUrl().toStdString()));
    }

    static void fault(const QJsonObject &body) { server->control(QStringLiteral("fault"), body); }

    // Failed counts as settled too, so a wait ends on either outcome and the test must then check
    // which one it got.
    static bool settled(const Query<SingleDataModel> &query) { return query.state() != LoadState::Loading; }

    static inline std::unique_ptr<DevServerProcess> server;
};

// Looking up with find() does not create a query, whereas calling the provider with an id does.
// That is why find() is used wherever absence is checked.
TEST_F(SingleDataProviderTest, WatchersShareOneFetchAndTheQueryIsDroppedWithTheLastWatcher) {
    auto &family = singleDataProvider();
    ASSERT_EQ(family.find("1001"), nullptr);
    {
        auto first = singleDataProvider("1001").watch();
        auto second = singleDataProvider("1001").watch();
        // This reference is valid only while a watcher remains, so it is confined to the inner
        // block, whose end destroys the second handle and with it the query.
        Query<SingleDataModel> &query = singleDataProvider("1001");
        ASSERT_TRUE(testsupport::waitUntil([&] { return settled(query); }));
        ASSERT_EQ(query.state(), LoadState::Ready) << query.errorMessage().toStdString();
        EXPECT_EQ(query.value()->id, 1001);
        EXPECT_EQ(query.value()->titleEn, QStringLiteral("Nosferatu"));
        EXPECT_EQ(query.fetchCount(), 1);

        first.release();
        EXPECT_NE(family.find("1001"), nullptr) << "one watcher is still there";
    }
    EXPECT_EQ(family.find("1001"), nullptr) << "the last watcher took the query with it";

    // The next use asks the service again.
    auto again = singleDataProvider("1001").watch();
    // A count of 1 rather than 2 shows a new query object instead of the old one fetching again.
    // It is read before the answer arrives, so the count rises when a fetch starts.
    EXPECT_EQ(singleDataProvider("1001").fetchCount(), 1) << "a fresh query";
    ASSERT_TRUE(testsupport::waitUntil([&] { return settled(singleDataProvider("1001")); }));
    EXPECT_EQ(singleDataProvider("1001").value()->id, 1001);
}

TEST_F(SingleDataProviderTest, InvalidatingAnIdRefetchesForItsWatchersOnly) {
    auto a = singleDataProvider("1001").watch();
    auto b = singleDataProvider("1002").watch();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return settled(singleDataProvider("1001")) && settled(singleDataProvider("1002")); }));
    singleDataProvider().invalidate("1001");
    // Checked with no wait in between: invalidating puts a watched query back to Loading at once.
    // Without that, the wait below could end on the old record.
    EXPECT_EQ(singleDataProvider("1001").state(), LoadState::Loading);
    ASSERT_TRUE(testsupport::waitUntil([&] { return settled(singleDataProvider("1001")); }));
    EXPECT_EQ(singleDataProvider("1001").fetchCount(), 2);
    EXPECT_EQ(singleDataProvider("1002").fetchCount(), 1);
    EXPECT_EQ(singleDataProvider("1001").value()->id, 1001);
}

TEST_F(SingleDataProviderTest, AnswersWithoutATitleGiveTheEmptyRecordAndRaisedFailuresFailTheQuery) {
    // The fails flag separates the two outcomes: a Failed query, or a Ready one holding a
    // default-constructed record.
    struct Case {
        const char *name;
        QString id;
        QJsonObject fault; // empty: none
        bool fails;
    };
    const std::vector<Case> cases = {
        // The service refuses an unknown id with an envelope that has no "id".
        {"unknown title", "999999", {}, false},
        // A plain HTTP failure status is turned into the empty result by the client.
        {"status 500", "1001", {{"status", 500}, {"path_prefix", "/win/3/single"}}, false},
        {"server error 1000", "1001", {{"status", 1000}, {"path_prefix", "/win/3/single"}}, true},
        {"not JSON", "1001", {{"not_json", true}, {"path_prefix", "/win/3/single"}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's fault first, so each case runs under its own fault or none.
        server->control(QStringLiteral("fault"), QJsonObject{{"clear", true}});
        if (!c.fault.isEmpty())
            fault(c.fault);
        // The handle lasts for one round of the loop. Three cases use id 1001, and dropping the
        // query between them makes each one fetch afresh instead of seeing the previous outcome.
        auto watch = singleDataProvider(c.id).watch();
        Query<SingleDataModel> &query = singleDataProvider(c.id);
        ASSERT_TRUE(testsupport::waitUntil([&] { return settled(query); }));
        if (c.fails) {
            EXPECT_EQ(query.state(), LoadState::Failed);
        } else {
            ASSERT_EQ(query.state(), LoadState::Ready) << query.errorMessage().toStdString();
            EXPECT_EQ(*query.value(), SingleDataModel()) << "the empty record";
        }
    }
}

// The record is returned by value to the caller, and the family still has no query for the id
// afterwards, so such a read leaves nothing to release.
TEST_F(SingleDataProviderTest, AOneOffReadLeavesNoQueryBehind) {
    const SingleDataModel record = testsupport::await(readSingleData("1002"));
    EXPECT_EQ(record.id, 1002);
    EXPECT_EQ(singleDataProvider().find("1002"), nullptr);
}

} // namespace

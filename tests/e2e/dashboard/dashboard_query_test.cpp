/*
 * Checks the dashboard query with real sign-ins and with hand-written answers. One development
 * server serves the suite, and SetUp points the stored service address at it. Two tests then store
 * the address of a loopback server of their own, which lets them choose the answer and count the
 * requests. The query outlives a single test, so each test invalidates it before its first read.
 */
#include "core/repositories/dashboard/dashboard_data_provider.h"
#include "core/state/clear_everything.h"
#include "core/state/state_container.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/dev_server_process.h"
#include "devserver/test_session.h"
#include "loopback_http_server.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <memory>

using testsupport::await;

namespace {

class DashboardQueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<DevServerProcess>();
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
    }
    static void TearDownTestSuite() { server.reset(); }

    // Running before each test, this also replaces the loopback address that an earlier test may
    // have stored.
    void SetUp() override { useAddress(server->apiBaseUrl()); }

    static void useAddress(const QString &address) {
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL), address.toStdString()));
    }
    // Gives the message of the exception that ends the read, or an empty string when the read
    // succeeds. Comparing the result with an expected message therefore also fails when no error
    // came.
    static QString failureOf(Query<DashboardDataModel> &query) {
        try {
            await(query.read());
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    static inline std::unique_ptr<DevServerProcess> server;
};

TEST_F(DashboardQueryTest, SignedInUserGetsTheRecordAndANewSessionRefetchesIt) {
    await(signInForTest());
    Query<DashboardDataModel> &query = dashboardDataProvider();
    query.invalidate();
    const DashboardDataModel demo = await(query.read());
    EXPECT_EQ(demo.username, QStringLiteral("demo"));
    EXPECT_EQ(demo.wallet, QStringLiteral("150000"));
    EXPECT_TRUE(demo.subscriptionActive());
    // An ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(demo.subscriptionExpireTimeLeft.has_value());
    EXPECT_EQ(demo.subscriptionExpireTimeLeft->d, 19);
    EXPECT_EQ(demo.accountVerifyMobile, true);

    // Another sign-in drops the first user's record.
    await(signInForTest(QStringLiteral("nosub"), QStringLiteral("nosub1234")));
    // Checked before the second read: the test does not call invalidate() here, so the new sign-in
    // itself must have put the query back to Loading.
    EXPECT_EQ(query.state(), LoadState::Loading);
    const DashboardDataModel other = await(query.read());
    EXPECT_EQ(other.username, QStringLiteral("nosub"));
    EXPECT_FALSE(other.subscriptionActive());
    EXPECT_FALSE(other.subscriptionExpireTimeLeft.has_value());
}

TEST_F(DashboardQueryTest, WithoutASessionItFailsWithoutAsking) {
    // This server would answer with status 200 and a record, so a request sent without a session
    // would not fail by itself and would show up in requests().
    LoopbackHttpServer loopback([](const LoopbackHttpServer::Request &) {
        return LoopbackHttpServer::Response{200, R"({"stat":"ok","username":"x"})"};
    });
    useAddress(loopback.url(QStringLiteral("/win/3/")));
    await(signOutForTest());
    Query<DashboardDataModel> &query = dashboardDataProvider();
    query.invalidate();
    EXPECT_EQ(failureOf(query), QStringLiteral("JWT token does not exist or is invalid."));
    EXPECT_TRUE(loopback.requests().isEmpty());
}

TEST_F(DashboardQueryTest, AnswersThatAreNoAccountRecordFailTheQuery) {
    await(signInForTest());
    // The handler reads this variable by reference, so each assignment below changes the next
    // answer without a new server. It is declared before the server and so outlives it.
    QByteArray answer;
    LoopbackHttpServer loopback([&answer](const LoopbackHttpServer::Request &) {
        return LoopbackHttpServer::Response{200, answer};
    });
    useAddress(loopback.url(QStringLiteral("/win/3/")));
    Query<DashboardDataModel> &query = dashboardDataProvider();

    // Valid JSON, but an array where the query needs an object.
    answer = R"(["not", "a", "record"])";
    query.invalidate();
    EXPECT_EQ(failureOf(query), QStringLiteral("Invalid response structure"));

    // A field of the wrong type fails the whole record.
    answer = R"({"stat":"ok","username":"demo","total_ticket":"3"})";
    query.invalidate();
    EXPECT_TRUE(failureOf(query).contains(QStringLiteral("total_ticket")));

    // The wrong type sits one level down, in h, and the message is expected to name the outer
    // field.
    answer = R"({"stat":"ok","username":"demo","subscription_expire_time_left":{"d":2,"h":"3"}})";
    query.invalidate();
    EXPECT_TRUE(failureOf(query).contains(QStringLiteral("subscription_expire_time_left")));

    // Absent and null fields are simply empty.
    answer = R"({"stat":"ok","username":null})";
    query.invalidate();
    const DashboardDataModel sparse = await(query.read());
    EXPECT_FALSE(sparse.username.has_value());
    EXPECT_FALSE(sparse.subscriptionActive());
    // Four invalidated reads make four requests: a failed answer is neither retried nor reused.
    // The sign-in is not counted, as it ran before the address was changed. ASSERT also guards
    // last(), which needs a list that is not empty.
    ASSERT_EQ(loopback.requests().size(), 4);
    EXPECT_TRUE(loopback.requests().last().target.startsWith("/win/3/user_info"));
}

} // namespace

#include "core/repositories/splash/splash_flow.h"
#include "core/store/jwt_token_helper.h"
#include "devserver/test_session.h"
#include "loopback_http_server.h"
#include "startup_fixture.h"

#include <QJsonArray>

namespace {
SplashFlow::Result runStartUp() { return testsupport::await(SplashFlow::redirectPage()); }
} // namespace

using SplashFlowTest = StartupTest;

TEST_F(SplashFlowTest, FromAnEmptyStoreTheWholeChainRunsAndLeadsToTheLandingShell) {
    int cleared = 0;
    SplashFlow::setImageCacheClearer([&] { ++cleared; });
    const auto result = runStartUp();
    // The clearer holds a reference to the local counter, so it is taken out before this function
    // returns.
    SplashFlow::setImageCacheClearer(nullptr);
    EXPECT_EQ(result.outcome, SplashFlow::Outcome::Landing);
    EXPECT_EQ(appUrl(), server->apiBaseUrl());
    EXPECT_EQ(cleared, 1) << "the image cache is emptied after the chain";
    ASSERT_TRUE(result.record.has_value());
    EXPECT_FALSE(result.record->homeRows.isEmpty());
}

TEST_F(SplashFlowTest, VersionsAboveTheBuildOfferTheUpdate) {
    // 15 and 16 sit on either side of the boundary: a version equal to the build's lands, one
    // higher gets the offer. A null version counts as 1000, far above 15, so it gets the offer
    // too.
    const std::vector<std::pair<QJsonValue, SplashFlow::Outcome>> cases = {
        {QJsonValue("15"), SplashFlow::Outcome::Landing},
        {QJsonValue("16"), SplashFlow::Outcome::UpdateOffer},
        {QJsonValue(QJsonValue::Null), SplashFlow::Outcome::UpdateOffer}, // absent: taken as 1000
    };
    for (const auto &[version, expected] : cases) {
        // Without this the next case could be judged on the version the previous one fetched.
        splashDataProvider().invalidate();
        patchSplash({{"version", version}});
        EXPECT_EQ(runStartUp().outcome, expected) << version.toString().toStdString();
    }
}

TEST_F(SplashFlowTest, StartUpContentThatKeepsFailingEndsOnTheFailureScreenAfterFreshAttempts) {
    // A version that is not a whole number fails every attempt.
    patchSplash({{"version", "fifteen"}});
    const int before = splashDataProvider().fetchCount();
    const auto result = runStartUp();
    EXPECT_EQ(result.outcome, SplashFlow::Outcome::NoInternet);
    EXPECT_EQ(splashDataProvider().fetchCount() - before, SplashFlow::maxBootstrapRounds)
        << "each round asks the service again";
}

TEST_F(SplashFlowTest, ARetryAfterGivingUpStartsAfresh) {
    patchSplash({{"version", "fifteen"}});
    EXPECT_EQ(runStartUp().outcome, SplashFlow::Outcome::NoInternet);
    const auto chainRuns = [] {
        return server->control(QStringLiteral("hits"), {{"path_prefix", "/bootstrap/"}})
            .value(QStringLiteral("count"))
            .toInt();
    };
    // Read after the failed run, so that its requests stay out of the difference.
    const int before = chainRuns();
    // Only the service's answer changes and nothing is invalidated by hand: the new run itself has
    // to get past the failed record.
    patchSplash({{"version", "15"}});
    EXPECT_EQ(runStartUp().outcome, SplashFlow::Outcome::Landing);
    // One chain and one fresh request: no round spent on the record that failed before.
    EXPECT_EQ(chainRuns() - before, 1);
}

TEST_F(SplashFlowTest, TheRenewedTokenIsStoredOnlyForASignedInUser) {
    const SplashDataModel record = SplashDataModel::fromJson({{"token", "renewed"}, {"captcha_url", "http://c/captcha.png"}});
    JwtTokenHelper tokens;
    testsupport::await(SplashFlow::setSettings(record));
    EXPECT_FALSE(testsupport::await(tokens.existJwtToken())) << "a signed-out user stays signed out";
    EXPECT_EQ(SplashFlow::captchaUrl(), "http://c/captcha.png");

    // A saved pair makes the user signed in; the record's single token then has to replace both
    // the access and the refresh token.
    testsupport::await(tokens.saveNewJwtTokens("old", "old"));
    testsupport::await(SplashFlow::setSettings(record));
    EXPECT_EQ(testsupport::await(tokens.getAccessToken()), "renewed");
    const auto refresh = testsupport::await(LocalStorageCore().read(StoreKeys::refreshTokenKey));
    EXPECT_EQ(refresh, "renewed");

    // The user still counts as signed in afterwards, so existJwtToken() does not depend on the
    // token having any text.
    testsupport::await(SplashFlow::setSettings(SplashDataModel::fromJson(nlohmann::ordered_json::object())));
    EXPECT_TRUE(testsupport::await(tokens.existJwtToken()));
    EXPECT_EQ(testsupport::await(tokens.getAccessToken()), "") << "an absent token is stored as empty text";
}

TEST_F(SplashFlowTest, ASignInOrASignOutReadsTheStartUpRecordAgain) {
    ASSERT_EQ(runStartUp().outcome, SplashFlow::Outcome::Landing);
    Query<SplashDataModel> &record = splashDataProvider();
    auto watch = record.watch(); // the landing shell watches it
    // Empty while the record is loading or has failed, 0 when it is loaded without notices.
    // Keeping the two apart makes the sign-out check below wait for a loaded record instead of
    // accepting a reload in progress.
    const auto unread = [&]() -> std::optional<qint64> {
        if (record.state() != LoadState::Ready || !record.value())
            return std::nullopt;
        return record.value()->newNotification.value_or(0);
    };
    ASSERT_TRUE(testsupport::waitUntil([&] { return unread().has_value(); }));
    EXPECT_EQ(unread(), 0) << "signed out: no notices";
    testsupport::await(signInForTest());
    EXPECT_TRUE(testsupport::waitUntil([&] { return unread().value_or(0) > 0; }))
        << "the new session's notices without a restart";
    testsupport::await(signOutForTest());
    EXPECT_TRUE(testsupport::waitUntil([&] { return unread() == std::optional<qint64>(0); }))
        << "nothing of the account stays";
}

TEST_F(SplashFlowTest, AnAddressWithAppTwoSkipsTheChain) {
    // The configuration host is unreachable: only skipping the chain can succeed.
    ApiRouteHelper::setConfigHostForTesting(QStringLiteral("127.0.0.1:1"));
    // Serves the splash record under /app/2/ and 404 for the rest, so a start-up that asked for it
    // under another path would fail.
    LoopbackHttpServer api([](const LoopbackHttpServer::Request &request) {
        LoopbackHttpServer::Response response;
        if (request.target.startsWith("/app/2/splash"))
            response.body = R"({"version":"15"})";
        else
            response.status = 404;
        return response;
    });
    testsupport::await(LocalStorageCore().save(StoreKeys::appURL, api.url("/app/2/").toStdString()));
    EXPECT_EQ(runStartUp().outcome, SplashFlow::Outcome::Landing);

    // Without "/app/2/" the chain runs first, and fails here.
    splashDataProvider().invalidate();
    // The same server is still running, but this address does not exempt the start from the chain,
    // which stops at the unreachable host.
    testsupport::await(LocalStorageCore().save(StoreKeys::appURL, api.url("/win/3/").toStdString()));
    EXPECT_EQ(runStartUp().outcome, SplashFlow::Outcome::NoInternet);
}

TEST_F(SplashFlowTest, EveryChainFailureLeadsToTheFailureScreenAndLeavesAppUrlAlone) {
    for (const char *fault : {"first_status", "no_description", "bad_record_types", "second_status", "archive_status",
                              "wrong_password", "damaged_archive", "missing_main_address"}) {
        // A recognisable address, saved anew for each fault, shows whether a failing chain wrote
        // anything over it.
        testsupport::await(LocalStorageCore().save(StoreKeys::appURL, "http://kept/win/3/"));
        server->control(QStringLiteral("fault"), QJsonObject{{"chain", fault}});
        EXPECT_EQ(runStartUp().outcome, SplashFlow::Outcome::NoInternet) << fault;
        EXPECT_EQ(appUrl(), "http://kept/win/3/") << fault;
        server->control(QStringLiteral("fault"), QJsonObject{{"clear", true}});
    }
    ApiRouteHelper::setConfigHostForTesting(QStringLiteral("127.0.0.1:1"));
    EXPECT_EQ(runStartUp().outcome, SplashFlow::Outcome::NoInternet) << "service unreachable";
}

/*
 * Checks what a registration body contains, and what a sign-in leaves in the store and the session
 * state for each kind of answer. serve() prepares both sides: it starts a server with a fixed
 * answer and stores its address along with two download settings. The tests then await submit()
 * and look at the outcome, the token provider and the store. An accepted answer clears the stored
 * address too, so serve() must run again before the next submit().
 */
#include "core/account/sign_in_requests.h"
#include "core/account/sign_in_service.h"
#include "core/state/state_container.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "loopback_http_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

using testsupport::await;
using Json = nlohmann::ordered_json;

namespace {

struct OptionalFieldCase {
    QString referral;
    QString age;
    Json expectedCode; // null: no "code" sent
    Json expectedAge;  // null: no "age" sent
};

TEST(RegisterBody, ReferralCodeAndAgeAreSentOnlyWhenUsable) {
    // Both fields are trimmed, and a blank referral code is left out. The code stays text even
    // when it is all digits, so " 12 " becomes "12". The age is sent as a whole number: " 30 "
    // becomes 30 and "-4" becomes -4, while "abc" and "30.5" are dropped.
    const std::vector<OptionalFieldCase> cases{
        {QString(), QString(), nullptr, nullptr},
        {QStringLiteral("   "), QStringLiteral("abc"), nullptr, nullptr},
        {QStringLiteral(" 12 "), QStringLiteral(" 30 "), "12", 30},
        {QStringLiteral("DEMO7"), QStringLiteral("30.5"), "DEMO7", nullptr},
        {QStringLiteral("x"), QStringLiteral("-4"), "x", -4},
    };
    for (const OptionalFieldCase &c : cases) {
        RegistrationForm form;
        form.name = QStringLiteral("سارا");
        form.username = QStringLiteral("sara");
        form.email = QStringLiteral(" sara@example.com");
        form.mobile = QStringLiteral("0912");
        form.referralCode = c.referral;
        form.age = c.age;
        form.password = QStringLiteral("p1");
        form.password2 = QStringLiteral("p2");
        const Json body = SignInRequests::registerBody(form, QStringLiteral("4729"));
        SCOPED_TRACE(body.dump());
        EXPECT_EQ(body["name"], "سارا");
        EXPECT_EQ(body["email"], " sara@example.com"); // fields go out as typed
        EXPECT_EQ(body["password2"], "p2");
        EXPECT_EQ(body["captcha"], "4729");
        // body is const and must not be indexed with a missing key, so the value is read only in
        // the cases that expect one.
        EXPECT_EQ(body.contains("code"), !c.expectedCode.is_null());
        if (!c.expectedCode.is_null()) {
            EXPECT_EQ(body["code"], c.expectedCode);
        }
        EXPECT_EQ(body.contains("age"), !c.expectedAge.is_null());
        if (!c.expectedAge.is_null()) {
            // The JSON library treats 30 and 30.0 as equal, so the integer type needs its own
            // check.
            EXPECT_TRUE(body["age"].is_number_integer());
            EXPECT_EQ(body["age"], c.expectedAge);
        }
        // Nothing above sets a gender, and the key itself has to be absent, not present with a
        // null.
        EXPECT_FALSE(body.contains("gender"));
    }
}

class SignInServiceTest : public ::testing::Test {
protected:
    // Sign-in starts from a signed-out program.
    void SetUp() override {
        await(LocalStorageCore().clear());
        // The provider is invalidated after the store is cleared, so that its next read sees the
        // empty store and not an earlier session.
        StateContainer::instance().jwtTokenProvider().invalidate();
        ASSERT_FALSE(signedIn());
    }
    // The handler reads _answer through the fixture when a request arrives, so the member has to
    // be set before the call and live as long as the server.
    void serve(QByteArray answer) {
        _answer = std::move(answer);
        _server = std::make_unique<LoopbackHttpServer>([this](const LoopbackHttpServer::Request &) {
            return LoopbackHttpServer::Response{200, _answer};
        });
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL),
                                      _server->url(QStringLiteral("/win/3/")).toStdString()));
        await(LocalStorageCore().save(QStringLiteral("inAppDownload"), true));
        await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::downloadPath), "/home/user/Videos"));
    }
    // Asks the shared provider and not the store, so the tests see the sign-in state as the rest
    // of the program would.
    static bool signedIn() {
        Query<bool> &token = StateContainer::instance().jwtTokenProvider();
        return await(token.read());
    }

    // Declared before the server whose handler reads it, so it is destroyed after that server.
    QByteArray _answer;
    std::unique_ptr<LoopbackHttpServer> _server;
};

TEST_F(SignInServiceTest, AcceptedAnswerStoresOnlyTheNewSession) {
    serve(R"({"stat":"ok","user_id":"42","token":"tok-42"})");
    const SignInOutcome outcome = await(SignInService::submit(QStringLiteral("login"), Json::object()));
    EXPECT_EQ(outcome.kind, SignInOutcome::Kind::SignedIn);
    EXPECT_TRUE(signedIn());
    LocalStorageCore store;
    // The answer carries the id as the text "42", and it is stored as a number.
    EXPECT_EQ(await(store.read(QString::fromLatin1(StoreKeys::userID))), 42);
    // The answer holds a single token, yet both token keys exist afterwards.
    EXPECT_TRUE(await(store.exist(QString::fromLatin1(StoreKeys::accessTokenKey))));
    EXPECT_TRUE(await(store.exist(QString::fromLatin1(StoreKeys::refreshTokenKey))));
    // The store was cleared first, but for the machine's download settings.
    EXPECT_FALSE(await(store.exist(QString::fromLatin1(StoreKeys::appURL))));
    EXPECT_EQ(await(store.read(QStringLiteral("inAppDownload"))), true);
    EXPECT_EQ(await(store.read(QString::fromLatin1(StoreKeys::downloadPath))), "/home/user/Videos");
}

TEST_F(SignInServiceTest, RefusalAndBrokenAnswers) {
    serve(R"({"stat":"error","error_message":"نام کاربری یا رمز عبور اشتباه است"})");
    SignInOutcome outcome = await(SignInService::submit(QStringLiteral("login"), Json::object()));
    EXPECT_EQ(outcome.kind, SignInOutcome::Kind::Refused);
    EXPECT_EQ(outcome.message, QStringLiteral("نام کاربری یا رمز عبور اشتباه است"));
    EXPECT_TRUE(await(LocalStorageCore().exist(QStringLiteral("inAppDownload")))); // nothing was cleared

    // A user id that is no whole number: the store is cleared, nobody is signed in.
    serve(R"({"stat":"ok","user_id":"abc","token":"tok"})");
    outcome = await(SignInService::submit(QStringLiteral("login"), Json::object()));
    EXPECT_EQ(outcome.kind, SignInOutcome::Kind::Incomplete);
    EXPECT_FALSE(signedIn());
    EXPECT_FALSE(await(LocalStorageCore().exist(QString::fromLatin1(StoreKeys::appURL))));
    EXPECT_TRUE(await(LocalStorageCore().exist(QStringLiteral("inAppDownload"))));

    // The previous submit() removed the stored address, and this call puts one back. The body is
    // valid JSON but no object, which counts as no answer at all.
    serve(R"(["not an object"])");
    outcome = await(SignInService::submit(QStringLiteral("login"), Json::object()));
    EXPECT_EQ(outcome.kind, SignInOutcome::Kind::NoAnswer);
}

} // namespace

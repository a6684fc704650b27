// The API client against a real HTTP server on loopback: the session
// interceptor, every row of the failure mapping, the busy overlay and the
// diagnostics.
#include "core/api/api_base_core.h"
#include "core/api/api_exceptions.h"
#include "core/api/api_page_fetcher.h"
#include "core/api/end_points.h"
#include "core/api/extra_ca.h"
#include "core/state/app_restart.h"
#include "core/state/busy_indicator.h"
#include "core/state/root_message_registry.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_backend.h"
#include "core/store/store_keys.h"
#include "loopback_server.h"
#include "support/test_support.h"
#include "unit/state/await_result.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSslKey>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <set>

using awaiting::result;
using json = nlohmann::ordered_json;

namespace {

// Qt takes a plain function pointer as message handler, which cannot capture the fixture, so the
// collected lines are kept in a global.
QStringList g_diagnostics;
void captureDiagnostics(QtMsgType, const QMessageLogContext &, const QString &message) {
    g_diagnostics << message;
}

// Made of letters, digits, dots and an underscore, none of which need percent-encoding. The
// address checks below can therefore expect it unchanged in the query.
const QString kToken =
    QStringLiteral("eyJhbGciOi.J9eyJzdWIiOiIx.SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c");

// What a call ended with: "null", the JSON text of its result, or the name
// of the exception it threw.
std::string outcome(QCoro::Task<json> &&call) {
    try {
        const json value = result(std::move(call));
        return value.is_null() ? "null" : value.dump();
    } catch (const std::exception &e) {
        // The failure tests compare this text with an exception's class name, so what() has to
        // return exactly that name.
        return e.what();
    }
}

// Runs the client against a live loopback server. A test sets answer, makes a call and then
// compares the returned text, the requests the server logged, and the messages and restarts the
// client asked for. The two hooks installed in SetUp() record those instead of carrying them out.
class ApiClient : public ::testing::Test {
protected:
    void SetUp() override {
        g_diagnostics.clear();
        previousHandler = qInstallMessageHandler(captureDiagnostics);
        RootMessageRegistry::install(&messageOwner, [this](const QString &text) { messages << text; });
        AppRestart::install(&messageOwner, [this] { ++restarts; });
        // Clearing comes first, since it would otherwise remove the address saved next. It also
        // drops any token or user id left by an earlier test.
        result(LocalStorageCore().clear());
        result(LocalStorageCore().save(StoreKeys::appURL, server.baseUrl().toStdString()));
    }
    void TearDown() override {
        // The handler is restored before the loop, so a line logged during the checks cannot be
        // appended to the list being walked.
        qInstallMessageHandler(previousHandler);
        // Applies to each test of this fixture: neither the token nor a query that names one may
        // appear in the diagnostics, whichever way the calls ended.
        for (const QString &line : g_diagnostics) {
            EXPECT_FALSE(line.contains(kToken)) << line.toStdString();
            EXPECT_FALSE(line.contains("token=")) << line.toStdString();
        }
    }

    // Calls the endpoint with the busy overlay shown, as screens do, and
    // checks that the call dismissed it whichever way it ended.
    std::string call(const QString &endPoint, json body = json::object()) {
        BusyIndicator::instance().show();
        // A client is created for each call, after the test has stored its settings, so a test can
        // point appURL at another server just before calling.
        ApiBaseCore api = result(ApiBaseCore::create());
        const std::string ended = outcome(api.postHTTP(endPoint, std::move(body)));
        EXPECT_FALSE(BusyIndicator::instance().isShowing()) << "overlay left on after " << ended;
        return ended;
    }

    // The same text serves as access and refresh token. Without an argument no user id is stored,
    // which some tests need in order to see what is sent in its place.
    void signIn(std::optional<int> userId) {
        result(JwtTokenHelper().saveNewJwtTokens(kToken, kToken));
        if (userId)
            result(LocalStorageCore().save(StoreKeys::userID, *userId));
    }

    QtMessageHandler previousHandler = nullptr;
    QObject messageOwner;
    QStringList messages;
    int restarts = 0;
    // Copied by the server's handler for each request, so a test can change it between two calls.
    // Left untouched it yields the empty object "{}". It is declared before the server, which
    // therefore goes first on destruction.
    LoopbackServer::Answer answer;
    LoopbackServer server{[this](const LoopbackServer::Request &) { return answer; }};
};

} // namespace

TEST(EndPoints, CatalogueHasSixtyOneDistinctNamesAndThreeGets) {
    // The set drops repeated names, so a duplicate in the catalogue would bring the size below 61.
    std::set<std::string> names;
    int gets = 0;
    for (const auto &endPoint : EndPoints::all) {
        names.insert(endPoint.name);
        // The comparison adds 1 for a GET and 0 otherwise.
        gets += endPoint.method == EndPoints::Method::Get;
    }
    EXPECT_EQ(names.size(), 61u);
    EXPECT_EQ(gets, 3);
    EXPECT_TRUE(names.count("user_view_remove") && names.count("register") && names.count("terms"));
}

TEST_F(ApiClient, SuccessReturnsTheObjectWithJsonHeaders) {
    answer.body = R"({"stat":"ok","b":1,"a":2})";
    // The expected text keeps b before a: the ordered JSON type preserves the order of the answer,
    // where a sorting one would put a first.
    EXPECT_EQ(call(EndPoints::login, {{"email", "x@y.z"}}), R"({"stat":"ok","b":1,"a":2})");
    ASSERT_EQ(server.requests.size(), 1u);
    const auto &sent = server.requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/win/3/login");
    EXPECT_EQ(sent.headers.value("accept"), "application/json");
    EXPECT_EQ(sent.headers.value("content-type"), "application/json");
    EXPECT_EQ(json::parse(sent.body.toStdString()), json({{"email", "x@y.z"}}));
    EXPECT_TRUE(messages.isEmpty());
}

// One row of the failure table: the answer the server gives, the text outcome() must return for
// it, and the message bar it may cause. The name becomes part of the test's name.
struct FailureRow {
    const char *name;
    LoopbackServer::Answer answer;
    std::string ends;
    QString message; // empty: no message bar
};
// GoogleTest prints a parameter through this operator, so a failing row is reported by its name.
std::ostream &operator<<(std::ostream &out, const FailureRow &row) {
    return out << row.name;
}

class ApiFailureRows : public ApiClient, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(ApiFailureRows, MapToExceptionMessageOrEmptyResult) {
    answer = GetParam().answer;
    EXPECT_EQ(call(EndPoints::userInfo), GetParam().ends);
    if (GetParam().message.isEmpty())
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    else
        EXPECT_EQ(messages, QStringList{GetParam().message});
    // None of these rows ends the session. The status that does, 802, has tests of its own below.
    EXPECT_EQ(restarts, 0);
}

using Mode = LoopbackServer::Answer::Mode;
// The statuses 800, 808 and 1000 lie outside the usual HTTP range and each map to an exception,
// and of all rows only 800 brings a message. HTTP 500 and 404 give a null result without an
// exception, even when the body holds an object, and so does an empty body with 200. A body that
// is not JSON and a closed connection both end in BadRequestException. The lambda turns the row
// names into test names, so they must consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ApiFailureRows,
    ::testing::Values(
        FailureRow{"SignInNeeded",
                   {Mode::Respond, 800, R"({"stat":"no"})"},
                   "BadRequestException",
                   QStringLiteral("ابتدا به حساب کاربری خود وارید شوید")},
        FailureRow{"NoSuchEndPoint", {Mode::Respond, 808, "{}"}, "NotFoundEndPointException", {}},
        FailureRow{"ServerError", {Mode::Respond, 1000, "{}"}, "InternalServerErrorException", {}},
        FailureRow{"Http500", {Mode::Respond, 500, R"({"error":"x"})"}, "null", {}},
        FailureRow{"Http404", {Mode::Respond, 404, ""}, "null", {}},
        FailureRow{"BodyNotJson", {Mode::Respond, 200, "<html>oops</html>"}, "BadRequestException", {}},
        FailureRow{"EmptyBody", {Mode::Respond, 200, ""}, "null", {}},
        FailureRow{"ClosedWithoutAnswer", {Mode::Close, 0, {}}, "BadRequestException", {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ApiClient, SessionEndedLogsOutRestartsAndFails) {
    signIn(125);
    // A sign-in keeps the download path when it clears the store, but the end of a session does
    // not. Saving one here lets the loop below check that it goes too.
    result(LocalStorageCore().save(StoreKeys::downloadPath, "/tmp/x"));
    answer = {Mode::Respond, 802, "{}"};
    EXPECT_EQ(call(EndPoints::profile), "UnauthorizedException");
    for (const char *key : {StoreKeys::appURL, StoreKeys::accessTokenKey, StoreKeys::refreshTokenKey,
                            StoreKeys::userID, StoreKeys::downloadPath})
        EXPECT_FALSE(result(LocalStorageCore().exist(key))) << key;
    // The restart may come after the call has already failed, so it is waited for, and the message
    // after it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return restarts == 1; }));
    // Told on the rebuilt screens why they are signed out.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{QStringLiteral("نشست شما به پایان رسیده است؛ لطفا دوباره وارد شوید")});

    // The base address outlives the cleared store until the next start.
    ApiBaseCore after = result(ApiBaseCore::create());
    // The stored address was removed above, so the new client can only have it from memory.
    EXPECT_EQ(after.baseUrl(), server.baseUrl());
}

TEST_F(ApiClient, SessionEndedWithAFailingStoreStopsTheLogoutButStillFails) {
    signIn(125);
    // Writes out what is pending, so that the file exists and can be removed in the next step.
    ASSERT_TRUE(StoreBackend::instance().flush());
    // The store file can no longer be replaced: clearing the store fails.
    const QString storeFile = StoreBackend::instance().filePath();
    ASSERT_TRUE(QFile::remove(storeFile));
    // A directory takes over the name of the store file, and the entry inside keeps it from being
    // empty, so that a file cannot simply be moved over it.
    ASSERT_TRUE(QDir().mkpath(storeFile + "/blocker"));
    // The count belongs to the whole process and may include restarts from other tests, so it is
    // compared with its earlier value.
    const int restartsBefore = AppRestart::restartCount();
    answer = {Mode::Respond, 802, "{}"};
    EXPECT_EQ(call(EndPoints::profile), "UnauthorizedException");
    // Lets a queued restart run, if there is one, before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(AppRestart::restartCount(), restartsBefore) << "the restart is skipped after a failed step";
    EXPECT_EQ(restarts, 0);
    // The pattern is anchored at the start, and exactly one line may match, so the failure has to
    // be reported once and not repeated.
    EXPECT_TRUE(
        g_diagnostics.filter(QRegularExpression("^Error The local store could not be cleared")).size() == 1)
        << g_diagnostics.join('\n').toStdString();
    // Removes the directory again so that the store can write its file in later tests.
    QDir(storeFile).removeRecursively();
}

TEST_F(ApiClient, RefusedConnectionIsABadRequestWithoutMessage) {
    quint16 closedPort = 0;
    {
        // Port 0 lets the system choose a free port. The number is read while the probe listens;
        // leaving the block closes it, so nothing answers there when the client connects.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    result(LocalStorageCore().save(
        StoreKeys::appURL, QStringLiteral("http://127.0.0.1:%1/win/3/").arg(closedPort).toStdString()));
    EXPECT_EQ(call(EndPoints::userInfo), "BadRequestException");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ApiClient, SilentServerTimesOutWithTheConnectionMessage) {
    // The normal limits are checked first, because the next line replaces them.
    EXPECT_EQ(ApiBaseCore::opts().connectTimeout, std::chrono::seconds(30));
    EXPECT_EQ(ApiBaseCore::opts().receiveTimeout, std::chrono::seconds(30));
    // The server accepts the connection and stays silent, so the limit of 300 ms for receiving is
    // the one that runs out. The connect limit is longer and does not come into play.
    ApiBaseCore::setTimeoutsForTesting(std::chrono::milliseconds(2000), std::chrono::milliseconds(300));
    answer.mode = Mode::Silent;
    EXPECT_EQ(call(EndPoints::userInfo), "NoInternetConnectionException");
    EXPECT_EQ(messages, QStringList{QStringLiteral("اینترنت خود را بررسی کنید")});
    // One request in the log shows that a timeout is not followed by another attempt.
    EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(ApiClient, WithoutATokenNothingOfTheSessionIsSent) {
    call(EndPoints::userInfo, {{"a", "1"}});
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].target, "/win/3/user_info");
    const json body = json::parse(server.requests[0].body.toStdString());
    // The keys have to be absent from the body, not merely empty, and the exact target above rules
    // out a query in the address.
    EXPECT_FALSE(body.contains("token"));
    EXPECT_FALSE(body.contains("user_id"));
}

TEST_F(ApiClient, TokenAndUserIdGoIntoAddressAndBody) {
    struct Case {
        std::optional<json> storedId;
        QString endPoint;
        QByteArray target;
        std::string bodyId;
    };
    const QByteArray query = "token=" + kToken.toLatin1();
    // A user id counts only when it is stored as an integer; a missing one and the text "125" are
    // both sent as 0. In the last row the endpoint already has a query, so the session is joined
    // with & and not with a second question mark.
    const Case cases[] = {
        {json(125), "user_info", "/win/3/user_info?" + query + "&user_id=125", "125"},
        {std::nullopt, "user_info", "/win/3/user_info?" + query + "&user_id=0", "0"},
        {json("125"), "user_info", "/win/3/user_info?" + query + "&user_id=0", "0"}, // not an integer
        {json(7), "comments?sort=new", "/win/3/comments?sort=new&" + query + "&user_id=7", "7"},
    };
    // Stores the tokens alone, since each row sets or removes the user id itself.
    signIn(std::nullopt);
    for (const Case &c : cases) {
        // Empties the log so that index 0 is the request of the current row.
        server.requests.clear();
        // A row without an id must remove the one left by the row before it, here 125, or it would
        // test the wrong state.
        if (c.storedId)
            result(LocalStorageCore().save(StoreKeys::userID, *c.storedId));
        else
            result(LocalStorageCore().remove(StoreKeys::userID));
        call(c.endPoint, {{"a", "1"}});
        ASSERT_EQ(server.requests.size(), 1u);
        EXPECT_EQ(server.requests[0].target, c.target);
        // In the body the user id is text, although the store holds a number. The ordered type
        // also compares the order of keys, so the session fields have to follow the caller's own.
        EXPECT_EQ(json::parse(server.requests[0].body.toStdString()),
                  json({{"a", "1"}, {"token", kToken.toStdString()}, {"user_id", c.bodyId}}));
    }
}

TEST_F(ApiClient, GetCarriesTheSessionInTheAddressOnly) {
    signIn(9);
    // Uses the client directly, because the helper above always posts.
    ApiBaseCore api = result(ApiBaseCore::create());
    EXPECT_EQ(outcome(api.getHTTP(EndPoints::splash)), "{}");
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].method, "GET");
    EXPECT_EQ(server.requests[0].target, "/win/3/splash?token=" + kToken.toLatin1() + "&user_id=9");
    EXPECT_TRUE(server.requests[0].body.isEmpty());
}

TEST_F(ApiClient, ATokenThatWouldChangeTheQueryIsPercentEncoded) {
    // Left unencoded, this token would add a second user_id to the query, and everything from the
    // # on would be cut off as a fragment.
    result(JwtTokenHelper().saveNewJwtTokens("a&user_id=1#x y", "r"));
    call(EndPoints::userInfo);
    ASSERT_EQ(server.requests.size(), 1u);
    // The characters &, =, # and the space appear as %26, %3D, %23 and %20, so the whole token
    // stays one value. The user id is 0 because none was stored.
    EXPECT_EQ(server.requests[0].target, "/win/3/user_info?token=a%26user_id%3D1%23x%20y&user_id=0");
}

namespace {

// A self-signed certificate for 127.0.0.1, made with the openssl tool.
struct TestCertificate {
    QString certPath;
    QSslConfiguration serverConfig;
};

// Returns nothing when the tool cannot be run, reports an error or leaves files that cannot be
// read. The tests assert on the result before using it.
std::optional<TestCertificate> makeCertificate() {
    const QString dir = testsupport::scratchDir() + "/tls";
    QDir().mkpath(dir);
    QProcess openssl;
    // The key is written without a passphrase so that it can be loaded without one. The
    // subjectAltName entry matches the address the client connects to, which leaves trust in the
    // issuer as the one point on which the two TLS tests differ.
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                              "-nodes", "-keyout", dir + "/key.pem", "-out", dir + "/cert.pem", "-days", "2",
                              "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    // waitForFinished() is also false when the program never started, so the exit code is looked
    // at only after a real run.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return std::nullopt;
    QFile keyFile(dir + "/key.pem");
    if (!keyFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QSslKey key(keyFile.readAll(), QSsl::Ec);
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(dir + "/cert.pem");
    if (key.isNull() || certs.isEmpty())
        return std::nullopt;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certs.first());
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone); // the server asks no client certificate
    return TestCertificate{dir + "/cert.pem", config};
}

} // namespace

TEST_F(ApiClient, UntrustedCertificateIsNeverAccepted) {
    const auto certificate = makeCertificate();
    ASSERT_TRUE(certificate);
    LoopbackServer tlsServer([](const LoopbackServer::Request &) { return LoopbackServer::Answer{}; },
                             certificate->serverConfig);
    result(LocalStorageCore().save(StoreKeys::appURL, tlsServer.baseUrl().toStdString()));
    // With a session stored, a request that got through would carry the token, which gives the
    // empty request log below its weight.
    signIn(3);
    // The server would answer "{}" to a request that reached it, so this result shows that the
    // connection failed earlier.
    EXPECT_EQ(call(EndPoints::userInfo), "BadRequestException");
    EXPECT_TRUE(tlsServer.requests.empty()) << "nothing may reach a server that failed verification";
    EXPECT_TRUE(messages.isEmpty());
}

// The extra authority is installed at start, before the first TLS connection
// (as the program does); the same kind of server is then trusted.
TEST_F(ApiClient, CertificateFromTheExtraAuthoritySettingIsTrusted) {
    const auto certificate = makeCertificate();
    ASSERT_TRUE(certificate);
    // The certificate signed itself, so the same file can serve as its own authority. The variable
    // has to be set before the install call, whose return value of 1 is the number of certificates
    // added.
    qputenv("TARNIX_EXTRA_CA", certificate->certPath.toUtf8());
    EXPECT_EQ(installExtraCaCertificates(), 1);
    LoopbackServer tlsServer([](const LoopbackServer::Request &) { return LoopbackServer::Answer{}; },
                             certificate->serverConfig);
    result(LocalStorageCore().save(StoreKeys::appURL, tlsServer.baseUrl().toStdString()));
    EXPECT_EQ(call(EndPoints::userInfo), "{}");
    EXPECT_EQ(tlsServer.requests.size(), 1u);
    qunsetenv("TARNIX_EXTRA_CA");
}

TEST_F(ApiClient, PagedListsFetchThroughTheClientAndFailOnAnEmptyResult) {
    using Tickets = ListController<std::string>;
    // An answer without items gives an empty page and not an error, because value() falls back to
    // an empty array.
    const PageParser<std::string> parse = [](const json &data) {
        ListPage<std::string> page;
        for (const json &item : data.value("items", json::array()))
            page.items.push_back(item.get<std::string>());
        return page;
    };
    ListConfig config;
    config.name = "tickets";
    config.pageSize = 100;
    config.end = EndRule::OnePageOnly;
    // The list adds the paging fields to the status parameter, and the fetcher supplies the
    // endpoint, the text shown on failure and the parser.
    Tickets list(config, QueryParams{{"status", "open"}},
                 apiPageFetcher<std::string>(EndPoints::ticketList, "Failed to load tickets", parse));

    answer.body = R"({"items":["a","b"]})";
    result(list.fetchData());
    ASSERT_EQ(server.requests.size(), 1u);
    // The page number and the page size of 100 go out as text, ahead of the list's own parameter.
    EXPECT_EQ(json::parse(server.requests[0].body.toStdString()),
              json({{"page", "1"}, {"per_page", "100"}, {"status", "open"}}));
    EXPECT_EQ(list.items(), (std::vector<std::string>{"a", "b"}));

    answer = {Mode::Respond, 500, "{}"}; // empty result: the page fails, the items stay
    // The client returns null for status 500 instead of throwing, as in the failure table, so it
    // is the fetcher that has to turn the missing result into its error text.
    result(list.fetchData());
    EXPECT_EQ(list.state(), LoadState::Failed);
    EXPECT_EQ(list.errorMessage(), "Failed to load tickets");
    EXPECT_EQ(list.items().size(), 2u);
    EXPECT_FALSE(BusyIndicator::instance().isShowing());
}

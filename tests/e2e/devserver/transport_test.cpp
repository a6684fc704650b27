// Envelope, service statuses, fault switches, byte ranges and download links
// of the stand-in, over real loopback HTTP.
#include "devserver/dev_server_process.h"
#include "http_helper.h"

#include "build_settings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QUrlQuery>
#include <gtest/gtest.h>
#include <sodium.h>

namespace {

// One server process serves the whole suite, because starting it for each test would be slow,
// while gtest builds a new fixture object, and so a new Http, per test. What a test changes on the
// server therefore outlives it until SetUp sends the next reset.
class TransportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new DevServerProcess;
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override { server->control("reset"); }

    // Joins without adding a slash, so endpoint names are given without a leading one:
    // api("splash") requests the path /win/3/splash, the prefix used for the status faults below.
    // The file helper joins in the same way.
    QString api(const QString &endpoint) const { return server->apiBaseUrl() + endpoint; }
    QString file(const QString &path) const { return server->mainAddress() + path; }

    // Signs in the sample account and returns its token and user id.
    std::pair<QString, QString> signIn() {
        const HttpAnswer a =
            http.postJson(api("login"), R"({"username":"demo","password":"demo1234","captcha":"4729"})");
        // A missing or non-text field becomes an empty string, so a refused login gives an empty
        // token instead of an error here. Tests that depend on the session check for that or fail
        // at their next status.
        const QJsonObject o = QJsonDocument::fromJson(a.body).object();
        return {o.value("token").toString(), o.value("user_id").toString()};
    }

    // A body that is not a JSON object gives an empty object, so looking up a field in it is
    // harmless and returns an empty value.
    static QJsonObject object(const HttpAnswer &a) { return QJsonDocument::fromJson(a.body).object(); }

    static DevServerProcess *server;
    Http http;
};

DevServerProcess *TransportTest::server = nullptr;

TEST_F(TransportTest, ServiceStatusesAndTheEnvelope) {
    // Unknown endpoint names: 808 with a Persian message.
    const HttpAnswer unknown = http.postJson(api("no_such_endpoint"), "{}");
    EXPECT_EQ(unknown.status, 808);
    EXPECT_FALSE(object(unknown).value("error_message").toString().isEmpty());

    // An endpoint that needs a user: 800 without a token.
    EXPECT_EQ(http.postJson(api("user_info"), "{}").status, 800);

    // With a valid token (in the query string or in the body) it answers.
    const auto [token, userId] = signIn();
    ASSERT_FALSE(token.isEmpty());
    EXPECT_EQ(http.postJson(api("user_info?token=" + token + "&user_id=" + userId), "{}").status, 200);
    // The same credentials as in the query string above, now in the JSON body. This body is sent
    // again after the revocation, so the change from 200 to 802 can only come from the token's
    // state.
    const QByteArray body = QJsonDocument(QJsonObject{{"token", token}, {"user_id", userId}}).toJson();
    EXPECT_EQ(http.postJson(api("user_info"), body).status, 200);

    // A token ended on the server: 802, also on endpoints that work without a user.
    server->control("revoke", {{"token", token}});
    EXPECT_EQ(http.postJson(api("user_info"), body).status, 802);
    // The splash endpoint answers 200 without any token in the tests below; sending an ended one
    // is what turns it into 802.
    EXPECT_EQ(http.get(api("splash?token=" + token + "&user_id=" + userId)).status, 802);
    // A session that ran out ends the same way.
    const auto [second, secondUser] = signIn();
    EXPECT_EQ(http.postJson(api("user_info?token=" + second + "&user_id=" + secondUser), "{}").status, 200);
    // The session has just answered 200, so the 802 that follows comes from the expiry and not
    // from a failed sign-in.
    server->control("revoke", {{"token", second}, {"expire", true}});
    EXPECT_EQ(http.postJson(api("user_info?token=" + second + "&user_id=" + secondUser), "{}").status, 802);
    // A token nobody issued is no session either.
    EXPECT_EQ(http.postJson(api("user_info?token=forged&user_id=1"), "{}").status, 802);
}

TEST_F(TransportTest, MalformedRequestsGetTheErrorEnvelope) {
    // The first two bodies fail as documents: one is broken syntax, the other valid JSON with an
    // array at the top. The last two are proper objects whose id has the wrong type or is not a
    // number.
    for (const QByteArray &body : {QByteArray("{not json"), QByteArray("[1,2]"),
                                   QByteArray(R"({"id":{"x":1}})"), QByteArray(R"({"id":"abc"})")}) {
        SCOPED_TRACE(body.toStdString());
        const HttpAnswer a = http.postJson(api("single"), body);
        EXPECT_EQ(a.status, 400);
        EXPECT_NE(object(a).value("stat").toString(), "ok");
        EXPECT_FALSE(object(a).value("error_message").toString().isEmpty());
    }
    // Still serving afterwards.
    EXPECT_EQ(http.get(api("splash")).status, 200);
}

TEST_F(TransportTest, StatusFaultsFireCountTimesOnTheirPrefixOnly) {
    for (int status : {800, 802, 808, 1000, 500}) {
        SCOPED_TRACE(status);
        // A count of 2 means the next two matching requests fail. Each round uses up its own fault
        // before the next status is set, so the rounds do not mix.
        server->control("fault", {{"status", status}, {"count", 2}, {"path_prefix", "/win/3/splash"}});
        // Sent while both failures are still pending: the two splash requests after it must still
        // fail, which shows that a request outside the prefix does not use up the count.
        EXPECT_EQ(http.postJson(api("search"), "{}").status, 200); // other path untouched
        EXPECT_EQ(http.get(api("splash")).status, status);
        EXPECT_EQ(http.get(api("splash")).status, status);
        EXPECT_EQ(http.get(api("splash")).status, 200); // used up
    }
}

// Each fault here has a count of 1 and no path prefix, so it is spent on the very next request.
// Keep the request under test directly after its control call; another request in between would
// take the fault instead.
TEST_F(TransportTest, BodyFaults) {
    // Not JSON: a 200 with an HTML page.
    server->control("fault", {{"not_json", true}, {"count", 1}});
    const HttpAnswer html = http.get(api("splash"));
    EXPECT_EQ(html.status, 200);
    // fromJson returns a null document when parsing fails, which is how the HTML page is told from
    // JSON.
    EXPECT_TRUE(QJsonDocument::fromJson(html.body).isNull());

    // A delayed answer still arrives complete.
    server->control("fault", {{"delay_ms", 50}, {"count", 1}});
    EXPECT_EQ(http.get(file("files/blob/2000")).body.size(), 2000);

    // A cut connection delivers no more than the bytes before the cut. (Qt
    // does not always report the early close as an error, so the short body
    // is what is checked.)
    server->control("fault", {{"drop_after_bytes", 1000}, {"count", 1}});
    const HttpAnswer cut = http.get(file("files/blob/300000"));
    EXPECT_LE(cut.body.size(), 1000);

    // A throttled body is complete and identical.
    const HttpAnswer full = http.get(file("files/blob/20000"));
    // The reference body is fetched before this call, otherwise the throttle would be spent on it.
    // At 400000 bytes per second, 20000 bytes take about 50 ms, so the test stays short.
    server->control("fault", {{"rate_bytes_per_s", 400000}, {"count", 1}});
    EXPECT_EQ(http.get(file("files/blob/20000")).body, full.body);

    // Bad fault settings are refused.
    EXPECT_TRUE(server->control("fault", {{"status", "800"}}).contains("error"));
    // Above, the status is a known number but given as text; here the chain name is unknown. Both
    // must come back with an error field.
    EXPECT_TRUE(server->control("fault", {{"chain", "nonsense"}}).contains("error"));
}

TEST_F(TransportTest, ByteRanges) {
    const HttpAnswer whole = http.get(file("files/blob/1000"));
    ASSERT_EQ(whole.status, 200);
    ASSERT_EQ(whole.body.size(), 1000);
    EXPECT_EQ(whole.header("accept-ranges"), "bytes");

    // One Range header and the answer expected for it. The fields first and length cut the
    // matching slice out of the whole body; for a 416 they are not used and stay 0.
    struct Case {
        QByteArray range;
        int status;
        QByteArray contentRange;
        int first;
        int length;
    };
    // The file has 1000 bytes, so valid offsets run from 0 to 999 and both ends of a range are
    // included. "bytes=500-5000" is cut at 999 and gives 500 bytes; "bytes=-10" means the last
    // ten, 990 to 999. "bytes=1000-" starts one past the end, so it gets 416 and only the total
    // size in Content-Range.
    const std::vector<Case> cases = {
        {"bytes=990-", 206, "bytes 990-999/1000", 990, 10},
        {"bytes=0-99", 206, "bytes 0-99/1000", 0, 100},
        {"bytes=500-5000", 206, "bytes 500-999/1000", 500, 500},
        {"bytes=-10", 206, "bytes 990-999/1000", 990, 10},
        {"bytes=1000-", 416, "bytes */1000", 0, 0},
        {"bytes=5000-6000", 416, "bytes */1000", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.range.toStdString());
        const HttpAnswer a = http.get(file("files/blob/1000"), {{"Range", c.range}});
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.header("content-range"), c.contentRange);
        if (c.status == 206) {
            EXPECT_EQ(a.body, whole.body.mid(c.first, c.length));
        }
    }

    // A server that ignores Range answers 200 with the whole file.
    server->control("fault", {{"ignore_range", true}, {"count", 1}});
    // The same range as in the first case, which gave 206 with ten bytes; the fault alone makes
    // the difference.
    const HttpAnswer ignored = http.get(file("files/blob/1000"), {{"Range", "bytes=990-"}});
    EXPECT_EQ(ignored.status, 200);
    EXPECT_EQ(ignored.body, whole.body);

    // Paths outside the media folder are not served.
    EXPECT_EQ(http.get(file("media/../fixtures/splash.json")).status, 404);
}

TEST_F(TransportTest, SignedGatewayLinks) {
    // The server makes the link itself, so the test needs no knowledge of how the hash is built.
    // The changed links below are derived from this good one, so each differs from a working link
    // in one respect.
    const QString good =
        server->control("sign", {{"url", "/files/blob/3000"}, {"ttl", 600}}).value("link").toString();
    ASSERT_TRUE(good.contains("/links/"));
    const QUrlQuery query(QUrl(good).query());
    EXPECT_TRUE(query.hasQueryItem("hash") && query.hasQueryItem("expire") && query.hasQueryItem("url"));
    const HttpAnswer ok = http.get(good);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body.size(), 3000);
    EXPECT_EQ(http.get(good, {{"Range", "bytes=2990-"}}).status, 206);

    // Another file under the same hash, a changed expiry, a forged hash, an expired link.
    QString otherFile = good;
    // The path can stand in the link percent-encoded or plain, so both spellings are replaced. The
    // assertion after it makes sure something did change; an untouched link would still be valid.
    otherFile.replace("blob%2F3000", "blob%2F3001").replace("blob/3000", "blob/3001");
    ASSERT_NE(otherFile, good);
    EXPECT_EQ(http.get(otherFile).status, 403);
    QUrl later(good);
    QUrlQuery changed(later.query());
    // addQueryItem appends a second pair and does not overwrite, so the old expiry has to be
    // removed first.
    changed.removeQueryItem("expire");
    changed.addQueryItem(
        "expire",
        QString::number(QUrlQuery(QUrl(good).query()).queryItemValue("expire").toLongLong() + 1000));
    later.setQuery(changed);
    EXPECT_EQ(http.get(later.toString()).status, 403);
    QString forged = good;
    // Only the first four hex digits change, so the hash keeps its length and form and is refused
    // for its value.
    forged.replace(QRegularExpression("hash=[0-9a-f]{4}"), "hash=0000");
    EXPECT_EQ(http.get(forged).status, 403);
    // The negative ttl puts the expiry in the past while the hash comes from the server itself, so
    // this link is refused for its age alone.
    const QString expired =
        server->control("sign", {{"url", "/files/blob/3000"}, {"ttl", -10}}).value("link").toString();
    EXPECT_EQ(http.get(expired).status, 403);
}

TEST_F(TransportTest, RedirectChainsChallengesAndBearerLinks) {
    // A chain of three redirects, followed by hand.
    QString address = file("redirect/3/files/blob/100");
    int hops = 0;
    HttpAnswer a;
    // The redirects are visible here as 302 answers, so the loop follows and counts them. Three
    // 302 answers raise hops to 3, and the fourth request gets the file and ends the loop.
    for (;;) {
        a = http.get(address);
        if (a.status != 302)
            break;
        // Resolving against the current address makes both relative and absolute Location values
        // work.
        address = QUrl(address).resolved(QUrl(QString::fromUtf8(a.header("location")))).toString();
        ++hops;
    }
    EXPECT_EQ(hops, 3);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body.size(), 100);

    // A cookie challenge of two rounds: same address until the cookie is sent.
    const QString gate = file("challenge/2/files/blob/100");
    QByteArray cookie;
    int rounds = 0;
    // The first request has no cookie and is sent back to the same address with one, so rounds is
    // 1. The second sends that cookie and gets another, so rounds is 2. The third is sent on to
    // the file itself, and the loop ends.
    for (;;) {
        std::map<QByteArray, QByteArray> headers;
        if (!cookie.isEmpty())
            headers["Cookie"] = cookie;
        a = http.get(gate, headers);
        ASSERT_EQ(a.status, 302);
        const QString location =
            QUrl(gate).resolved(QUrl(QString::fromUtf8(a.header("location")))).toString();
        if (location != gate) {
            EXPECT_EQ(location, file("files/blob/100"));
            break;
        }
        ASSERT_FALSE(a.header("set-cookie").isEmpty());
        // Only the name=value part before the first semicolon belongs in a Cookie header; the rest
        // are attributes for the client. Each round replaces the cookie from the round before.
        cookie = a.header("set-cookie").split(';').first();
        // The limit turns a challenge that never lets the client through into a failure instead of
        // an endless loop.
        ASSERT_LT(++rounds, 10);
    }
    EXPECT_EQ(rounds, 2);

    // Bearer-protected files: refused without a valid session token.
    EXPECT_EQ(http.get(file("protected/files/blob/100")).status, 401);
    EXPECT_EQ(http.get(file("protected/files/blob/100"), {{"Authorization", "Bearer forged"}}).status, 401);
    const auto [token, userId] = signIn();
    const HttpAnswer allowed =
        http.get(file("protected/files/blob/100"), {{"Authorization", "Bearer " + token.toUtf8()}});
    EXPECT_EQ(allowed.status, 200);
    EXPECT_EQ(allowed.body.size(), 100);

    // Only the API host has them.
    QNetworkRequest onConfigHost(QUrl("https://" + server->configHost() + "/protected/files/blob/100"));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // The server's own CA is added to the default ones so that the TLS handshake succeeds. The
    // token is the one that just gave 200, so the 404 is down to the host.
    ssl.addCaCertificates(QSslCertificate::fromPath(server->caPath()));
    onConfigHost.setSslConfiguration(ssl);
    onConfigHost.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    EXPECT_EQ(http.run("GET", onConfigHost).status, 404);

    // The cross-host redirect leads to the same server under another host name.
    const HttpAnswer elsewhere = http.get(file("elsewhere/files/blob/100"));
    EXPECT_EQ(elsewhere.status, 302);
    EXPECT_TRUE(elsewhere.header("location").startsWith("http://localhost:"));
}

TEST_F(TransportTest, InstallerSignatures) {
    // sodium_init returns 0 the first time, 1 when the library is already initialised and -1 on
    // failure, so 1 must pass too.
    ASSERT_GE(sodium_init(), 0);
    const QByteArray keyHex = BuildSettings::installerPublicKeyHex;
    if (keyHex.isEmpty())
        GTEST_SKIP() << "no development installer key (scripts/setup creates it)";
    const QByteArray publicKey = QByteArray::fromHex(keyHex);
    ASSERT_EQ(publicKey.size(), crypto_sign_PUBLICKEYBYTES);
    // Fetches an installer and its detached signature and checks them against the development key.
    // The length check must come first, because the verify function takes no signature length and
    // reads crypto_sign_BYTES bytes from the pointer.
    auto verifies = [&](const QString &name) {
        const HttpAnswer installer = http.get(file("installer/" + name));
        const HttpAnswer signature = http.get(file("installer/" + name + ".sig"));
        EXPECT_EQ(installer.status, 200);
        EXPECT_EQ(signature.body.size(), crypto_sign_BYTES);
        if (signature.body.size() != crypto_sign_BYTES)
            return false;
        return crypto_sign_verify_detached(
                   reinterpret_cast<const unsigned char *>(signature.body.constData()),
                   reinterpret_cast<const unsigned char *>(installer.body.constData()),
                   static_cast<unsigned long long>(installer.body.size()),
                   reinterpret_cast<const unsigned char *>(publicKey.constData())) == 0;
    };
    EXPECT_TRUE(verifies("tarnix-setup.sh"));
    // The signature's length is still expected to be right inside the lambda, so false here means
    // the signature does not match, not that it is absent.
    EXPECT_FALSE(verifies("tarnix-setup-badsig.sh"));
}

} // namespace

namespace {

// The generated media (scripts/setup runs devserver/scripts/generate_media)
// are what the catalogue's addresses point at.
TEST_F(TransportTest, CatalogueAddressesPointAtGeneratedMedia) {
    if (!QFile::exists(qEnvironmentVariable("TARNIX_SOURCE_DIR") + "/devserver/media/.generated-v4"))
        GTEST_SKIP() << "sample media not generated (run scripts/setup)";
    // Playable versions come only to a subscriber.
    const QJsonObject login =
        object(http.postJson(api("login"), R"({"username":"demo","password":"demo1234","captcha":"4729"})"));
    // The two-argument arg call fills both places in one pass, so a percent sign in the token
    // would not be taken for a placeholder.
    const QString session = QStringLiteral(R"({"id":"2001","token":"%1","user_id":"%2"})")
                                .arg(login.value("token").toString(), login.value("user_id").toString());
    const QJsonObject title = object(http.postJson(api("single"), session.toUtf8()));
    QStringList addresses{title.value("poster").toString(), title.value("cover").toString(),
                          title.value("trailer_url").toString()};
    const QJsonArray seasons = title.value("play_online_series").toArray();
    ASSERT_FALSE(seasons.isEmpty());
    ASSERT_GE(seasons[0].toArray().size(), 1);
    // The nesting is season, then episode, then the episode's entries. The version object is read
    // from index 2, so at least three entries are needed.
    ASSERT_GE(seasons[0].toArray()[0].toArray().size(), 3);
    const QJsonObject version = seasons[0].toArray()[0].toArray()[2].toObject();
    // A field missing from the version adds an empty address, which the loop below then requests
    // and reports, so nothing is passed over silently.
    for (const char *key : {"url", "en_vtt", "fa_vtt", "aac", "vtt"})
        addresses << version.value(key).toString();
    addresses << object(http.get(api("splash"))).value("captcha_url").toString();
    for (const QString &address : addresses) {
        SCOPED_TRACE(address.toStdString());
        // Both ends count, so 0-15 is 16 bytes. That proves the file exists, is long enough and
        // supports ranges, without loading a whole video.
        const HttpAnswer head = http.get(address, {{"Range", "bytes=0-15"}});
        EXPECT_EQ(head.status, 206);
        EXPECT_EQ(head.body.size(), 16);
    }
    const HttpAnswer captions = http.get(version.value("fa_vtt").toString());
    EXPECT_TRUE(captions.body.startsWith("WEBVTT"));
    EXPECT_TRUE(captions.header("content-type").startsWith("text/vtt"));
}

} // namespace

namespace {

TEST_F(TransportTest, WebPagesTheProgramOpensInTheBrowser) {
    // The empty path is the server's root page; two of the others carry a query string, which must
    // not stop the page from being found.
    for (const char *path : {"", "sign-up/?ref=DEMO7", "affiliate/signup", "pay/?plan=3"}) {
        SCOPED_TRACE(path);
        const HttpAnswer page = http.get(file(path));
        EXPECT_EQ(page.status, 200);
        EXPECT_TRUE(page.header("content-type").startsWith("text/html"));
    }
    // The referral code is shown, never markup from the address.
    const HttpAnswer hostile = http.get(file("sign-up/?ref=%3Cscript%3Ex%3C/script%3E"));
    // The address decodes to a script element around x. The raw tag must not appear in the page,
    // however the code is displayed.
    EXPECT_FALSE(hostile.body.contains("<script>"));
}

} // namespace

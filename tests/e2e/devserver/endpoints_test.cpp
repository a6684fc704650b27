// Walks the whole endpoint catalogue of the stand-in: every endpoint answers
// with the fields and JSON types the program reads, and the stateful ones
// (marks, lists, ratings, comments, tickets, notifications, requests, wallet,
// verification, recovery, one-time codes) change what later calls return.
#include "devserver/dev_server_process.h"
#include "http_helper.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// "key:t" checks one field; "list[].key:t" checks that field in every element
// of a list (which must not be empty); "a.b:t" goes into objects.
// Types: i integer, s text, b boolean, o object, a array.
void expectShape(const QJsonValue &root, const QString &spec, const std::string &where) {
    // The type is the letter after the last colon. "results[].genre[].key:i" becomes the path
    // "results[].genre[].key" with type i. With two results of three genres each, the walk goes
    // from one root to two results, to six genres, to six keys, and every one of the six is
    // checked.
    const auto colon = spec.lastIndexOf(':');
    const QString path = spec.left(colon);
    const QChar type = spec.at(colon + 1);
    std::vector<QJsonValue> values{root};
    for (const QString &part : path.split('.')) {
        std::vector<QJsonValue> next;
        const bool each = part.endsWith("[]");
        const QString key = each ? part.chopped(2) : part;
        for (const auto &v : values) {
            // toObject() on a value that is no object gives an empty object, and a missing key
            // gives an undefined value. A broken path therefore doesn't stop the walk but fails
            // the type check at the end.
            const QJsonValue child = v.toObject().value(key);
            if (each) {
                // An empty list must fail right here: it adds nothing to next, so the type check
                // below would have no values to look at and would pass silently.
                EXPECT_TRUE(child.isArray() && !child.toArray().isEmpty())
                    << where << ": " << key.toStdString() << " should be a non-empty list";
                for (const auto &e : child.toArray())
                    next.push_back(e);
            } else {
                next.push_back(child);
            }
        }
        values = next;
    }
    for (const auto &v : values) {
        bool ok = false;
        // A letter without a case leaves ok false, so a mistyped spec fails instead of passing
        // unchecked.
        switch (type.toLatin1()) {
        case 'i':
            // toInteger() gives 0 for a number that is not whole. So 7 compares equal to 7 and
            // passes, while 7.5 is compared with 0 and fails. A number sent as text already fails
            // isDouble().
            ok = v.isDouble() && v.toDouble() == static_cast<double>(v.toInteger());
            break;
        case 's':
            ok = v.isString();
            break;
        case 'b':
            ok = v.isBool();
            break;
        case 'o':
            ok = v.isObject();
            break;
        case 'a':
            ok = v.isArray();
            break;
        }
        EXPECT_TRUE(ok) << where << ": " << spec.toStdString() << " has the wrong type or is missing";
    }
}

// One server serves the whole suite, but each test begins with reset state and a fresh sign-in as
// demo. call() sends the request, and okCall() and refusal() add the expectation on stat. A test
// that needs to act signed out clears token, since call() adds the login only while token is set.
class EndpointsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new DevServerProcess;
        ASSERT_TRUE(server->start()) << server->errorText().toStdString();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        // Must come before the sign-in, so that the token belongs to the state the test will work
        // on. The tests compare exact counts and balances, which changes made by an earlier test
        // would shift.
        server->control("reset");
        // token is still empty at this point, so call() sends the login without any account
        // fields.
        const QJsonObject login =
            call("login", {{"username", "demo"}, {"password", "demo1234"}, {"captcha", "4729"}});
        token = login.value("token").toString();
        userId = login.value("user_id").toString();
        // A fatal failure in SetUp keeps the test body from running, where each call would
        // otherwise go out signed out and fail for the wrong reason.
        ASSERT_FALSE(token.isEmpty());
    }

    QJsonObject call(const QString &endpoint, QJsonObject body = {}, int expectedStatus = 200,
                     bool get = false) {
        // The login goes into both the body and the query. It replaces a token or user_id the
        // caller put into the body, so a test that wants to send its own values must clear token
        // first.
        if (!token.isEmpty()) {
            body["token"] = token;
            body["user_id"] = userId;
        }
        const QString url = server->apiBaseUrl() + endpoint +
                            (token.isEmpty() ? QString() : "?token=" + token + "&user_id=" + userId);
        // A GET carries no body, so the fields in it are dropped and only the login in the query
        // reaches the server.
        const HttpAnswer a = get ? http.get(url) : http.postJson(url, QJsonDocument(body).toJson());
        EXPECT_EQ(a.status, expectedStatus) << endpoint.toStdString() << ": " << a.body.toStdString();
        // An answer that is no JSON object becomes an empty one. Its stat is then empty, which
        // okCall() reports as a failure.
        return QJsonDocument::fromJson(a.body).object();
    }
    QJsonObject okCall(const QString &endpoint, const QJsonObject &body = {}) {
        const QJsonObject o = call(endpoint, body);
        EXPECT_EQ(o.value("stat").toString(), "ok")
            << endpoint.toStdString() << ": " << o.value("error_message").toString().toStdString();
        return o;
    }
    // Refusals are expected with HTTP status 200, like successes: only stat tells them apart. The
    // message is returned for tests that also want to see that the user gets a reason.
    QString refusal(const QString &endpoint, const QJsonObject &body = {}) {
        const QJsonObject o = call(endpoint, body);
        EXPECT_NE(o.value("stat").toString(), "ok") << endpoint.toStdString();
        return o.value("error_message").toString();
    }

    static DevServerProcess *server;
    Http http;
    QString token;
    QString userId;
};

DevServerProcess *EndpointsTest::server = nullptr;

// body is JSON text, and an empty string stands for a request without fields. get marks the
// endpoints that are asked with GET.
struct ShapeCase {
    const char *endpoint;
    const char *body;
    QStringList fields;
    bool get = false;
};

TEST_F(EndpointsTest, EveryEndpointAnswersWithTheFieldsAndTypesTheProgramReads) {
    // Some state first, so that lists have entries to check.
    okCall("mark", {{"id", "1001"}});
    // These reports leave a film and an episode in the history, so the lists of watched titles
    // have entries when their fields are checked.
    okCall("play_time", {{"id", "1003"}, {"current", "600"}, {"duration", "9180"}});
    okCall("play_time", {{"id", "2001"}, {"s", "1"}, {"e", "2"}, {"current", "100"}, {"duration", "1500"}});
    // The empty id asks for a new list, and the answer names the id it was given, which the next
    // call needs to put a title in.
    const QString listId = okCall("user_list_submit", {{"type", "movie"},
                                                       {"is_private", 0},
                                                       {"title", "محبوب‌های من"},
                                                       {"description", ""},
                                                       {"id", ""}})
                               .value("id")
                               .toString();
    okCall("user_list_add_item", {{"id", listId}, {"post_id", 1002}});
    okCall("user_request_submit", {{"title", "Metropolis"}, {"year", "1927"}, {"type", "movie"}});
    okCall("wallet_payeer_submit", {{"payeer_transaction", "1234567890"}});
    okCall("wallet_subscription", {{"plan", "1"}, {"discount", ""}});
    // The address created here is what the check of wallet_charge_methods at the end of this test
    // looks for.
    okCall("wallet_create_address", {{"method", "usdt"}});

    // The fields of a title as it appears in lists. The start page rows, the search results and
    // the watchlist all use them through each(), and the first single case checks them at the top
    // level of its answer.
    const QStringList summary = {"id:i",      "imdb_rate:s", "title_en:s",   "release:s", "dub:i",
                                 "sub:i",     "star_rate:s", "onlineplay:i", "update:s",  "plot:s",
                                 "is_mark:i", "cover:s",     "poster:s",     "type:s"};
    // Puts the list name in front of each spec: "id:i" for "results" becomes "results[].id:i". A
    // spec that goes into a list itself also works: "genre[].text:s" for "new_movies" becomes
    // "new_movies[].genre[].text:s".
    auto each = [](const QString &list, const QStringList &fields) {
        QStringList out;
        for (const auto &f : fields)
            out << list + "[]." + f;
        return out;
    };

    // An endpoint appears twice where its answer depends on the request: single for a film and for
    // a series, top for a rated chart and for the box office. The types matter as much as the
    // names, since views[].id is text while genre[].id is a number, and the check takes neither
    // for the other.
    const std::vector<ShapeCase> cases = {
        {"splash", "",
         QStringList{"dl_url:s",
                     "version:s",
                     "onlineplay_interval:i",
                     "new_notification:i",
                     "token:s",
                     "soc_telegram:s",
                     "soc_instagram:s",
                     "soc_twitter:s",
                     "main_domain:s",
                     "captcha_url:s",
                     "affiliate_enable:b",
                     "forget_by_sms:o",
                     "forget_by_sms.form_caption:s",
                     "genre[].id:i",
                     "genre[].name:s",
                     "genre[].count:i",
                     "genre[].cover:s",
                     "views[].id:s",
                     "views[].current:i",
                     "views[].d:i",
                     "views[].play_id:s",
                     "views[].e:s",
                     "views[].s:s",
                     "views[].time:s",
                     "home_rows[].type:s",
                     "home_rows[].title:s",
                     "home_rows[].list:a",
                     "menu[].title:s",
                     "genre[].name:s"} +
             each("new_movies", summary) + each("top_week", summary) + each("suggested", summary) +
             each("updated_series", summary) + each("new_movies", {"genre[].text:s", "genre[].key:i"}),
         true},
        {"single", R"({"id":"1001"})",
         QStringList{"id:i",
                     "title:s",
                     "title_fa:s",
                     "time:s",
                     "imdb_votes:s",
                     "rotten:s",
                     "meta:s",
                     "play_current:i",
                     "trailer_url:s",
                     "comment_count:i",
                     "collection_id:i",
                     "imdb_250_movie:i",
                     "oscar:b",
                     "director[].text:s",
                     "director[].id:s",
                     "director[].image:s",
                     "actor[].id:s",
                     "language[].key:i",
                     "country[].text:s",
                     "genre[].key:i",
                     "related[].id:i",
                     "related[].play_current:i",
                     "related[].genre:a",
                     "dl:o",
                     "dl.movie.sub.items[].url:s",
                     "dl.movie.sub.items[].episodes:a",
                     "play_online_movies[].link:s",
                     "play_online_movies[].quality:s",
                     "play_online_movies[].sub_en:s",
                     "play_online_movies[].sub:s",
                     "play_online_movies[].acc:s",
                     "play_online_movies[].vcc:s"} +
             summary},
        {"single", R"({"id":"2001"})",
         QStringList{"id:i", "type:s", "network[].key:i", "dl.series:o", "play_online_series:a",
                     "play_online_series_before:a"}},
        {"search", R"({"type":"movie","page":"1","per_page":"20"})",
         QStringList{"found:i"} + each("results", summary) + QStringList{"results[].genre[].key:i"}},
        {"search_fields", "",
         QStringList{"type[].text:s", "type[].key:s", "type2[].key:s", "sort[].key:s", "imdb[].key:s",
                     "genre[].key:i", "genre[].text:s", "country[].key:i", "language[].key:i"},
         true},
        {"people", R"({"id":"1"})", {"name:s", "imdb_url:s", "image:s", "count:i"}},
        {"people_archive",
         R"({"gender":"0","page":"1"})",
         {"totalpage:i", "list[].id:i", "list[].name:s", "list[].image:s", "list[].count:i"}},
        {"collection_archive",
         R"({"page":"1"})",
         {"totalpage:i", "results[].id:i", "results[].title:s", "results[].count:i", "results[].cover:s",
          "results[].image:s"}},
        {"list_archive",
         R"({"action":"list","per_page":"25","page":"1"})",
         {"totalpage:i", "results[].id:s", "results[].title:s", "results[].count:i", "results[].date:s",
          "results[].user_name:s", "results[].user_id:s", "results[].image:a"}},
        {"top",
         R"({"action":"250movie","page":"1"})",
         {"totalpage:i", "list[].id:i", "list[].poster:s", "list[].imdb_rate:s", "list[].title_en:s",
          "list[].release:s", "list[].dub:i", "list[].is_mark:i"}},
        {"top",
         R"({"action":"boxoffice","page":"1"})",
         {"list[].title:s", "list[].weeks:s", "list[].weekend:s", "list[].gross:s"}},
        {"terms", "", {"stat:s", "html:s"}, true},
        {"comments",
         R"({"id":"1001","page":"1","per_page":"5","sort":"new"})",
         {"stat:s", "items[].commentID:s", "items[].comment_parent:i", "items[].comment_author:s",
          "items[].comment_content:s", "items[].comment_date:s", "items[].spoil:s", "items[].likes:i",
          "items[].dislikes:i", "items[].rate:i", "items[].image:s", "items[].replies:a"}},
        {"user_player",
         "{}",
         {"quality:i", "enable:i", "size:i", "color:i", "background:i", "sub_position:i", "sub_en_fa:i",
          "speed:i"}},
        {"user_view",
         R"({"anime":"0","korean":"0","foreign":"0","page":"1","per_page":"20"})",
         {"totalpage:i", "list[].id:s", "list[].play_id:s", "list[].type:s", "list[].title_en:s",
          "list[].s:s", "list[].e:s", "list[].current:i", "list[].time:s", "list[].d:i", "list[].poster:s",
          "list[].dub:i"}},
        {"user_list",
         R"({"action":"","per_page":"25","page":"1"})",
         {"stat:s", "totalpage:i", "list[].id:s", "list[].title:s", "list[].date:s", "list[].count:i",
          "list[].images:a"}},
        {"user_marks", R"({"page":"1","per_page":"20"})",
         QStringList{"stat:s", "totalpage:i"} + each("list", summary)},
        {"user_info",
         "{}",
         {"stat:s",
          "id:i",
          "username:s",
          "email:s",
          "display_name:s",
          "register_date:s",
          "last_date:s",
          "total_ticket:i",
          "total_ticket_new:i",
          "total_list:i",
          "total_comment:i",
          "total_view:i",
          "user_gender:s",
          "wallet:s",
          "mobile:s",
          "email_verify:i",
          "mobile_verify:i",
          "account_verify_mobile:b",
          "is_subscription:i",
          "subscription_darsad:i",
          "subscription_expire_date:s",
          "subscription_expire_time_left.d:i",
          "subscription_expire_time_left.h:i",
          "age:i",
          "profile:i"}},
        {"profile",
         R"({"id":"7","tab":"mark","per_page":"20","page":"1"})",
         {"stat:s", "name:s", "avatar:s", "gender_text:s", "age_text:s", "join_text:s",
          "details.list[].label:s", "details.tags[].text:s", "is_private:b", "current_tab:s",
          "tab_content.totalpage:i", "tab_content.empty:b", "tab_content.list[].id:i"}},
        {"user_comments",
         R"({"page":"1","per_page":"20"})",
         {"totalpage:i", "list[].id:s", "list[].content:s", "list[].author:s", "list[].post_id:s",
          "list[].post_title:s", "list[].time:s"}},
        {"subscription_plans",
         R"({"action":"","per_page":"25","page":"1"})",
         {"list[].id:s", "list[].suggested:s", "list[].icon:s", "list[].title:s", "list[].amount_old:s",
          "list[].amount_pay:s", "list[].amount_kasr:s",
          "gateways[].key:s", "gateways[].name:s", "domain_app_gateway:s", "vip_page_message:s",
          "vip_page_message_after_select_plan:s"}},
        {"subscription_history",
         R"({"action":"","per_page":"25","page":"1"})",
         {"stat:s", "totalpage:i", "list[].id:s", "list[].amount:s", "list[].code:s", "list[].status_color:s",
          "list[].status_text:s", "list[].date_add:s"}},
        {"wallet_history",
         R"({"action":"","per_page":"25","page":"1"})",
         {"stat:s", "totalpage:i", "list[].id:s", "list[].amount:s", "list[].token:s", "list[].method:s",
          "list[].date:s"}},
        {"wallet_charge_methods", "{}", {"list[].method:s", "list[].name:s", "list[].help:s"}},
        {"ticket_list",
         R"({"action":"","per_page":"100","page":"1"})",
         {"stat:s", "totalpage:i", "list[].id:s", "list[].title:s", "list[].status_color:s",
          "list[].status_text:s"}},
        {"ticket_view",
         R"({"id":"41"})",
         {"id:s", "title:s", "status:s", "type:s", "messages[].is_support:i", "messages[].body:s",
          "messages[].user_id:s", "messages[].user_name:s", "messages[].timestamp:s", "messages[].date:s"}},
        {"notifications",
         R"({"action":"","per_page":"25","page":"1"})",
         {"new:s", "list[].id:s", "list[].title:s", "list[].content:s", "list[].date_add:s", "list[].new:b"}},
        {"user_can_request", R"({"user_id":"USER_ID","token":"USER_TOKEN"})", {"form:b", "form_error:s"}},
        {"user_request",
         R"({"page":"1","per_page":"20"})",
         {"stat:s", "form:b", "form_error:s", "totalpage:i", "list[].id:s", "list[].title:s",
          "list[].status:s", "list[].status_text:s", "list[].status_color:s", "list[].message:s",
          "list[].imdb:s", "list[].post_id:i"}},
        {"user_affiliate", "{}", {"code:s", "link:s", "sign_up_url:s", "commissions:o"}},
    };
    for (const auto &c : cases) {
        // The body is part of the label, because the endpoint name alone would not tell the two
        // single or the two top cases apart.
        const std::string where = std::string(c.endpoint) + " " + c.body;
        SCOPED_TRACE(where);
        QJsonObject body = QJsonDocument::fromJson(QByteArray(c.body)).object();
        // The user_can_request case holds placeholders in these two fields. They are taken out and
        // call() fills in the real login. The signed-out use of the placeholders is tested at the
        // end of UserStateRoundTrips.
        body.remove("token");
        body.remove("user_id");
        const QJsonObject answer = call(c.endpoint, body, 200, c.get);
        for (const auto &field : c.fields)
            expectShape(answer, field, where);
    }
    // Only a plan on a limited offer carries the time left on it.
    int offers = 0, plain = 0;
    for (const auto &p : okCall("subscription_plans").value("list").toArray()) {
        const QJsonObject plan = p.toObject();
        if (plan.contains("time")) {
            ++offers;
            EXPECT_TRUE(plan.value("time").toObject().value("time").isDouble());
            EXPECT_TRUE(plan.value("time").toObject().value("d").isDouble());
        } else {
            ++plain;
        }
    }
    // Both kinds must occur. Without an offer in the list the checks on time would never run, and
    // without a plain plan nothing would show that the field can be absent.
    EXPECT_GT(offers, 0);
    EXPECT_GT(plain, 0);
    // The payment methods: one needs an address (now created), one is Payeer.
    const QJsonArray methods = okCall("wallet_charge_methods").value("list").toArray();
    bool payeer = false, address = false;
    for (const auto &m : methods) {
        // The flags gather over the whole list, so the order of the methods and further entries
        // don't matter.
        payeer = payeer ||
                 (m.toObject().value("method") == "payeer" && m.toObject().value("payeer_num").isString());
        address = address || (m.toObject().value("method") == "usdt" &&
                              !m.toObject().value("address").toString().isEmpty());
    }
    EXPECT_TRUE(payeer);
    EXPECT_TRUE(address);
}

TEST_F(EndpointsTest, CatalogueCoversEveryHomeRowTypeAndSeasonLayout) {
    const QJsonObject splash = call("splash", {}, 200, true);
    QStringList types;
    for (const auto &row : splash.value("home_rows").toArray())
        types << row.toObject().value("type").toString();
    // Only these five must be present; further row types don't fail the test.
    for (const char *type : {"view", "genre", "week", "series", "movie"})
        EXPECT_TRUE(types.contains(type)) << type;
    // Compares the path alone, so host and query may differ.
    EXPECT_EQ(QUrl(splash.value("dl_url").toString()).path(), "/installer/tarnix-setup.sh");
    // The program's own build by default (no update offer); a test can raise it.
    EXPECT_EQ(splash.value("version").toString(), "15");
    // A null in set removes the field: menu is gone from the next answer, while version changes to
    // 16. The variable splash still holds the answer from before the patch, and the chart check
    // further down takes its menu from there.
    server->control("patch", {{"fixture", "splash"},
                              {"set", QJsonObject{{"version", "16"}, {"menu", QJsonValue::Null}}}});
    const QJsonObject patched = call("splash", {}, 200, true);
    EXPECT_EQ(patched.value("version").toString(), "16");
    EXPECT_FALSE(patched.contains("menu"));
    // A patch that names a fixture but sets nothing is answered with an error.
    EXPECT_TRUE(server->control("patch", {{"fixture", "splash"}}).contains("error"));

    const QJsonObject series = okCall("single", {{"id", "2001"}});
    EXPECT_EQ(series.value("play_online_series").toArray().size(), 2);
    EXPECT_EQ(series.value("play_online_series_before").toArray().size(), 1);
    // The outer array holds seasons, the next one episodes and the innermost one an entry for each
    // quality. Indexes [0] and [1] pick season 1, episode 2.
    const QJsonArray episodeVersions = series.value("play_online_series").toArray()[0].toArray()[1].toArray();
    QStringList qualities;
    for (const auto &v : episodeVersions)
        qualities << v.toObject().value("quality").toString();
    EXPECT_EQ(qualities, QStringList({"720", "1080"})); // this episode has no 480
    // The position reported earlier comes back on that episode.
    okCall("play_time", {{"id", "2001"}, {"s", "1"}, {"e", "2"}, {"current", "321"}, {"duration", "1500"}});
    // The record must be fetched again, as series still holds the answer from before the report.
    // Seasons and episodes count from one and the arrays from zero, so s 1 and e 2 are found at
    // [0][1].
    const QJsonObject again = okCall("single", {{"id", "2001"}});
    EXPECT_EQ(again.value("play_online_series")
                  .toArray()[0]
                  .toArray()[1]
                  .toArray()[0]
                  .toObject()
                  .value("play_current")
                  .toInt(),
              321);
    // Download offers keep the season keys in order, the special season last, with signed links.
    const QJsonObject dlSeries = again.value("dl").toObject().value("series").toObject();
    // Seasons are keyed by text here, so season 1 is read with value("1"), unlike the online
    // versions above, which go by array index.
    EXPECT_EQ(dlSeries.keys().size(), 3);
    const QString episodeUrl = dlSeries.value("1")
                                   .toObject()
                                   .value("items")
                                   .toArray()[0]
                                   .toObject()
                                   .value("episodes")
                                   .toArray()[0]
                                   .toObject()
                                   .value("url")
                                   .toString();
    EXPECT_TRUE(episodeUrl.contains("/links/") && episodeUrl.contains("hash=")) << episodeUrl.toStdString();
    // Downloaders name files after the last segment: a real file name, as a service gives it.
    EXPECT_EQ(QUrl(episodeUrl).fileName(), "Sample.Series.The.House.by.the.Sea.S01E01.720p.mp4");
    // Asks for the first 100 bytes, the way a player or a resuming download reads part of a file.
    const HttpAnswer viaGateway = http.get(episodeUrl, {{"Range", "bytes=0-99"}});
    // The range answer is checked only when the generated sample media are there. Otherwise the
    // link itself has been tested and the status is left open. 206 is the HTTP status for partial
    // content.
    if (QFile::exists(qEnvironmentVariable("TARNIX_SOURCE_DIR") + "/devserver/media/.generated-v4")) {
        EXPECT_EQ(viaGateway.status, 206);
    }

    // Search filters actually filter.
    const QJsonObject horror = okCall("search", {{"genre", "3"}, {"type", "movie"}});
    // Makes sure the loop below has results to look at, since an empty list would satisfy it
    // without checking a single genre.
    EXPECT_GT(horror.value("found").toInt(), 3);
    for (const auto &r : horror.value("results").toArray()) {
        // A title can carry several genres, so it is enough that one of them has key 3.
        bool isHorror = false;
        for (const auto &g : r.toObject().value("genre").toArray())
            isHorror = isHorror || g.toObject().value("key").toInt() == 3;
        EXPECT_TRUE(isHorror);
    }
    // These exact counts depend on the sample catalogue. A title added there that matches one of
    // the searches changes the number expected here.
    EXPECT_EQ(okCall("search", {{"text", "nosferatu"}}).value("found").toInt(), 1);
    EXPECT_EQ(okCall("search", {{"people_id", "1"}}).value("found").toInt(), 1); // F. W. Murnau
    EXPECT_EQ(okCall("search", {{"network", "1"}}).value("found").toInt(), 3);   // the sample series
    EXPECT_EQ(okCall("search", {{"type", "series"}, {"day", "5"}}).value("found").toInt(), 1);
    // Every chart action of the menu answers.
    for (const auto &entry : splash.value("menu").toArray()) {
        const QString action = entry.toObject().value("action").toString();
        // The menu also has entries that are no charts, and these are skipped. A chart is
        // recognised by an action that begins with 250, such as 250movie, or is boxoffice.
        if (action.startsWith("250") || action == "boxoffice") {
            EXPECT_FALSE(
                okCall("top", {{"action", action}, {"page", "1"}}).value("list").toArray().isEmpty());
        }
    }
    // With the same year at both ends the search still finds titles, so both bounds are inclusive.
    EXPECT_EQ(okCall("search", {{"year_from", "1925"}, {"year_to", "1925"}}).value("found").toInt(), 4);
}

TEST_F(EndpointsTest, AccountFlows) {
    // Wrong password, wrong captcha.
    const QString saved = token;
    // From here until the token is put back, the calls go out signed out, as they would from the
    // sign-in, registration and recovery pages.
    token.clear();
    // The message must not be empty either, because it is what explains the refusal to the user.
    EXPECT_FALSE(
        refusal("login", {{"username", "demo"}, {"password", "nope"}, {"captcha", "4729"}}).isEmpty());
    EXPECT_FALSE(
        refusal("login", {{"username", "demo"}, {"password", "demo1234"}, {"captcha", "0000"}}).isEmpty());
    // One-time QR codes work once.
    EXPECT_EQ(okCall("qr_login", {{"code", "246810"}}).value("user_id").toString(), "7");
    // The same code again, now already used.
    refusal("qr_login", {{"code", "246810"}});
    // Registration, then sign-in with the new account.
    const QJsonObject reg = okCall("register", {{"name", "آزمون"},
                                                {"username", "tester1"},
                                                {"email", "t1@example.com"},
                                                {"mobile", "09121112222"},
                                                {"password", "secret12"},
                                                {"password2", "secret12"},
                                                {"captcha", "4729"}});
    EXPECT_TRUE(reg.value("token").isString());
    // The username is taken, and a different e-mail address doesn't help.
    refusal("register", {{"name", "x"},
                         {"username", "tester1"},
                         {"email", "t2@example.com"},
                         {"password", "secret12"},
                         {"password2", "secret12"},
                         {"captcha", "4729"}});
    // The username field also accepts the e-mail address of the account. The sign-ins after each
    // recovery use the username instead.
    okCall("login", {{"username", "t1@example.com"}, {"password", "secret12"}, {"captcha", "4729"}});
    // Recovery by e-mail: a wrong code is refused, the development code sets the password.
    okCall("forget", {{"email", "t1@example.com"}});
    refusal("forget_submit", {{"email", "t1@example.com"},
                              {"code", "99999"},
                              {"password", "newpass1"},
                              {"password2", "newpass1"}});
    // The wrong code just before has not ended the recovery: the right one is still accepted.
    okCall("forget_submit", {{"email", "t1@example.com"},
                             {"code", "12345"},
                             {"password", "newpass1"},
                             {"password2", "newpass1"}});
    // Signing in is the proof that the new password is in force, beyond the ok of the recovery
    // itself.
    okCall("login", {{"username", "tester1"}, {"password", "newpass1"}, {"captcha", "4729"}});
    // Recovery by SMS in three steps.
    const QJsonObject sms = okCall("forget_sms", {{"mobile", "09121112222"}});
    EXPECT_EQ(sms.value("expire_timer").toInt(), 180);
    // The code from the message is exchanged for a second one, and only that second code goes into
    // the last step together with the new password.
    const QJsonObject check = okCall("forget_sms_check", {{"mobile", "09121112222"}, {"code", "12345"}});
    const QString reset = check.value("code").toString();
    // Without a reset code the remaining steps of this recovery would have nothing to send.
    ASSERT_FALSE(reset.isEmpty());
    okCall("forget_sms_new_password",
           {{"mobile", "09121112222"}, {"code", reset}, {"password", "third333"}, {"password2", "third333"}});
    // The reset code is spent after one use. The sign-in that follows uses third333, so it also
    // shows that the refused password x1234567 has not replaced it.
    refusal(
        "forget_sms_new_password",
        {{"mobile", "09121112222"}, {"code", reset}, {"password", "x1234567"}, {"password2", "x1234567"}});
    okCall("login", {{"username", "tester1"}, {"password", "third333"}, {"captcha", "4729"}});
    // Back to the demo session from SetUp, which the account calls below need.
    token = saved;

    // E-mail verification: the account record shows it verified afterwards.
    EXPECT_EQ(okCall("user_info").value("email_verify").toInt(), 0);
    // sec_key links the later check to this submission, so it has to be sent along with the code.
    const QString secKey =
        okCall("user_email_verify_submit", {{"email", "demo2@example.com"}}).value("sec_key").toString();
    // A wrong code is refused but leaves the key usable, as the next call with the same key
    // succeeds.
    refusal("user_email_verify_check", {{"code", "123"}, {"sec_key", secKey}});
    okCall("user_email_verify_check", {{"code", "12345"}, {"sec_key", secKey}});
    // Reads the record again: the confirmed address has become the e-mail address of the account,
    // and the flag has gone from 0 to 1.
    const QJsonObject info = okCall("user_info");
    EXPECT_EQ(info.value("email_verify").toInt(), 1);
    EXPECT_EQ(info.value("email").toString(), "demo2@example.com");
    // The mobile number follows the same two steps, with a key of its own.
    const QString mobileKey =
        okCall("user_mobile_verify_submit", {{"mobile", "09123334444"}}).value("sec_key").toString();
    okCall("user_mobile_verify_check", {{"code", "12345"}, {"sec_key", mobileKey}});
    EXPECT_EQ(okCall("user_info").value("mobile_verify").toInt(), 1);

    // Profile editing and password change.
    okCall("user_info_save", {{"target", "profile"},
                              {"display_name", "نام تازه"},
                              {"email", "demo2@example.com"},
                              {"mobile", "09123334444"},
                              {"user_gender", 2},
                              {"profile", 0},
                              {"age", 31}});
    // The values are read back from the account record, since the ok of the save alone would not
    // show that they were stored.
    const QJsonObject edited = okCall("user_info");
    EXPECT_EQ(edited.value("display_name").toString(), "نام تازه");
    EXPECT_EQ(edited.value("age").toInt(), 31);
    EXPECT_EQ(edited.value("profile").toInt(), 0);
    // A wrong old password is refused. The same new password goes through in the next call, so the
    // old one is what made the difference.
    refusal("user_info_save", {{"target", "password"},
                               {"old_password", "wrong"},
                               {"new_password", "abcdef1"},
                               {"new_password2", "abcdef1"}});
    okCall("user_info_save", {{"target", "password"},
                              {"old_password", "demo1234"},
                              {"new_password", "abcdef1"},
                              {"new_password2", "abcdef1"}});
    // A private profile shows only a notice to others.
    token.clear();
    // Account 7 is the one that signed in by QR code above, now looked at from outside. The
    // profile setting saved as 0 earlier in this test comes before this look, which expects the
    // private view.
    const QJsonObject privateProfile = call("profile", {{"id", "7"}});
    EXPECT_TRUE(privateProfile.value("is_private").toBool());
    EXPECT_FALSE(privateProfile.contains("tab_content"));
}

TEST_F(EndpointsTest, UserStateRoundTrips) {
    // Watchlist toggles (the sample account's watchlist holds other titles already).
    const auto marked = [&] { return okCall("user_marks", {{"per_page", 100}}).value("list").toArray().size(); };
    // The test compares with the size at the start and not with a fixed number, so the sample
    // watchlist may change. A page of 100 entries is asked for because size() counts only what the
    // page holds.
    const auto marksBefore = marked();
    // The same call sets and removes the mark, and its answer tells the new state as a boolean.
    // The title's own record reports it as the number 1 instead.
    EXPECT_EQ(okCall("mark", {{"id", "1024"}}).value("mark"), QJsonValue(true));
    EXPECT_EQ(okCall("single", {{"id", "1024"}}).value("is_mark").toInt(), 1);
    EXPECT_EQ(marked(), marksBefore + 1);
    EXPECT_EQ(okCall("mark", {{"id", "1024"}}).value("mark"), QJsonValue(false));
    EXPECT_EQ(marked(), marksBefore);

    // Rating replaces the vote count text.
    const QJsonObject rated = okCall("rate_star", {{"id", "1001"}, {"rate", 9}});
    EXPECT_TRUE(rated.value("votes").toString().contains("رای"));
    // 9 is accepted above and 11 is refused, as it lies outside the scale.
    refusal("rate_star", {{"id", "1001"}, {"rate", 11}});

    // Comments wait for moderation; likes change the counters.
    const int before = okCall("comments", {{"id", "1001"}, {"page", "1"}, {"per_page", "5"}, {"sort", "new"}})
                           .value("items")
                           .toArray()
                           .size();
    okCall("comment_send",
           {{"post_id", "1001"}, {"spoil", 0}, {"rate", 7}, {"body", "عالی"}, {"parent_comment", ""}});
    EXPECT_EQ(okCall("comments", {{"id", "1001"}, {"page", "1"}, {"per_page", "5"}, {"sort", "new"}})
                  .value("items")
                  .toArray()
                  .size(),
              before);
    const QJsonObject liked = okCall("comment_like", {{"comment_id", "501"}, {"action", "like"}});
    EXPECT_EQ(liked.value("likes").toInt(), 13);
    // One account has one vote on a comment. The dislike replaces the like, so likes fall from 13
    // back to 12 while dislikes show 2.
    const QJsonObject disliked = okCall("comment_like", {{"comment_id", "501"}, {"action", "dislike"}});
    EXPECT_EQ(disliked.value("likes").toInt(), 12);
    EXPECT_EQ(disliked.value("dislikes").toInt(), 2);

    // History: report, list, remove (from an empty one: demo comes with recorded positions).
    for (const auto &recorded : okCall("user_view").value("list").toArray())
        okCall("user_view_remove", {{"play_id", recorded.toObject().value("play_id").toString()}});
    // A film is reported without s and e. The history was emptied just before, so this must be the
    // single entry found below.
    okCall("play_time", {{"id", "1004"}, {"current", "300"}, {"duration", "4080"}});
    const QJsonArray seen =
        okCall("user_view", {{"anime", "0"}, {"korean", "0"}, {"foreign", "0"}}).value("list").toArray();
    // Fatal, because seen[0] is read further down and needs an entry.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(okCall("single", {{"id", "1004"}}).value("play_current").toInt(), 300);
    // An entry is removed by its play_id, which comes from the history list, and not by the id of
    // the title.
    okCall("user_view_remove", {{"play_id", seen[0].toObject().value("play_id").toString()}});
    EXPECT_TRUE(okCall("user_view").value("list").toArray().isEmpty());
    // A series keeps one history entry: the episode watched last.
    okCall("play_time", {{"id", "2002"}, {"s", "1"}, {"e", "1"}, {"current", "60"}, {"duration", "1500"}});
    // Episode 3 takes the place of episode 1 in the history, so the list keeps one entry and shows
    // e as "3".
    okCall("play_time", {{"id", "2002"}, {"s", "1"}, {"e", "3"}, {"current", "90"}, {"duration", "1500"}});
    const QJsonArray series = okCall("user_view").value("list").toArray();
    ASSERT_EQ(series.size(), 1);
    EXPECT_EQ(series[0].toObject().value("e").toString(), "3");
    // total_view counts history entries and not reports: two episodes of one series make 1.
    EXPECT_EQ(okCall("user_info").value("total_view").toInt(), 1);
    okCall("user_view_remove", {{"play_id", series[0].toObject().value("play_id").toString()}});
    EXPECT_EQ(okCall("user_info").value("total_view").toInt(), 0);
    // Removing an entry doesn't shut the title out: the next report brings it back.
    okCall("play_time", {{"id", "2002"}, {"s", "1"}, {"e", "2"}, {"current", "30"}, {"duration", "1500"}});
    EXPECT_EQ(okCall("user_view").value("list").toArray().size(), 1);

    // Player preferences persist.
    okCall("user_player_submit", {{"key", "quality"}, {"value", "2"}});
    // The value was sent as text and must come back as a number, because toInt() gives 0 for text.
    EXPECT_EQ(okCall("user_player").value("quality").toInt(), 2);
    // Only known setting names are taken; volume is not one of them.
    refusal("user_player_submit", {{"key", "volume"}, {"value", "2"}});

    // Lists: create, add, show in search by list id, remove item, remove list.
    const auto listsBefore = okCall("user_list").value("list").toArray().size();
    const QString listId =
        okCall("user_list_submit",
               {{"type", "movie"}, {"is_private", 1}, {"title", "آزمون"}, {"description", "d"}, {"id", ""}})
            .value("id")
            .toString();
    okCall("user_list_add_item", {{"id", listId}, {"post_id", 1003}});
    // A title can be in a list only once.
    refusal("user_list_add_item", {{"id", listId}, {"post_id", 1003}});
    EXPECT_EQ(okCall("search", {{"list_id", listId}}).value("found").toInt(), 1);
    // The title is given as text here and as a number when it was added; both forms are accepted.
    okCall("user_list_remove_item", {{"id", listId}, {"post_id", "1003"}});
    EXPECT_EQ(okCall("search", {{"list_id", listId}}).value("found").toInt(), 0);
    okCall("user_list_remove", {{"id", listId}});
    // Back at the count from the start, so removing the list has left no trace of it.
    EXPECT_EQ(okCall("user_list").value("list").toArray().size(), listsBefore);

    // Tickets: open, answer, close; a closed ticket takes no messages.
    const QString ticket =
        okCall("ticket_add", {{"title", "سوال"}, {"body", "متن"}, {"type", "mali"}}).value("id").toString();
    okCall("ticket_message", {{"id", ticket}, {"body", "پیام دوم"}});
    // The text the ticket was opened with counts as its first message, so one more makes two.
    EXPECT_EQ(okCall("ticket_view", {{"id", ticket}}).value("messages").toArray().size(), 2);
    okCall("ticket_close", {{"id", ticket}});
    // A closed ticket can still be read; only new messages are refused.
    EXPECT_EQ(okCall("ticket_view", {{"id", ticket}}).value("status").toString(), "end");
    refusal("ticket_message", {{"id", ticket}, {"body", "بعد از بستن"}});

    // Notifications: read marks lower the unread count, also in the start-up record.
    const QJsonObject notes = okCall("notifications");
    EXPECT_EQ(notes.value("new").toString(), "3");
    okCall("notifications_read",
           {{"id", notes.value("list").toArray()[0].toObject().value("id").toString()}});
    // Marking one of the three as read brings the count from "3" to "2". This endpoint sends it as
    // text, while the start-up record checked next sends a number.
    EXPECT_EQ(okCall("notifications").value("new").toString(), "2");
    EXPECT_EQ(call("splash", {}, 200, true).value("new_notification").toInt(), 2);

    // Wallet: a Payeer transaction charges once; a discount code applies.
    const int wallet = okCall("user_info").value("wallet").toString().toInt();
    okCall("wallet_payeer_submit", {{"payeer_transaction", "1234567890"}});
    // The same transaction number again is refused, and the balance read next has grown by 200000
    // once, not twice.
    refusal("wallet_payeer_submit", {{"payeer_transaction", "1234567890"}});
    EXPECT_EQ(okCall("user_info").value("wallet").toString().toInt(), wallet + 200000);
    EXPECT_EQ(okCall("check_discount", {{"plan_id", "3"}, {"code", "TARNIX20"}}).value("percent").toInt(),
              20);
    refusal("check_discount", {{"plan_id", "3"}, {"code", "NOPE"}});
    okCall("wallet_subscription", {{"plan", "6"}, {"discount", "HALF"}});
    // The charge of 200000 less the 229500 paid for the plan leaves the wallet 29500 below where
    // it started.
    EXPECT_EQ(okCall("user_info").value("wallet").toString().toInt(), wallet + 200000 - 229500);
    // Uses call() and not refusal(), because the help text is checked as well and refusal()
    // returns only the message.
    const QJsonObject poor = call("wallet_subscription", {{"plan", "12"}, {"discount", ""}});
    EXPECT_NE(poor.value("stat").toString(), "ok");
    EXPECT_TRUE(poor.value("help").isString());

    // Requests: three pending requests close the form (the sample account
    // starts with one of its own waiting).
    int submitted = 0;
    // One request is already waiting. The first pass makes it two, the second three, and the third
    // finds the form closed and leaves the loop, so submitted ends at 2.
    for (const char *t : {"A Film", "B Film", "C Film"}) {
        if (!call("user_can_request").value("form").toBool())
            break;
        okCall("user_request_submit", {{"title", t}, {"year", "1950"}, {"type", "movie"}});
        ++submitted;
    }
    EXPECT_EQ(submitted, 2);
    EXPECT_FALSE(call("user_can_request").value("form").toBool());
    // The server enforces the limit itself, even for a client that sends a request without asking
    // first.
    refusal("user_request_submit", {{"title", "D Film"}, {"year", "1950"}, {"type", "movie"}});
    // Signed out, the placeholders of the request form ask for a sign-in.
    token.clear();
    // With token empty, call() leaves the placeholders in the body as they are. The expected HTTP
    // status is 800 here, not the 200 that ordinary refusals come with.
    call("user_can_request", {{"user_id", "USER_ID"}, {"token", "USER_TOKEN"}}, 800);
}

} // namespace

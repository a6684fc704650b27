// Viewing positions at the stand-in: what a user's player reports with
// "play_time" comes back to that user, and to nobody else, as the resume
// position of the title record ("play_current") and in the watch history
// ("user_view"). The sample account demo starts with recorded positions, and
// the sample catalogue has the titles that send the player down each of its
// paths (see devserver/README.md).
#include "devserver/dev_server_process.h"
#include "http_helper.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Account {
    QString token;
    QString userId;
};

class RecordedPositionsTest : public ::testing::Test {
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
        server->control("reset");
        demo = signIn("demo", "demo1234");
        other = signIn("nosub", "nosub1234");
    }

    Account signIn(const QString &username, const QString &password) {
        const QJsonObject login =
            call({}, "login", {{"username", username}, {"password", password}, {"captcha", "4729"}});
        EXPECT_FALSE(login.value("token").toString().isEmpty()) << username.toStdString();
        return {login.value("token").toString(), login.value("user_id").toString()};
    }
    QJsonObject call(const Account &who, const QString &endpoint, QJsonObject body = {}) {
        if (!who.token.isEmpty()) {
            body["token"] = who.token;
            body["user_id"] = who.userId;
        }
        const HttpAnswer a = http.postJson(server->apiBaseUrl() + endpoint, QJsonDocument(body).toJson());
        EXPECT_EQ(a.status, 200) << endpoint.toStdString() << ": " << a.body.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(a.body).object();
        EXPECT_EQ(o.value("stat").toString(), "ok") << endpoint.toStdString() << ": " << a.body.toStdString();
        return o;
    }
    void report(const Account &who, const QJsonObject &body) { call(who, "play_time", body); }
    QJsonObject record(const Account &who, int id) {
        return call(who, "single", {{"id", QString::number(id)}});
    }
    QJsonArray history(const Account &who) {
        return call(who, "user_view",
                    {{"anime", "0"}, {"korean", "0"}, {"foreign", "0"}, {"page", "1"}, {"per_page", "20"}})
            .value("list")
            .toArray();
    }
    // The versions of one episode; season and episode count from 1 within the list.
    static QJsonArray versions(const QJsonObject &record, const char *list, int season, int episode) {
        return record.value(list).toArray()[season - 1].toArray()[episode - 1].toArray();
    }
    // The resume position of an episode, which every one of its versions must carry alike.
    static int episodePosition(const QJsonObject &record, const char *list, int season, int episode) {
        const QJsonArray all = versions(record, list, season, episode);
        EXPECT_FALSE(all.isEmpty());
        const int first = all.isEmpty() ? -1 : all[0].toObject().value("play_current").toInt(-1);
        for (const auto &v : all)
            EXPECT_EQ(v.toObject().value("play_current").toInt(-1), first) << "S" << season << "E" << episode;
        return first;
    }
    static QStringList ids(const QJsonArray &entries) {
        QStringList out;
        for (const auto &e : entries)
            out << e.toObject().value("id").toString();
        return out;
    }

    static DevServerProcess *server;
    Http http;
    Account demo;
    Account other;
};

DevServerProcess *RecordedPositionsTest::server = nullptr;

TEST_F(RecordedPositionsTest, TheDemoAccountStartsWithItsRecordedPositions) {
    // The long movie resumes at 12:34; the series at its second episode.
    EXPECT_EQ(record(demo, 1001).value("play_current").toInt(), 754);
    const QJsonObject series = record(demo, 2001);
    EXPECT_EQ(episodePosition(series, "play_online_series", 1, 2), 40);
    EXPECT_EQ(episodePosition(series, "play_online_series", 1, 1), 0);
    EXPECT_EQ(episodePosition(series, "play_online_series", 1, 3), 0);

    // The history lists both, newest first, as the continue-watching row shows them.
    const QJsonArray seen = history(demo);
    ASSERT_EQ(ids(seen), (QStringList{"1001", "2001"}));
    const QJsonObject movie = seen[0].toObject(), episode = seen[1].toObject();
    EXPECT_EQ(movie.value("type").toString(), "movie");
    EXPECT_EQ(movie.value("current").toInt(), 754);
    EXPECT_EQ(movie.value("d").toInt(), 89); // of its 840 s
    EXPECT_EQ(episode.value("type").toString(), "series");
    EXPECT_EQ(episode.value("s").toString(), "1");
    EXPECT_EQ(episode.value("e").toString(), "2");
    EXPECT_EQ(episode.value("current").toInt(), 40);
    const QJsonArray rows =
        QJsonDocument::fromJson(
            http.get(server->apiBaseUrl() + "splash?token=" + demo.token + "&user_id=" + demo.userId).body)
            .object()
            .value("home_rows")
            .toArray();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0].toObject().value("type").toString(), "view");
    EXPECT_EQ(ids(rows[0].toObject().value("list").toArray()), (QStringList{"1001", "2001"}));

    // Nobody else has them.
    EXPECT_EQ(record(other, 1001).value("play_current").toInt(), 0);
    EXPECT_TRUE(history(other).isEmpty());
}

TEST_F(RecordedPositionsTest, AReportedPositionComesBackToTheSameUserOnly) {
    report(demo, {{"id", 1003}, {"current", 600}, {"duration", 9180}});
    EXPECT_EQ(record(demo, 1003).value("play_current").toInt(), 600);
    QJsonArray seen = history(demo);
    ASSERT_EQ(ids(seen), (QStringList{"1003", "1001", "2001"}));
    EXPECT_EQ(seen[0].toObject().value("current").toInt(), 600);
    EXPECT_EQ(seen[0].toObject().value("d").toInt(), 6);
    EXPECT_EQ(record(other, 1003).value("play_current").toInt(), 0);
    EXPECT_TRUE(history(other).isEmpty());

    // Another episode: its own position; the earlier one stays resumable but
    // the history shows the series once, at the episode reported last.
    report(demo, {{"id", "2001"}, {"s", "2"}, {"e", "1"}, {"current", "33"}, {"duration", "60"}});
    QJsonObject series = record(demo, 2001);
    EXPECT_EQ(episodePosition(series, "play_online_series", 2, 1), 33);
    EXPECT_EQ(episodePosition(series, "play_online_series", 1, 2), 40);
    seen = history(demo);
    ASSERT_EQ(ids(seen), (QStringList{"2001", "1003", "1001"}));
    EXPECT_EQ(seen[0].toObject().value("s").toString(), "2");
    EXPECT_EQ(seen[0].toObject().value("e").toString(), "1");
    EXPECT_EQ(seen[0].toObject().value("current").toInt(), 33);
    // The special season follows the regular ones in the player's numbering.
    report(demo, {{"id", "2001"}, {"s", "3"}, {"e", "1"}, {"current", "12"}, {"duration", "60"}});
    series = record(demo, 2001);
    EXPECT_EQ(episodePosition(series, "play_online_series_before", 1, 1), 12);
    EXPECT_EQ(episodePosition(series, "play_online_series", 2, 1), 33);

    // The other account's reports stay its own, for movies and episodes alike.
    report(other, {{"id", "1003"}, {"current", "5"}, {"duration", "9180"}});
    report(other, {{"id", "2001"}, {"s", "1"}, {"e", "2"}, {"current", "7"}, {"duration", "60"}});
    EXPECT_EQ(record(other, 1003).value("play_current").toInt(), 5);
    EXPECT_EQ(ids(history(other)), (QStringList{"2001", "1003"}));
    EXPECT_EQ(record(demo, 1003).value("play_current").toInt(), 600);
    EXPECT_EQ(episodePosition(record(demo, 2001), "play_online_series", 1, 2), 40);

    // The stand-in keeps what it is sent, a 0 included.
    report(demo, {{"id", "1001"}, {"current", "0"}, {"duration", "840"}});
    EXPECT_EQ(record(demo, 1001).value("play_current").toInt(), 0);
    // A reset brings the recorded positions back and forgets the reports.
    server->control("reset");
    demo = signIn("demo", "demo1234");
    EXPECT_EQ(record(demo, 1001).value("play_current").toInt(), 754);
    EXPECT_EQ(ids(history(demo)), (QStringList{"1001", "2001"}));
}

TEST_F(RecordedPositionsTest, TheCatalogueOffersEachPlaybackPath) {
    auto qualities = [](const QJsonArray &versions) {
        QStringList out;
        for (const auto &v : versions)
            out << v.toObject().value("quality").toString();
        return out;
    };
    // The long movie: every quality, dubbed and with Persian captions.
    const QJsonObject movie = record(demo, 1001);
    const QJsonArray movieVersions = movie.value("play_online_movies").toArray();
    EXPECT_EQ(qualities(movieVersions), (QStringList{"480", "720", "1080"}));
    for (const auto &v : movieVersions) {
        for (const char *key : {"link", "sub", "sub_en", "acc", "vcc"})
            EXPECT_FALSE(v.toObject().value(key).toString().isEmpty()) << key;
    }

    // The series: two regular seasons and a special one; in season 1, episode 2
    // lacks 480 and episode 3 has nothing but 480.
    const QJsonObject series = record(demo, 2001);
    ASSERT_EQ(series.value("play_online_series").toArray().size(), 2);
    ASSERT_EQ(series.value("play_online_series_before").toArray().size(), 1);
    ASSERT_EQ(series.value("play_online_series").toArray()[0].toArray().size(), 3);
    EXPECT_EQ(qualities(versions(series, "play_online_series", 1, 1)), (QStringList{"480", "720", "1080"}));
    EXPECT_EQ(qualities(versions(series, "play_online_series", 1, 2)), (QStringList{"720", "1080"}));
    EXPECT_EQ(qualities(versions(series, "play_online_series", 1, 3)), (QStringList{"480"}));
    EXPECT_EQ(qualities(versions(series, "play_online_series", 2, 1)), (QStringList{"480", "720", "1080"}));

    // Versions without a dub and without Persian captions, with the title's flags to match.
    struct Variant {
        int id;
        const char *list, *dubKey, *persianKey, *englishKey;
        bool dubbed, persian;
    };
    for (const Variant &c : {Variant{1021, "play_online_movies", "acc", "sub", "sub_en", false, true},
                             Variant{1022, "play_online_movies", "acc", "sub", "sub_en", true, false},
                             Variant{1023, "play_online_movies", "acc", "sub", "sub_en", false, false},
                             Variant{2002, "play_online_series", "aac", "fa_vtt", "en_vtt", false, true},
                             Variant{2003, "play_online_series", "aac", "fa_vtt", "en_vtt", true, false}}) {
        SCOPED_TRACE(c.id);
        const QJsonObject title = record(demo, c.id);
        EXPECT_EQ(title.value("dub").toInt(), c.dubbed ? 1 : 0);
        EXPECT_EQ(title.value("sub").toInt(), c.persian ? 1 : 0);
        const QJsonObject v = c.list == QLatin1String("play_online_movies")
                                  ? title.value(c.list).toArray()[0].toObject()
                                  : versions(title, c.list, 1, 1)[0].toObject();
        EXPECT_EQ(v.value(c.dubKey).toString().isEmpty(), !c.dubbed);
        EXPECT_EQ(v.value(c.persianKey).toString().isEmpty(), !c.persian);
        EXPECT_FALSE(v.value(c.englishKey).toString().isEmpty());
    }

    if (!QFile::exists(qEnvironmentVariable("TARNIX_SOURCE_DIR") + "/devserver/media/.generated-v4"))
        GTEST_SKIP() << "sample media not generated (run scripts/setup)";
    // Every address of those versions is served.
    QStringList addresses;
    for (const auto &v : movieVersions)
        for (const char *key : {"link", "sub", "sub_en", "acc", "vcc"})
            addresses << v.toObject().value(key).toString();
    for (const char *list : {"play_online_series", "play_online_series_before"})
        for (const auto &season : series.value(list).toArray())
            for (const auto &episode : season.toArray())
                for (const auto &v : episode.toArray())
                    for (const char *key : {"url", "en_vtt", "fa_vtt", "aac", "vtt"})
                        addresses << v.toObject().value(key).toString();
    addresses.removeDuplicates();
    for (const QString &address : addresses) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(http.get(address, {{"Range", "bytes=0-15"}}).status, 206);
    }
    // The long movie's Persian captions run to its end and show right where it resumes.
    const QString captions =
        QString::fromUtf8(http.get(movieVersions[0].toObject().value("sub").toString()).body);
    const QRegularExpression timing(
        QStringLiteral(R"((\d\d):(\d\d):(\d\d)\.\d{3} --> (\d\d):(\d\d):(\d\d)\.\d{3})"));
    bool atResume = false;
    int lastStart = 0;
    for (auto it = timing.globalMatch(captions); it.hasNext();) {
        const auto m = it.next();
        const int start = m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
        const int end = m.captured(4).toInt() * 3600 + m.captured(5).toInt() * 60 + m.captured(6).toInt();
        atResume = atResume || (start <= 754 && 754 < end);
        lastStart = std::max(lastStart, start);
    }
    EXPECT_TRUE(atResume);
    EXPECT_GE(lastStart, 13 * 60 + 30);
}

} // namespace

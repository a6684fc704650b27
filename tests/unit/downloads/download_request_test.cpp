// What a transfer sends and how it reads answers that the stand-in never
// gives: a small server of our own records every request.
#include "core/downloads/download_network.h"
#include "core/downloads/download_task.h"
#include "core/downloads/download_url_resolver.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "support/loopback_http_server.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using testsupport::await;
using Response = LoopbackHttpServer::Response;
using Request = LoopbackHttpServer::Request;

namespace {

class DownloadRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        await(LocalStorageCore().clear());
    }

    QString path(const char *name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
    static QByteArray readAll(const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString &file, const QByteArray &bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    std::unique_ptr<DownloadTask> task(const QString &url, const char *name) {
        DownloadHeaders headers = await(DownloadUrlResolver::downloadHeaders(url));
        return std::make_unique<DownloadTask>(url, QString::fromLatin1(name), path(name), headers, true, QString(),
                                              nullptr, nullptr, nullptr);
    }

    QTemporaryDir dir;
};

Response partial(const QByteArray &range, const QByteArray &body) {
    Response r;
    r.status = 206;
    r.body = body;
    r.contentType = "video/x-matroska";
    r.headers = {{"Content-Range", range}};
    return r;
}

} // namespace

TEST_F(DownloadRequestTest, AResumeAsksForTheRestRawAndTakesTheTotalFromTheRange) {
    LoopbackHttpServer server([](const Request &) { return partial("bytes 1000-1499/1500", QByteArray(500, 'b')); });
    write(path("r.mkv"), QByteArray(1000, 'a'));
    auto t = task(server.url(QStringLiteral("/files/r.mkv")), "r.mkv");
    EXPECT_TRUE(await(t->startDownload()));
    ASSERT_EQ(server.requests().size(), 1);
    const auto &headers = server.requests().first().headers;
    EXPECT_EQ(headers.value("range"), QByteArray("bytes=1000-"));
    EXPECT_EQ(headers.value("accept-encoding"), QByteArray("identity"));
    EXPECT_EQ(headers.value("accept"), QByteArray("*/*"));
    EXPECT_EQ(headers.value("user-agent"), DownloadUrlResolver::userAgent.toLatin1());
    EXPECT_EQ(headers.value("referer"), QByteArray("http://127.0.0.1/")); // scheme and host only
    EXPECT_EQ(t->totalBytes, 1500);
    EXPECT_EQ(readAll(path("r.mkv")), QByteArray(1000, 'a') + QByteArray(500, 'b'));
}

TEST_F(DownloadRequestTest, AnswersThatDoNotFitTheStoredPartChangeNothingOnDisk) {
    struct Case {
        const char *name;
        Response answer;
    };
    Response gzip;
    gzip.body = "\x1f\x8b compressed";
    gzip.contentType = "application/octet-stream";
    gzip.headers = {{"Content-Encoding", "gzip"}};
    Response page;
    page.body = "<html>please sign in</html>";
    page.contentType = "text/html; charset=utf-8";
    const Case cases[] = {
        {"range from the start", partial("bytes 0-1499/1500", QByteArray(1500, 'z'))},
        {"range from elsewhere", partial("bytes 900-1499/1500", QByteArray(600, 'z'))},
        {"compressed despite identity", gzip},
        {"login page", page},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Response answer = c.answer;
        LoopbackHttpServer server([answer](const Request &) { return answer; });
        write(path("m.mkv"), QByteArray(1000, 'a'));
        auto t = task(server.url(QStringLiteral("/m.mkv")), "m.mkv");
        EXPECT_FALSE(await(t->startDownload()));
        EXPECT_TRUE(t->failure().has_value());
        EXPECT_EQ(readAll(path("m.mkv")), QByteArray(1000, 'a'));
    }
}

TEST_F(DownloadRequestTest, UnsatisfiableRangeMeansCompleteOnlyWhenTheTotalIsTheFileLength) {
    {
        LoopbackHttpServer server([](const Request &) {
            Response r;
            r.status = 416;
            r.headers = {{"Content-Range", "bytes */1000"}};
            r.contentType = "text/plain";
            return r;
        });
        write(path("done.mkv"), QByteArray(1000, 'a'));
        auto t = task(server.url(QStringLiteral("/done.mkv")), "done.mkv");
        EXPECT_TRUE(await(t->startDownload()));
        EXPECT_EQ(t->totalBytes, 1000);
        EXPECT_TRUE(t->isComplete());
    }
    {
        // The file on the server is now shorter than ours: it is fetched again whole.
        LoopbackHttpServer server([](const Request &request) {
            Response r;
            if (request.headers.contains("range")) {
                r.status = 416;
                r.headers = {{"Content-Range", "bytes */800"}};
            } else {
                r.body = QByteArray(800, 'n');
            }
            r.contentType = "application/octet-stream";
            return r;
        });
        write(path("grown.mkv"), QByteArray(1000, 'a'));
        auto t = task(server.url(QStringLiteral("/grown.mkv")), "grown.mkv");
        EXPECT_TRUE(await(t->startDownload()));
        EXPECT_EQ(readAll(path("grown.mkv")), QByteArray(800, 'n'));
        ASSERT_EQ(server.requests().size(), 2);
        EXPECT_FALSE(server.requests().at(1).headers.contains("range"));
    }
}

TEST_F(DownloadRequestTest, TheTokenStaysWithTheApiHostAndTheRefererWithTheFirstAddress) {
    LoopbackHttpServer *self = nullptr;
    LoopbackHttpServer server([&self](const Request &request) {
        Response r;
        if (request.target == "/protected/f.mkv") {
            r.status = 302;
            r.headers = {{"Location", QStringLiteral("http://localhost:%1/cdn/f.mkv").arg(self->port()).toLatin1()}};
        } else {
            r.body = "file";
            r.contentType = "video/x-matroska";
        }
        return r;
    });
    self = &server;
    await(LocalStorageCore().save(QString::fromLatin1(StoreKeys::appURL), server.url(QStringLiteral("/win/3/")).toStdString()));
    await(JwtTokenHelper().saveNewJwtTokens(QStringLiteral("secret-token"), QStringLiteral("secret-token")));

    auto t = task(server.url(QStringLiteral("/protected/f.mkv")), "f.mkv");
    EXPECT_TRUE(await(t->startDownload()));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests().at(0).headers.value("authorization"), QByteArray("Bearer secret-token"));
    EXPECT_FALSE(server.requests().at(1).headers.contains("authorization"));
    EXPECT_EQ(server.requests().at(1).headers.value("referer"), QByteArray("http://127.0.0.1/"));
    EXPECT_EQ(readAll(path("f.mkv")), QByteArray("file"));
}

TEST_F(DownloadRequestTest, TheProbeFollowsRedirectsToTheFirstFileAndGivesUpOnLoops) {
    LoopbackHttpServer server([](const Request &request) {
        Response r;
        r.contentType = "video/x-matroska";
        if (request.target == "/dl/one") {
            r.status = 302;
            r.headers = {{"Location", "/dl/two"}};
        } else if (request.target == "/dl/two") {
            r.status = 301;
            r.headers = {{"Location", "/files/final.mkv"}};
        } else if (request.target == "/dl/loop") {
            r.status = 302;
            r.headers = {{"Location", "/dl/loop"}};
        } else if (request.target.startsWith("/dl/chain")) {
            r.status = 302;
            r.headers = {{"Location", request.target + "x"}};
        } else {
            r.body = QByteArray(100, 'f');
        }
        return r;
    });
    EXPECT_EQ(await(DownloadUrlResolver::resolve(server.url(QStringLiteral("/dl/one")))),
              server.url(QStringLiteral("/files/final.mkv")));
    EXPECT_EQ(await(DownloadUrlResolver::resolve(server.url(QStringLiteral("/dl/loop")))),
              server.url(QStringLiteral("/dl/loop")));
    const int before = int(server.requests().size());
    EXPECT_EQ(await(DownloadUrlResolver::resolve(server.url(QStringLiteral("/dl/chain")))),
              server.url(QStringLiteral("/dl/chain")));
    EXPECT_EQ(int(server.requests().size()) - before, DownloadUrlResolver::maxProbeRequests);
    // Not redirect-like: no request at all.
    const int quiet = int(server.requests().size());
    EXPECT_EQ(await(DownloadUrlResolver::resolve(server.url(QStringLiteral("/files/plain.mkv")))),
              server.url(QStringLiteral("/files/plain.mkv")));
    EXPECT_EQ(int(server.requests().size()), quiet);
}

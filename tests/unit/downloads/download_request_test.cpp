// What a transfer sends and how it reads answers that the stand-in never
// gives: a small server of our own records every request.
#include "core/downloads/download_network.h"
#include "core/downloads/download_poster_store.h"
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

// Gives each test an empty folder for its files and cleared local storage, and builds tasks the
// way the tests need them. Files on disk stand for the part that an earlier transfer left behind.
class DownloadRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Removes an app address or token saved by an earlier test, which could otherwise change
        // the headers sent here.
        await(LocalStorageCore().clear());
    }

    QString path(const char *name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
    // A file that cannot be opened reads as empty, so comparing with non-empty bytes also proves
    // that the file exists.
    static QByteArray readAll(const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Returns void because ASSERT_TRUE needs that; a failed open leaves only this helper, not the
    // calling test. Truncate makes the file exactly these bytes, whatever an earlier case left
    // there.
    static void write(const QString &file, const QByteArray &bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The headers are gathered here, before the transfer starts, so stored settings that influence
    // them must be saved before this call. A partial file must be written before startDownload()
    // for the task to resume it.
    std::unique_ptr<DownloadTask> task(const QString &url, const char *name) {
        DownloadHeaders headers = await(DownloadUrlResolver::downloadHeaders(url));
        return std::make_unique<DownloadTask>(url, QString::fromLatin1(name), path(name), headers, true, QString(),
                                              nullptr, nullptr, nullptr);
    }

    QTemporaryDir dir;
};

// The range text is sent as given and not checked against the body, so a test can make the two
// disagree.
Response partial(const QByteArray &range, const QByteArray &body) {
    Response r;
    r.status = 206;
    r.body = body;
    r.contentType = "video/x-matroska";
    r.headers = {{"Content-Range", range}};
    return r;
}

} // namespace

// With 1000 bytes on disk the next one wanted has offset 1000, hence bytes=1000-. The answer
// carries 500 bytes, but the total must be the 1500 after the slash in Content-Range, not the
// length of this answer.
TEST_F(DownloadRequestTest, AResumeAsksForTheRestRawAndTakesTheTotalFromTheRange) {
    LoopbackHttpServer server([](const Request &) { return partial("bytes 1000-1499/1500", QByteArray(500, 'b')); });
    write(path("r.mkv"), QByteArray(1000, 'a'));
    auto t = task(server.url(QStringLiteral("/files/r.mkv")), "r.mkv");
    EXPECT_TRUE(await(t->startDownload()));
    ASSERT_EQ(server.requests().size(), 1);
    const auto &headers = server.requests().first().headers;
    EXPECT_EQ(headers.value("range"), QByteArray("bytes=1000-"));
    // Offsets count bytes of the stored file; a compressed answer would count other bytes and
    // could not be appended.
    EXPECT_EQ(headers.value("accept-encoding"), QByteArray("identity"));
    EXPECT_EQ(headers.value("accept"), QByteArray("*/*"));
    EXPECT_EQ(headers.value("user-agent"), DownloadUrlResolver::userAgent.toLatin1());
    EXPECT_EQ(headers.value("referer"), QByteArray("http://127.0.0.1/")); // scheme and host only
    EXPECT_EQ(t->totalBytes, 1500);
    EXPECT_EQ(readAll(path("r.mkv")), QByteArray(1000, 'a') + QByteArray(500, 'b'));
}

// Appending any of these answers would spoil the 1000 stored bytes, so the task must report a
// failure and leave the file as it was for a later try.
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
    Response plain;
    plain.body = "Service Unavailable";
    plain.contentType = "text/plain; charset=utf-8";
    Response json;
    json.body = R"({"error":"quota exceeded"})";
    json.contentType = "application/json";
    const Case cases[] = {
        {"range from the start", partial("bytes 0-1499/1500", QByteArray(1500, 'z'))},
        {"range from elsewhere", partial("bytes 900-1499/1500", QByteArray(600, 'z'))},
        {"compressed despite identity", gzip},
        {"login page", page},
        {"plain-text error instead of the file", plain},
        {"JSON error instead of the file", json},
        {"more bytes than the range declares", partial("bytes 1000-1499/1500", QByteArray(800, 'z'))},
        {"a range past the declared total", partial("bytes 1000-1799/1500", QByteArray(800, 'z'))},
        {"a range without its bounds", partial("bytes */1500", QByteArray(500, 'z'))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Response answer = c.answer;
        LoopbackHttpServer server([answer](const Request &) { return answer; });
        // Written anew for each case, so damage done by one answer cannot hide or cause a failure
        // in the next.
        write(path("m.mkv"), QByteArray(1000, 'a'));
        auto t = task(server.url(QStringLiteral("/m.mkv")), "m.mkv");
        EXPECT_FALSE(await(t->startDownload()));
        EXPECT_TRUE(t->failure().has_value());
        EXPECT_EQ(readAll(path("m.mkv")), QByteArray(1000, 'a'));
    }
}

// A 416 says only that nothing exists from the asked offset on. That means a finished file when
// the total equals the length on disk, 1000 and 1000; with a total of 800 the stored bytes cannot
// be the server's file.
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
            // Answering by the presence of a range header lets one handler play both the refused
            // resume and the fresh download after it.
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
        // Exactly 800 new bytes: nothing of the longer old file may remain behind the new end.
        EXPECT_EQ(readAll(path("grown.mkv")), QByteArray(800, 'n'));
        // Both requests come from a single startDownload(); the caller does not have to start
        // again.
        ASSERT_EQ(server.requests().size(), 2);
        EXPECT_FALSE(server.requests().at(1).headers.contains("range"));
    }
}

TEST_F(DownloadRequestTest, AnotherTotalIn416KeepsThePartUntilAGoodWholeFileArrives) {
    // An expired link often ends at a page or an error; the stored part
    // must survive that and be replaced only by the whole file itself.
    struct Case {
        const char *name;
        // The answer to the second request, the one without a range; the first always gets a 416
        // with a total of 5000.
        Response whole;
        bool replaced;
    };
    Response page;
    page.body = "<html>link expired</html>";
    page.contentType = "text/html";
    Response unavailable;
    unavailable.status = 503;
    unavailable.body = "busy";
    unavailable.contentType = "text/plain";
    Response forbidden;
    forbidden.status = 403;
    forbidden.contentType = "text/html";
    Response file;
    file.body = QByteArray(5000, 'n');
    file.contentType = "video/mp4";
    const Case cases[] = {
        {"static page", page, false},
        {"503", unavailable, false},
        {"403", forbidden, false},
        {"the whole file", file, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Response whole = c.whole;
        LoopbackHttpServer server([whole](const Request &request) {
            if (!request.headers.contains("range")) {
                return whole;
            }
            Response r;
            r.status = 416;
            r.headers = {{"Content-Range", "bytes */5000"}};
            r.contentType = "text/html";
            return r;
        });
        write(path("k.mp4"), QByteArray(1000, 'a'));
        auto t = task(server.url(QStringLiteral("/k.mp4")), "k.mp4");
        // The download succeeds exactly when the second answer is the file. The page, the 503 and
        // the 403 must be recognised before the old part is given up, so the file cannot simply be
        // emptied when the second request is sent.
        EXPECT_EQ(await(t->startDownload()), c.replaced);
        ASSERT_EQ(server.requests().size(), 2);
        EXPECT_FALSE(server.requests().at(1).headers.contains("range"));
        if (c.replaced) {
            EXPECT_EQ(readAll(path("k.mp4")), QByteArray(5000, 'n'));
        } else {
            EXPECT_EQ(readAll(path("k.mp4")), QByteArray(1000, 'a'));
            EXPECT_TRUE(t->failure().has_value());
            // The count goes back to the part that is still on disk, not to zero or to the size of
            // the error answer.
            EXPECT_EQ(t->bytesDownloaded, 1000);
        }
    }
}

// One startDownload() must notice the mismatch, drop the offered part and fetch the whole file
// without a range. Otherwise the result would be 1000 bytes of one file followed by 500 of
// another, with a length that looks right.
TEST_F(DownloadRequestTest, APartOfAnotherFileIsNotMixedInWhenTheServerIgnoresIfRange) {
    // The stored validators belong to the part on disk; the server sends a
    // part of whatever it has now, ignoring If-Range.
    struct Case {
        const char *name;
        DownloadSideData stored;
        QList<QPair<QByteArray, QByteArray>> partHeaders;
        QByteArray contentRange;
        bool mixedIn; // the part belongs to the stored file and is appended
    };
    // In the first two cases the range fits perfectly and only the validator tells the files
    // apart. In the third there is no validator at all, and 1700 against the 1500 in the range is
    // the only sign. The last case makes sure that a matching part is still appended.
    const Case cases[] = {
        {"another ETag",
         {QStringLiteral("\"v1\""), {}, 1500, {}},
         {{"ETag", "\"v2\""}},
         "bytes 1000-1499/1500",
         false},
        {"another Last-Modified",
         {{}, QStringLiteral("Mon, 01 Dec 2025 10:00:00 GMT"), 1500, {}},
         {{"Last-Modified", "Tue, 02 Dec 2025 10:00:00 GMT"}},
         "bytes 1000-1499/1500",
         false},
        {"another total, no stored size", {{}, {}, 1700, {}}, {}, "bytes 1000-1499/1500", false},
        {"the same ETag",
         {QStringLiteral("\"v1\""), {}, 1500, {}},
         {{"ETag", "\"v1\""}},
         "bytes 1000-1499/1500",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Case here = c;
        LoopbackHttpServer server([here](const Request &request) {
            if (request.headers.contains("range")) {
                Response r = partial(here.contentRange, QByteArray(500, 'b'));
                // Added to the Content-Range that partial() has already set, so the range must not
                // be overwritten here.
                r.headers += here.partHeaders;
                return r;
            }
            Response whole;
            whole.body = QByteArray(1500, 'n');
            whole.contentType = "video/mp4";
            whole.headers = {{"ETag", "\"v2\""}, {"Last-Modified", "Tue, 02 Dec 2025 10:00:00 GMT"}};
            return whole;
        });
        write(path("i.mp4"), QByteArray(1000, 'a'));
        auto t = task(server.url(QStringLiteral("/i.mp4")), "i.mp4");
        // Must be set before startDownload(), because the If-Range header of the first request
        // comes from it.
        t->side = c.stored;
        EXPECT_TRUE(await(t->startDownload()));
        const QByteArray sentValidator = server.requests().first().headers.value("if-range");
        // The ETag is preferred and Last-Modified is used when there is none. With neither stored
        // the expected value is empty, which is also what value() gives for a header that was not
        // sent.
        EXPECT_EQ(sentValidator,
                  (c.stored.etag.isEmpty() ? c.stored.lastModified : c.stored.etag).toLatin1());
        if (c.mixedIn) {
            EXPECT_EQ(readAll(path("i.mp4")), QByteArray(1000, 'a') + QByteArray(500, 'b'));
            EXPECT_EQ(server.requests().size(), 1);
        } else {
            EXPECT_EQ(readAll(path("i.mp4")), QByteArray(1500, 'n'));
            ASSERT_EQ(server.requests().size(), 2);
            EXPECT_FALSE(server.requests().at(1).headers.contains("range"));
            // The new file's validators are what the next resume checks.
            EXPECT_EQ(t->side.etag, QStringLiteral("\"v2\""));
            // In the case that began with 1700 this shows that the old total was replaced by the
            // length of the new file.
            EXPECT_EQ(t->toModel().side.serverTotal, 1500);
        }
    }
}

TEST_F(DownloadRequestTest, TheTokenStaysWithTheApiHostAndTheRefererWithTheFirstAddress) {
    // The redirect needs the port, which is known only once the server exists. The handler
    // therefore reads this pointer when a request comes, and it must be set before the first one.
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
    // Address and token are saved before task() gathers the headers. The path /win/3/ does not
    // contain /protected/f.mkv, yet the token is expected there, so it is the host that decides
    // and not the path.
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

// Redirects are followed to an address that is a file; when none is reached, resolve() gives back
// the address it was asked for, so the caller still has something to try.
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
            // Each step adds an x: /dl/chain, /dl/chainx, /dl/chainxx and so on. No address comes
            // twice, so noticing repeats cannot end this chain; only the limit on requests can.
            r.headers = {{"Location", request.target + "x"}};
        } else {
            r.body = QByteArray(100, 'f');
        }
        return r;
    });
    // Two hops, a 302 and then a 301, both with a Location that has no host and must be joined to
    // the address of the request.
    EXPECT_EQ(await(DownloadUrlResolver::resolve(server.url(QStringLiteral("/dl/one")))),
              server.url(QStringLiteral("/files/final.mkv")));
    EXPECT_EQ(await(DownloadUrlResolver::resolve(server.url(QStringLiteral("/dl/loop")))),
              server.url(QStringLiteral("/dl/loop")));
    const int before = int(server.requests().size());
    EXPECT_EQ(await(DownloadUrlResolver::resolve(server.url(QStringLiteral("/dl/chain")))),
              server.url(QStringLiteral("/dl/chain")));
    // Counted from before the call, since the server has already recorded the requests of the
    // earlier checks.
    EXPECT_EQ(int(server.requests().size()) - before, DownloadUrlResolver::maxProbeRequests);
    // Not redirect-like: no request at all.
    const int quiet = int(server.requests().size());
    EXPECT_EQ(await(DownloadUrlResolver::resolve(server.url(QStringLiteral("/files/plain.mkv")))),
              server.url(QStringLiteral("/files/plain.mkv")));
    EXPECT_EQ(int(server.requests().size()), quiet);
}

TEST_F(DownloadRequestTest, APosterIsKeptOnceAndOnlyWhenItIsAnImage) {
    // The eight signature bytes of a PNG and 100 bytes of filler. This is no picture that could be
    // drawn, yet it must be kept, so the check cannot depend on decoding the whole image.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(100, 'p');
    LoopbackHttpServer server([png](const Request &request) {
        Response r;
        r.body = png;
        r.contentType = "image/png";
        if (request.target == "/page") {
            r.body = "<html>not found</html>";
            r.contentType = "text/html";
        } else if (request.target == "/missing") {
            // Body and type stay those of a good PNG, so the status alone must refuse it.
            r.status = 404;
        } else if (request.target == "/large") {
            // 108 bytes over the limit, with a valid signature and type, so that only the size can
            // refuse it.
            r.body = png + QByteArray(DownloadPosterStore::maxPosterBytes, 'x');
        }
        return r;
    });
    struct Case {
        const char *path;
        bool kept;
    };
    for (const Case &c :
         {Case{"/p.png", true}, Case{"/page", false}, Case{"/missing", false}, Case{"/large", false}}) {
        SCOPED_TRACE(c.path);
        const QString poster = server.url(QString::fromLatin1(c.path));
        // A copy left under the same address would make keep() succeed without a request, so it is
        // removed first.
        DownloadPosterStore::drop(poster);
        EXPECT_EQ(await(DownloadPosterStore::keep(poster)), c.kept);
        const QString copy = DownloadPosterStore::localCopy(poster);
        // An empty path from localCopy() means that nothing is stored; a refused poster must not
        // leave a file that is later shown as the picture.
        EXPECT_EQ(!copy.isEmpty(), c.kept);
        if (c.kept) {
            EXPECT_EQ(readAll(copy), png);
        }
    }
    // Kept once: a second call asks nothing.
    const QString poster = server.url(QStringLiteral("/p.png"));
    const qsizetype asked = server.requests().size();
    EXPECT_TRUE(await(DownloadPosterStore::keep(poster)));
    // The unchanged count proves that the second keep() was answered from the stored copy.
    EXPECT_EQ(server.requests().size(), asked);
    // Removes the copy left by this test and checks that localCopy() no longer offers it.
    DownloadPosterStore::drop(poster);
    EXPECT_TRUE(DownloadPosterStore::localCopy(poster).isEmpty());
}

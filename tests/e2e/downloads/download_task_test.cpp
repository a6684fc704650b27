/*
 * Exercises a single download task without the queue, against a local server that can slow, cut,
 * delay or falsify its answers. A test creates a task with makeTask, which reports into a Calls
 * record, and either runs it to the end with run() or starts it through QCoro::connect to step in
 * while bytes arrive. It then compares the result, the failure kind and the callbacks with the
 * file on disk. Server faults are set before the start and, where a second start must succeed,
 * cleared before it.
 */
#include "download_fixture.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

using namespace std::chrono_literals;
using testsupport::await;
using testsupport::waitUntil;
using Kind = DownloadFailure::Kind;

namespace {
// Large enough that a transfer slowed to 400000 bytes per second takes about 1.75 seconds, which
// leaves time to act in the middle.
constexpr qint64 kSize = 700000;
}

TEST_F(DownloadStandInTest, AWholeFileArrivesByteForByteWithItsSizeAndProgress) {
    Calls calls;
    auto task = makeTask(address(QStringLiteral("files/blob/%1").arg(kSize)), QStringLiteral("a.bin"), calls);
    QList<double> seen;
    QObject::connect(task.get(), &DownloadTask::progressChanged, [&](double p) { seen << p; });
    EXPECT_TRUE(run(*task));
    EXPECT_EQ(readAll(target(QStringLiteral("a.bin"))), blob(kSize));
    EXPECT_EQ(task->bytesDownloaded, kSize);
    EXPECT_EQ(task->totalBytes, kSize);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_TRUE(calls.errors.isEmpty()) << calls.errors.join('\n').toStdString();
    EXPECT_GE(calls.progress, 1);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_DOUBLE_EQ(seen.last(), 1.0);
    // Progress may repeat a value but never go back, and it ends at exactly 1.0.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(task->speedText().endsWith(QStringLiteral(" MB/s")));
    EXPECT_EQ(task->toModel().totalBytes, kSize);
}

TEST_F(DownloadStandInTest, APartialFileIsCompletedFromItsLength) {
    const QByteArray whole = blob(kSize);
    // The first 1000 bytes are genuine, so a correct continuation gives the whole file and fetches
    // 699000 bytes.
    writeFile(target(QStringLiteral("p.bin")), whole.left(1000));
    Calls calls;
    auto task = makeTask(address(QStringLiteral("files/blob/%1").arg(kSize)), QStringLiteral("p.bin"), calls);
    EXPECT_TRUE(run(*task));
    EXPECT_EQ(readAll(target(QStringLiteral("p.bin"))), whole);
    EXPECT_EQ(task->receivedBytes, kSize - 1000); // only the rest travelled
}

TEST_F(DownloadStandInTest, PauseKeepsThePartAndResumeFinishesIt) {
    server->control(QStringLiteral("fault"), {{"rate_bytes_per_s", 400000}, {"path_prefix", "/files/blob/"}});
    Calls calls;
    auto task = makeTask(address(QStringLiteral("files/blob/%1").arg(kSize)), QStringLiteral("r.bin"), calls);
    // The result starts as true, so the later check for false can only pass if the callback really
    // ran.
    bool ended = false, result = true;
    // Starts the transfer without waiting for it, so the test can pause it while it runs. The
    // callback runs when the transfer has ended.
    QCoro::connect(task->startDownload(), task.get(), [&](bool ok) {
        result = ok;
        ended = true;
    });
    // The time left needs some bytes to be worked out from, and the pause needs a part worth
    // keeping.
    ASSERT_TRUE(waitUntil([&] { return task->bytesDownloaded > 50000; }));
    EXPECT_NE(task->timeLeftText(), QStringLiteral("--:--"));
    task->pause();
    // Not moving: no speed, no time left.
    EXPECT_EQ(task->speedText(), QStringLiteral("0 MB/s"));
    EXPECT_EQ(task->timeLeftText(), QStringLiteral("--:--"));
    // pause() returns before the transfer has ended. The file's size is read only after the end,
    // when nothing more is written.
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_FALSE(result);
    EXPECT_FALSE(task->failure().has_value()); // a pause is not a failure
    EXPECT_EQ(task->speedText(), QStringLiteral("0 MB/s"));
    const qint64 kept = QFileInfo(target(QStringLiteral("r.bin"))).size();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, kSize);
    // The count in memory must match the disk exactly, because the next start continues from
    // there.
    EXPECT_EQ(kept, task->bytesDownloaded);

    server->control(QStringLiteral("fault"), {{"clear", true}});
    // Takes back the pause before the second start on the same task.
    task->resume();
    EXPECT_TRUE(run(*task));
    EXPECT_EQ(readAll(target(QStringLiteral("r.bin"))), blob(kSize));
    // Counts over both starts: the paused one must not have reported completion.
    EXPECT_EQ(calls.complete, 1);
}

TEST_F(DownloadStandInTest, ACutConnectionFailsResumablyAndTheNextStartFinishes) {
    // The count of 1 limits the cut to a single request, so the second start below gets a normal
    // answer without clearing the fault.
    server->control(QStringLiteral("fault"),
                    {{"drop_after_bytes", 300000}, {"count", 1}, {"path_prefix", "/files/blob/"}});
    Calls calls;
    auto task = makeTask(address(QStringLiteral("files/blob/%1").arg(kSize)), QStringLiteral("c.bin"), calls);
    EXPECT_FALSE(run(*task));
    ASSERT_TRUE(task->failure().has_value());
    // A cut can show up as a network error or as a body that ends too soon, so both kinds are
    // accepted.
    EXPECT_TRUE(task->failure()->kind == Kind::Incomplete || task->failure()->kind == Kind::Network);
    EXPECT_FALSE(task->isComplete());
    EXPECT_EQ(calls.complete, 0);
    // The bytes received before the cut are on disk and counted, which lets the next start go on
    // from them.
    EXPECT_EQ(QFileInfo(target(QStringLiteral("c.bin"))).size(), task->bytesDownloaded);

    EXPECT_TRUE(run(*task));
    EXPECT_EQ(readAll(target(QStringLiteral("c.bin"))), blob(kSize));
}

TEST_F(DownloadStandInTest, RedirectAndCookieChainsHaveTheirLimits) {
    struct Case {
        const char *path;
        bool ok;
        const char *error;
    };
    // Pairs on both sides of each limit: 24 redirects pass and 25 fail, 6 cookie challenges pass
    // and 7 fail. The last two cases fail for the answer itself, not for the length of a chain.
    const Case cases[] = {
        {"redirect/24/files/blob/5000", true, ""},
        {"redirect/25/files/blob/5000", false, "Too many redirects"},
        {"challenge/6/files/blob/5000", true, ""},
        {"challenge/7/files/blob/5000", false, "Cookie challenge failed"},
        {"nolocation/x.bin", false, "Redirect 302 without Location"},
        {"media/not-there.mp4", false, "HTTP 404"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        Calls calls;
        // A file name for each case, so a file left by one case cannot satisfy or spoil the check
        // of another.
        const QString name = QStringLiteral("chain%1.bin").arg(n++);
        auto task = makeTask(address(QString::fromLatin1(c.path)), name, calls);
        EXPECT_EQ(run(*task), c.ok);
        if (c.ok) {
            EXPECT_EQ(readAll(target(name)), blob(5000));
        } else {
            // The whole list is compared, so a failed chain must report its error once and nothing
            // else.
            EXPECT_EQ(calls.errors, QStringList{QString::fromLatin1(c.error)});
            EXPECT_FALSE(QFile::exists(target(name))); // nothing stored for a failed chain
        }
    }
}

TEST_F(DownloadStandInTest, AWholeAnswerToARangeStartsTheFileAgain) {
    // The server now sends the whole file although the task asks for the part after its first 5000
    // bytes. Appending that answer would give 705000 bytes with a wrong beginning.
    server->control(QStringLiteral("fault"), {{"ignore_range", true}, {"path_prefix", "/files/blob/"}});
    const QByteArray whole = blob(kSize);
    // With wrong bytes in place, the comparison below fails unless the old content is really
    // replaced.
    writeFile(target(QStringLiteral("w.bin")), QByteArray(5000, 'x')); // not even the right bytes
    Calls calls;
    auto task = makeTask(address(QStringLiteral("files/blob/%1").arg(kSize)), QStringLiteral("w.bin"), calls);
    EXPECT_TRUE(run(*task));
    EXPECT_EQ(readAll(target(QStringLiteral("w.bin"))), whole);
}

TEST_F(DownloadStandInTest, AServerThatCompressesForOthersSendsUsTheRawFile) {
    Calls calls;
    // This address compresses for clients that accept it. A compressed body stored as it came
    // would not match the raw bytes.
    auto task = makeTask(address(QStringLiteral("gzip/files/blob/%1").arg(kSize)), QStringLiteral("g.bin"), calls);
    EXPECT_TRUE(run(*task));
    EXPECT_EQ(readAll(target(QStringLiteral("g.bin"))), blob(kSize));
}

TEST_F(DownloadStandInTest, AWebPageInsteadOfTheFileIsAFailureNotAFilm) {
    server->control(QStringLiteral("fault"), {{"not_json", true}, {"path_prefix", "/files/blob/"}});
    Calls calls;
    auto task = makeTask(address(QStringLiteral("files/blob/%1").arg(kSize)), QStringLiteral("h.bin"), calls);
    EXPECT_FALSE(run(*task));
    ASSERT_TRUE(task->failure().has_value());
    // A page in place of the file is treated like an expired link, and the page itself must not
    // end up under the film's name.
    EXPECT_EQ(task->failure()->kind, Kind::LinkExpired);
    EXPECT_FALSE(QFile::exists(target(QStringLiteral("h.bin"))));
}

TEST_F(DownloadStandInTest, AnExpiredSignedLinkSaysSo) {
    // A lifetime of -10 makes the link expired from the moment it is signed, so the test need not
    // wait.
    const QJsonObject signedLink =
        server->control(QStringLiteral("sign"), {{"url", "/files/blob/5000"}, {"ttl", -10}});
    Calls calls;
    auto task = makeTask(signedLink.value(QStringLiteral("link")).toString(), QStringLiteral("e.bin"), calls);
    EXPECT_FALSE(run(*task));
    ASSERT_TRUE(task->failure().has_value());
    EXPECT_EQ(task->failure()->kind, Kind::LinkExpired);
    EXPECT_EQ(calls.errors, QStringList{QStringLiteral("HTTP 403")});
}

TEST_F(DownloadStandInTest, AStalledAnswerFailsAfterTheInactivityTimeOut) {
    // The answer is held back for 3000 ms, ten times the limit set here, so the time-out comes
    // first and the test stays short.
    DownloadNetwork::setInactivityTimeoutForTesting(300ms);
    server->control(QStringLiteral("fault"), {{"delay_ms", 3000}, {"count", 1}, {"path_prefix", "/files/blob/"}});
    Calls calls;
    auto task = makeTask(address(QStringLiteral("files/blob/%1").arg(kSize)), QStringLiteral("s.bin"), calls);
    EXPECT_FALSE(run(*task));
    ASSERT_TRUE(task->failure().has_value());
    EXPECT_EQ(task->failure()->kind, Kind::Network);
}

TEST_F(DownloadStandInTest, AnUnsizedFileCompletesWithTheSizeItHad) {
    Calls calls;
    // This address sends the file without its length, so the task learns the size only when the
    // body ends.
    auto task = makeTask(address(QStringLiteral("nolength/files/blob/%1").arg(kSize)), QStringLiteral("n.bin"), calls);
    QList<double> seen;
    QObject::connect(task.get(), &DownloadTask::progressChanged, [&](double p) { seen << p; });
    EXPECT_TRUE(run(*task));
    EXPECT_EQ(readAll(target(QStringLiteral("n.bin"))), blob(kSize));
    EXPECT_EQ(calls.progress, 0); // no size, no fraction to report
    // The one signal is the final 1.0, sent when the end of the body has settled the size.
    EXPECT_EQ(seen, QList<double>{1.0});
    // Stored as finished: it reloads as complete and paused.
    const DownloadTaskModel record = task->toModel();
    EXPECT_EQ(record.totalBytes, kSize);
    EXPECT_TRUE(loadsAsPaused(record));
    EXPECT_EQ(task->timeLeftText(), QStringLiteral("00:00"));
}

TEST_F(DownloadStandInTest, AFileThatChangedBetweenStartsIsFetchedAgainWhole) {
    server->control(QStringLiteral("fault"), {{"rate_bytes_per_s", 300000}, {"path_prefix", "/changing/"}});
    Calls calls;
    auto task = makeTask(address(QStringLiteral("changing/v.bin")), QStringLiteral("v.bin"), calls);
    bool ended = false;
    QCoro::connect(task->startDownload(), task.get(), [&](bool) { ended = true; });
    // Makes sure a real part of the first version is on disk before the file changes on the
    // server.
    ASSERT_TRUE(waitUntil([&] { return task->bytesDownloaded > 40000; }));
    task->pause();
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    server->control(QStringLiteral("fault"), {{"clear", true}});
    // From here the stored part and the server's file belong to different versions, and joining
    // them would give a corrupt file.
    server->control(QStringLiteral("change_file"));

    task->resume();
    EXPECT_TRUE(run(*task));
    const QByteArray now = readAll(target(QStringLiteral("v.bin")));
    ASSERT_EQ(now.size(), 301000);
    // The expected content is computed per byte: byte 0 is 13, and byte 997 is (6979 + 13 + 1) &
    // 0xFF = 81. A part kept from the old version would show up at its first differing byte.
    for (qint64 i = 0; i < now.size(); ++i)
        ASSERT_EQ(now[i], char((i * 7 + 13 + i / 997) & 0xFF)) << "byte " << i;
}

TEST_F(DownloadStandInTest, AFileOrFolderRemovedDuringTheTransferIsNoCompletedDownload) {
    struct Case {
        const char *name;
        bool wholeFolder;
        Kind kind;
    };
    // Both removals end without a completed download but must be told apart: a lost file is only
    // incomplete, while a lost folder has a kind of its own.
    const Case cases[] = {{"file removed", false, Kind::Incomplete},
                          {"folder removed", true, Kind::FolderMissing}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works in its own subfolder, so removing it leaves the test's main folder in
        // place.
        const QString sub = QStringLiteral("sub%1").arg(n++);
        ASSERT_TRUE(QDir(folder.path()).mkpath(sub));
        server->control(QStringLiteral("fault"),
                        {{"rate_bytes_per_s", 400000}, {"path_prefix", "/files/blob/"}});
        Calls calls;
        auto task =
            makeTask(address(QStringLiteral("files/blob/200000")), sub + QStringLiteral("/d.bin"), calls);
        bool ended = false, result = true;
        QCoro::connect(task->startDownload(), task.get(), [&](bool ok) {
            result = ok;
            ended = true;
        });
        // The first bytes show that the file exists and is being written. On Unix, writes to an
        // open file go on succeeding after its name is removed, so write errors alone would not
        // reveal the loss.
        ASSERT_TRUE(waitUntil([&] { return task->bytesDownloaded > 0; }));
        if (c.wholeFolder)
            ASSERT_TRUE(QDir(target(sub)).removeRecursively());
        else
            ASSERT_TRUE(QFile::remove(target(sub + QStringLiteral("/d.bin"))));
        ASSERT_TRUE(waitUntil([&] { return ended; }));
        server->control(QStringLiteral("fault"), {{"clear", true}});
        EXPECT_FALSE(result);
        // All bytes may well have arrived, but with no file to show for them completion must not
        // be reported.
        EXPECT_EQ(calls.complete, 0);
        ASSERT_TRUE(task->failure().has_value());
        EXPECT_EQ(task->failure()->kind, c.kind);
    }
}

TEST_F(DownloadStandInTest, CancelEndsTheTransferAndDeletesTheFile) {
    server->control(QStringLiteral("fault"), {{"rate_bytes_per_s", 300000}, {"path_prefix", "/files/blob/"}});
    Calls calls;
    auto task = makeTask(address(QStringLiteral("files/blob/%1").arg(kSize)), QStringLiteral("x.bin"), calls);
    bool ended = false, result = true;
    QCoro::connect(task->startDownload(), task.get(), [&](bool ok) {
        result = ok;
        ended = true;
    });
    ASSERT_TRUE(waitUntil([&] { return task->bytesDownloaded > 0; }));
    task->cancel();
    // The file is gone as soon as cancel() returns, before the transfer itself has ended.
    EXPECT_FALSE(QFile::exists(target(QStringLiteral("x.bin"))));
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_FALSE(result);
    EXPECT_FALSE(QFile::exists(target(QStringLiteral("x.bin")))); // nothing written after the cancel
    // A cancel is the user's wish and not an error, so nothing is reported.
    EXPECT_TRUE(calls.errors.isEmpty());
}

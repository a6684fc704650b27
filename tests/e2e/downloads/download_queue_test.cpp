/*
 * Drives the download manager through whole scenarios: order, pausing, restarts, repeated adds,
 * deletion, failures, a missing folder, file names, posters and holding. Tests add links to the
 * local server, often slowed so that a transfer is surely under way, change the queue in the
 * middle and then wait until it settles. The results are checked in three places: the manager's
 * tasks, the database rows and the bytes on disk, which blob(size) reproduces.
 */
#include "download_queue_fixture.h"

#include "core/downloads/download_failure.h"
#include "core/downloads/download_file_name.h"
#include "core/downloads/download_poster_store.h"
#include "support/loopback_http_server.h"

using testsupport::await;
using testsupport::waitUntil;
using Outcome = DownloadManager::EnqueueOutcome;

namespace {
QString blobPath(qint64 size) { return QStringLiteral("files/blob/%1").arg(size); }
} // namespace

TEST_F(DownloadQueueTest, DownloadsRunOneAtATimeInTheOrderAdded) {
    // At 400000 bytes per second the first file takes about 0.3 seconds, long enough for the other
    // two to be added while it runs.
    throttle(400000);
    QStringList started;
    int running = 0, mostAtOnce = 0;
    const QString urls[] = {address(blobPath(120000)), address(blobPath(120001)), address(blobPath(120002))};
    // Hooks each new task when the list changes. After each state change it counts the running
    // tasks anew, so an overlap of two would show up in mostAtOnce.
    const auto watch = [&] {
        for (DownloadTask *task : manager().activeDownloads()) {
            // The list changes many times with the same tasks in it; the mark keeps a task from
            // being connected twice.
            if (task->property("watched").toBool())
                continue;
            task->setProperty("watched", true);
            // The task is also the context object, so the connection ends with it.
            QObject::connect(task, &DownloadTask::stateChanged, task, [&, task] {
                // A task can report its running state more than once, and only the first time
                // counts for the order.
                if (task->isRunning() && !started.contains(task->url)) {
                    started << task->url;
                }
                int now = 0;
                for (DownloadTask *t : manager().activeDownloads())
                    now += t->isRunning() ? 1 : 0;
                running = now;
                mostAtOnce = std::max(mostAtOnce, running);
            });
        }
    };
    // Connected before the first add, so no start is missed.
    QObject::connect(&manager(), &DownloadManager::tasksChanged, &manager(), watch);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(add(blobPath(120000 + i), QStringLiteral("q%1.bin").arg(i)), Outcome::Queued);
    ASSERT_TRUE(waitUntil([&] { return settled(); }, std::chrono::seconds(20)));
    EXPECT_EQ(started, QStringList(std::begin(urls), std::end(urls)));
    EXPECT_EQ(mostAtOnce, 1);
    // Each added one waits; each start takes one off: 1 0 | 1 | 2 | 1 | 0.
    EXPECT_EQ(counts, (QList<int>{1, 0, 1, 2, 1, 0}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readAll(files + QStringLiteral("/q%1.bin").arg(i)), blob(120000 + i));
    for (const DownloadTaskModel &row : rows()) {
        EXPECT_EQ(row.bytesDownloaded, row.totalBytes) << row.url.toStdString();
        // Passes only when loadsAsPaused(row) is true, because a finished record loads as paused
        // and complete.
        EXPECT_FALSE(loadsAsPaused(row) == false) << "finished rows reload as finished";
    }
}

TEST_F(DownloadQueueTest, PauseAndResumeMoveDownloadsOutOfAndToTheEndOfTheQueue) {
    throttle(300000);
    add(blobPath(150000), QStringLiteral("a.bin"));
    add(blobPath(150001), QStringLiteral("b.bin"));
    add(blobPath(150002), QStringLiteral("c.bin"));
    const QString a = address(blobPath(150000)), b = address(blobPath(150001)), c = address(blobPath(150002));
    // Pausing a only after its first bytes arrived ensures there is a partial file to keep.
    ASSERT_TRUE(waitUntil([&] { return manager().runningTask() && manager().runningTask()->bytesDownloaded > 0; }));
    ASSERT_EQ(manager().runningTask()->url, a);

    // Pausing a waiting one takes it out of the count.
    manager().pauseDownload(b);
    // With a running, b and c were waiting; taking b out leaves 1.
    EXPECT_EQ(manager().queueCount(), 1);
    EXPECT_FALSE(manager().isInQueue(b));
    // Pausing the running one starts the next waiting one once it has ended.
    manager().pauseDownload(a);
    // The pause only asks the transfer to stop, so c takes over a little later and the test has to
    // wait for it.
    ASSERT_TRUE(waitUntil([&] { return manager().runningTask() && manager().runningTask()->url == c; }));
    EXPECT_TRUE(manager().task(a)->isPaused);
    EXPECT_GT(QFileInfo(files + QStringLiteral("/a.bin")).size(), 0);

    // Resuming appends at the end.
    await(manager().resumeDownload(b));
    await(manager().resumeDownload(a));
    EXPECT_EQ(manager().isInQueue(b) && manager().isInQueue(a), true);
    // The order has been checked, so the rest may run at full speed.
    server->control(QStringLiteral("fault"), {{"clear", true}});
    ASSERT_TRUE(waitUntil([&] { return settled(); }, std::chrono::seconds(20)));
    EXPECT_EQ(readAll(files + QStringLiteral("/a.bin")), blob(150000));
    EXPECT_EQ(readAll(files + QStringLiteral("/b.bin")), blob(150001));
    EXPECT_EQ(readAll(files + QStringLiteral("/c.bin")), blob(150002));
    // The record of a download paused by the user says so until it is resumed.
    for (const DownloadTaskModel &row : rows())
        EXPECT_FALSE(row.isPaused) << row.url.toStdString();
}

TEST_F(DownloadQueueTest, TheNextStartRebuildsFromTheRecordsAndResumesOnlyWhatWasUnderWay) {
    const qint64 size = 90000;
    // Writes a file and a row as an earlier run would have left them. The stored count and the
    // length on disk are separate arguments so that they can disagree. The name goes into the
    // query, which gives three different addresses for the same content.
    const auto record = [&](const char *name, qint64 stored, qint64 onDisk, bool paused) {
        DownloadTaskModel row;
        row.url = address(blobPath(size)) + QStringLiteral("?") + QLatin1String(name);
        row.fileName = QString::fromLatin1(name);
        row.filePath = files + QLatin1Char('/') + row.fileName;
        row.isMovie = false;
        row.bytesDownloaded = stored;
        row.totalBytes = size;
        row.isPaused = paused;
        writeFile(row.filePath, blob(size).left(onDisk));
        await(DatabaseHelper::instance().insertTask(row));
        return row.url;
    };
    const QString paused = record("paused.bin", 1000, 1000, true);
    const QString finished = record("finished.bin", size, size, false);
    // Stopped mid-transfer: the record lags behind the file, as after a crash.
    const QString running = record("running.bin", 20000, 30000, false);
    // The rows were written behind the manager's back, so only a rebuilt queue sees them.
    restart();

    ASSERT_EQ(manager().activeDownloads().size(), 3);
    EXPECT_TRUE(manager().task(paused)->isPaused);
    // A complete download also loads as paused, so isPaused alone does not tell the two apart;
    // isComplete() does.
    EXPECT_TRUE(manager().task(finished)->isPaused);
    EXPECT_TRUE(manager().task(finished)->isComplete());
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(readAll(files + QStringLiteral("/running.bin")), blob(size));
    // The file's length counts, not the record: 90000 - 30000 = 60000 bytes are fetched, where
    // trusting the stored 20000 would have fetched 70000.
    EXPECT_EQ(manager().task(running)->receivedBytes, size - 30000); // asked for the bytes after the file
    // The paused download was neither started nor touched, although the queue went idle.
    EXPECT_EQ(QFileInfo(files + QStringLiteral("/paused.bin")).size(), 1000);
    EXPECT_EQ(manager().task(paused)->receivedBytes, 0);
}

TEST_F(DownloadQueueTest, AddingAKnownDownloadAgainSaysWhatItIs) {
    EXPECT_EQ(add(blobPath(5000), QStringLiteral("E01.mkv")), Outcome::Queued);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    // The same address is recognised as finished, and no second row is written.
    EXPECT_EQ(add(blobPath(5000), QStringLiteral("E01.mkv")), Outcome::AlreadyComplete);
    EXPECT_EQ(rows().size(), 1);

    // Another address with the same name gets a file of its own.
    EXPECT_EQ(add(blobPath(6000), QStringLiteral("E01.mkv")), Outcome::Queued);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(readAll(files + QStringLiteral("/E01.mkv")), blob(5000));
    // The new download steps aside to a numbered name, and the first file keeps its 5000 bytes.
    EXPECT_EQ(readAll(files + QStringLiteral("/E01 (2).mkv")), blob(6000));

    // A paused one is resumed by adding it again.
    throttle(200000);
    EXPECT_EQ(add(blobPath(80000), QStringLiteral("p.bin")), Outcome::Queued);
    const QString url = address(blobPath(80000));
    // Once bytes have arrived the download is running, so the next add shows that a running one is
    // also reported as already queued.
    ASSERT_TRUE(waitUntil([&] { return manager().task(url)->bytesDownloaded > 0; }));
    EXPECT_EQ(add(blobPath(80000), QStringLiteral("p.bin")), Outcome::AlreadyQueued);
    manager().pauseDownload(url);
    // The paused transfer must have ended before the download is added again, or the add would
    // meet one that is still stopping.
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    server->control(QStringLiteral("fault"), {{"clear", true}});
    EXPECT_EQ(add(blobPath(80000), QStringLiteral("p.bin")), Outcome::Resumed);
    // Being settled is not enough here, since a paused or failed download leaves the queue settled
    // as well.
    ASSERT_TRUE(waitUntil([&] { return settled() && manager().task(url)->isComplete(); }));
    EXPECT_EQ(readAll(files + QStringLiteral("/p.bin")), blob(80000));
}

TEST_F(DownloadQueueTest, DeletingRemovesTheFileTheRowAndTheEntry) {
    throttle(200000);
    add(blobPath(100000), QStringLiteral("d.bin"));
    add(blobPath(100001), QStringLiteral("e.bin"));
    const QString d = address(blobPath(100000)), e = address(blobPath(100001));
    // From here d is running with a partial file and e is waiting, so the two deletions below take
    // different paths.
    ASSERT_TRUE(waitUntil([&] { return manager().task(d)->bytesDownloaded > 0; }));
    manager().pauseDownload(e);
    const int waiting = manager().queueCount();
    manager().cancelDownload(e); // paused: the count does not change
    EXPECT_EQ(manager().queueCount(), waiting);
    manager().cancelDownload(d); // running: it stops, its partial file goes
    // Both entries leave the list at once, even though the transfer of d may still be winding
    // down.
    EXPECT_EQ(manager().activeDownloads().size(), 0);
    // The file and row checks below wait for that transfer to end, since until then it could still
    // be at work on d.bin.
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_FALSE(QFile::exists(files + QStringLiteral("/d.bin")));
    EXPECT_FALSE(QFile::exists(files + QStringLiteral("/e.bin")));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(DownloadQueueTest, ClearingWhileATransferEndsNeverRunsTwoAtOnce) {
    throttle(200000);
    add(blobPath(100000), QStringLiteral("x.bin"));
    ASSERT_TRUE(waitUntil([&] { return manager().runningTask() != nullptr; }));
    // A guarded pointer, because the cleared task may be deleted while the test still refers to
    // it. It then reads as null instead of dangling.
    QPointer<DownloadTask> old = manager().runningTask();
    // The rows and the manager's own list are cleared separately; clearing only the list would
    // leave rows that bring the downloads back at the next start.
    await(DatabaseHelper::instance().deleteAllTasks());
    manager().clearAllTasks();
    add(blobPath(100001), QStringLiteral("y.bin"));
    // The new one waits until the cleared transfer has really ended.
    if (old) {
        // The cleared task left the list but still holds the running place, which is what keeps y
        // from starting beside it.
        EXPECT_EQ(manager().runningTask(), old.data());
    }
    ASSERT_TRUE(waitUntil([&] { return manager().runningTask() && manager().runningTask() != old; }));
    // Either the old task is already gone or it has stopped; in both cases only one transfer is
    // active.
    EXPECT_TRUE(old.isNull() || !old->isRunning());
    EXPECT_FALSE(QFile::exists(files + QStringLiteral("/x.bin")));
}

TEST_F(DownloadQueueTest, AFailedDownloadKeepsItsErrorAndTheQueueGoesOn) {
    QStringList failures;
    QObject::connect(&manager(), &DownloadManager::downloadFailed, &manager(),
                     [&](const QString &, const QString &message) { failures << message; });
    // The first download gets a 404 answer and the second is good, so the second one shows whether
    // the queue went on.
    add(QStringLiteral("media/missing-file.mp4"), QStringLiteral("m.mp4"));
    add(blobPath(7000), QStringLiteral("ok.bin"));
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    DownloadTask *failed = manager().task(address(QStringLiteral("media/missing-file.mp4")));
    ASSERT_TRUE(failed && failed->failure());
    EXPECT_EQ(failed->failure()->kind, DownloadFailure::Kind::LinkExpired);
    // A failed download is not marked as paused, which keeps it apart from one the user stopped.
    EXPECT_FALSE(failed->isPaused);
    // Comparing the whole list also proves that the failure was announced exactly once.
    EXPECT_EQ(failures, QStringList{failed->failure()->message()});
    EXPECT_EQ(readAll(files + QStringLiteral("/ok.bin")), blob(7000));
    // An expired link concerns one download only, so it must not halt the queue as a missing
    // folder does.
    EXPECT_TRUE(manager().haltMessage().isEmpty());
}

TEST_F(DownloadQueueTest, AMissingFolderHaltsTheQueueUntilTheUserActs) {
    // A slow download holds the queue while two more are added and the
    // folder disappears; ending it lets the first of them meet the missing
    // folder, however fast or slow the machine is.
    const QString holder = blobPath(5000000);
    // Only the holder's path is slowed. Its 5000000 bytes at 20000 per second would take 250
    // seconds, so it cannot finish before it is cancelled.
    server->control(QStringLiteral("fault"), {{"rate_bytes_per_s", 20000}, {"path_prefix", "/" + holder}});
    add(holder, QStringLiteral("holder.bin"));
    add(blobPath(50000), QStringLiteral("h1.bin"));
    add(blobPath(50001), QStringLiteral("h2.bin"));
    // The holder is running and does not count; h1 and h2 are waiting.
    ASSERT_EQ(manager().queueCount(), 2);
    QDir(files).removeRecursively();
    // Frees the running place, so h1 starts and finds no folder.
    manager().cancelDownload(address(holder));
    ASSERT_TRUE(waitUntil([&] { return !manager().haltMessage().isEmpty(); }));
    const DownloadFailure missing{DownloadFailure::Kind::FolderMissing, {}};
    EXPECT_EQ(manager().haltMessage(), missing.message());
    EXPECT_EQ(manager().queueCount(), 1); // the second one waits, it is not failed too
    EXPECT_FALSE(manager().runningTask());
    const QString first = address(blobPath(50000));
    // The download that met the problem is paused with its place in the list kept, so it can be
    // resumed once the folder is back.
    EXPECT_TRUE(manager().task(first)->isPaused);

    server->control(QStringLiteral("fault"), {{"clear", true}});
    QDir().mkpath(files);
    // Resuming one download lifts the halt for the whole queue: h2 finishes as well without being
    // resumed itself.
    await(manager().resumeDownload(first));
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(readAll(files + QStringLiteral("/h1.bin")), blob(50000));
    EXPECT_EQ(readAll(files + QStringLiteral("/h2.bin")), blob(50001));
}

TEST_F(DownloadQueueTest, WithoutAFolderTheUserIsAskedOnceAndTheAnswerIsKept) {
    // SetUp stored a folder, so it has to be removed before the picker is asked at all.
    await(LocalStorageCore().remove(QString::fromLatin1(StoreKeys::downloadPath)));
    pickerAnswer.reset();
    try {
        // The empty answer stands for a user who closes the dialog. The exception reaches the test
        // through await, and no entry may remain from the failed add.
        add(blobPath(3000), QStringLiteral("n.bin"));
        ADD_FAILURE() << "a refused folder must fail the add";
    } catch (const DownloadManagerException &error) {
        EXPECT_STREQ(error.what(), "No download path selected.");
    }
    EXPECT_TRUE(manager().activeDownloads().isEmpty());
    EXPECT_EQ(pickerCalls, 1);

    pickerAnswer = files;
    EXPECT_EQ(add(blobPath(3000), QStringLiteral("n.bin")), Outcome::Queued);
    EXPECT_EQ(add(blobPath(3001), QStringLiteral("n2.bin")), Outcome::Queued);
    // One call for the refusal and one for the accepted answer. The second add finds the stored
    // folder and does not ask.
    EXPECT_EQ(pickerCalls, 2);
    const auto stored = await(LocalStorageCore().read(QString::fromLatin1(StoreKeys::downloadPath)));
    EXPECT_EQ(QString::fromStdString(stored.get<std::string>()), files);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(readAll(files + QStringLiteral("/n.bin")), blob(3000));
}

TEST_F(DownloadQueueTest, AFreshlySignedLinkOfAKnownFileResumesItAfterARestart) {
    // The service signs its links afresh at every view: the same film taken
    // again is the same download, continued from its stored bytes.
    const auto sign = [&](int ttl) {
        return server->control(QStringLiteral("sign"), {{"url", "/files/blob/300000"}, {"ttl", ttl}})
            .value(QStringLiteral("link"))
            .toString();
    };
    const QString first = sign(3600);
    const QString second = sign(7200);
    ASSERT_NE(first, second);
    // Signed links are served below /links/, so the slowdown has to name that path and not the one
    // of the file behind it.
    server->control(QStringLiteral("fault"), {{"rate_bytes_per_s", 200000}, {"path_prefix", "/links/"}});
    EXPECT_EQ(await(manager().enqueueDownload(first, QStringLiteral("film.bin"), true, QString())),
              Outcome::Queued);
    DownloadTask *task = manager().task(first);
    ASSERT_TRUE(task);
    ASSERT_TRUE(waitUntil([&] { return task->bytesDownloaded > 30000; }));
    manager().pauseDownload(first);
    // Only after the transfer has ended is the length on disk final; measured earlier, kept could
    // be too small and the sum at the end would be wrong.
    ASSERT_TRUE(waitUntil([&] { return !manager().runningTask(); }));
    // Copied as a value, because task belongs to the queue that restart() drops and must not be
    // used after it.
    const QString path = task->filePath;
    const qint64 kept = QFileInfo(path).size();
    server->control(QStringLiteral("fault"), {{"clear", true}});

    restart();
    EXPECT_EQ(await(manager().enqueueDownload(second, QStringLiteral("film.bin"), true, QString())),
              Outcome::Resumed);
    ASSERT_EQ(manager().activeDownloads().size(), 1);
    // The existing entry took over the new address, so the old link no longer finds anything.
    EXPECT_FALSE(manager().task(first));
    DownloadTask *again = manager().task(second);
    ASSERT_TRUE(again);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_EQ(again->filePath, path);
    EXPECT_EQ(readAll(path), blob(300000));
    EXPECT_EQ(again->receivedBytes, 300000 - kept); // only the rest travelled
    // Exactly one file is left, so the second link did not get a numbered copy.
    EXPECT_EQ(QDir(files).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
    const QList<DownloadTaskModel> stored = rows();
    ASSERT_EQ(stored.size(), 1);
    // The row must carry the new link too, or the next start would go back to the old one.
    EXPECT_EQ(stored.first().url, second);
}

TEST_F(DownloadQueueTest, AFileIsNamedAfterItsLinkUnlessTheLinkSaysNothing) {
    struct Case {
        const char *linkName; // the last segment of the signed link
        const char *given;    // the name the download picker made from the title
        const char *stored;
    };
    // In the first case the link's own name carries a title and wins over the given one. In the
    // second the link says only 720, so the given name is used. In the third the link says only
    // 1080p but no name was given, so the link's name has to do.
    const Case cases[] = {
        {"Nosferatu.1922.720p.mp4", "Nosferatu.720p.mp4", "Nosferatu.1922.720p.mp4"},
        {"720.mp4", "The.House.by.the.Sea.S01E02.720p.mp4", "The.House.by.the.Sea.S01E02.720p.mp4"},
        {"1080p.mkv", "", "1080p.mkv"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.linkName);
        // The running number gives sizes 2000, 2001 and 2002. With the same file behind each link,
        // the later adds would be taken for the first download again.
        const QString link =
            server
                ->control(QStringLiteral("sign"), {{"url", QStringLiteral("/files/blob/%1").arg(2000 + n++)},
                                                   {"name", QString::fromLatin1(c.linkName)},
                                                   {"ttl", 3600}})
                .value(QStringLiteral("link"))
                .toString();
        // Checks the test's own setup: the signed link must really end in the name under test.
        ASSERT_EQ(DownloadFileName::lastPathSegment(link), QString::fromLatin1(c.linkName));
        EXPECT_EQ(await(manager().enqueueDownload(link, QString::fromLatin1(c.given), false, QString())),
                  Outcome::Queued);
        ASSERT_TRUE(manager().task(link));
        EXPECT_EQ(manager().task(link)->fileName, QString::fromLatin1(c.stored));
        // The path is checked before the transfer ends, as the name is settled when the download
        // is added.
        EXPECT_EQ(manager().task(link)->filePath, files + QLatin1Char('/') + QString::fromLatin1(c.stored));
    }
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
}

TEST_F(DownloadQueueTest, ADownloadKeepsALocalCopyOfItsPosterUntilNoDownloadShowsIt) {
    const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(64, 'j');
    LoopbackHttpServer images([jpeg](const LoopbackHttpServer::Request &) {
        LoopbackHttpServer::Response r;
        r.body = jpeg;
        r.contentType = "image/jpeg";
        return r;
    });
    const QString poster = images.url(QStringLiteral("/poster.jpg"));
    // Removes a copy left by an earlier run, so the wait below can only be met by a new fetch.
    DownloadPosterStore::drop(poster);
    for (int i = 0; i < 2; ++i) // two episodes of one series
        EXPECT_EQ(await(manager().enqueueDownload(address(blobPath(4000 + i)),
                                                  QStringLiteral("e%1.bin").arg(i), false, poster)),
                  Outcome::Queued);
    // The poster is fetched apart from the queue's downloads, so it gets a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return !DownloadPosterStore::localCopy(poster).isEmpty(); }));
    EXPECT_EQ(readAll(DownloadPosterStore::localCopy(poster)), jpeg);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));

    manager().cancelDownload(address(blobPath(4000)));
    EXPECT_FALSE(DownloadPosterStore::localCopy(poster).isEmpty()); // the other episode still shows it
    // With the last download that shows the poster gone, the copy goes as well.
    manager().cancelDownload(address(blobPath(4001)));
    EXPECT_TRUE(DownloadPosterStore::localCopy(poster).isEmpty());
}

TEST_F(DownloadQueueTest, AHeldQueueStartsNothingUntilLetGo) {
    // Set before the add, as an idle queue would otherwise start the download right away.
    manager().setHeld(true);
    EXPECT_EQ(add(blobPath(1000), QStringLiteral("held.bin")), Outcome::Queued);
    const QString url = address(blobPath(1000));
    // The add is complete and the download waits its turn: nothing runs.
    QCoreApplication::processEvents();
    // The event loop has had a turn, so a start that was merely put off would have shown by now.
    EXPECT_TRUE(manager().isInQueue(url));
    EXPECT_EQ(manager().runningTask(), nullptr);
    ASSERT_NE(manager().task(url), nullptr);
    EXPECT_EQ(manager().task(url)->bytesDownloaded, 0);

    // Letting go is enough to start the waiting download; nothing is added or resumed.
    manager().setHeld(false);
    ASSERT_TRUE(waitUntil([&] { return settled(); }, std::chrono::seconds(20)));
    EXPECT_EQ(readAll(files + QStringLiteral("/held.bin")), blob(1000));
}

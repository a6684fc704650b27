// The queue in a child process: killed at random moments, or limited in the
// size of the files it may write, it must never lose or corrupt a byte.
#include "core/downloads/database_helper.h"
#include "core/downloads/download_failure.h"
#include "download_fixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <csignal>

using namespace std::chrono_literals;
using testsupport::waitUntil;

namespace {

// Runs the queue in a child process and collects what it prints. "PROGRESS" lines only update the
// latest byte count, and other lines are kept in order in lines. The caller starts a Worker, polls
// progress or ended(), and then reads the exit code from process.
class Worker {
public:
    Worker(const QString &home, const QStringList &arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Its own store, so the two processes never write one file.
        for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            env.insert(QString::fromLatin1(name), home + QLatin1Char('/') + QString::fromLatin1(name));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // One signal can bring several lines or only part of one, so the loop takes whole lines
        // and leaves an unfinished one in the process buffer until the rest arrives.
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).trimmed();
                // The prefix with its space is 9 characters long, so "PROGRESS 1500" yields 1500.
                if (line.startsWith(QLatin1String("PROGRESS ")))
                    progress = line.mid(9).toLongLong();
                else
                    lines << line;
            }
        });
        process.start(qEnvironmentVariable("TARNIX_BINARY_DIR") +
                          QStringLiteral("/tests/e2e/downloads/download_queue_worker"),
                      arguments);
    }
    // A failed ASSERT leaves the test early, so a child that still runs is killed here rather than
    // left to hold the database and the folder.
    ~Worker() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    bool ended() const { return process.state() == QProcess::NotRunning; }
    // SIGKILL cannot be caught, so the child gets no chance to flush or close anything. The wait
    // keeps the next Worker from opening the same database while this one still lives.
    void killHard() {
        ::kill(pid_t(process.processId()), SIGKILL);
        waitUntil([this] { return ended(); });
    }

    QProcess process;
    QStringList lines;
    qint64 progress = 0;
};

class DownloadProcessTest : public DownloadStandInTest {
protected:
    // Each worker of a test gets the same database and folder, so a later one carries on from what
    // an earlier one left behind.
    QStringList arguments(const QStringList &extra) const {
        return QStringList{QStringLiteral("--db"), folder.path() + QStringLiteral("/db/downloads.db"),
                           QStringLiteral("--folder"), files(), QStringLiteral("--api"), server->apiBaseUrl()} +
               extra;
    }
    QString files() const { return folder.path() + QStringLiteral("/files"); }
    QString home() const { return folder.path() + QStringLiteral("/home"); }
    void SetUp() override {
        DownloadStandInTest::SetUp();
        QDir().mkpath(files());
    }
};

} // namespace

TEST_F(DownloadProcessTest, KilledAtRandomMomentsTheQueueStillEndsWithExactFiles) {
    // Sizes one byte apart give each download its own address and its own expected content.
    const qint64 sizes[] = {1500000, 1500001, 1500002};
    const qint64 total = sizes[0] + sizes[1] + sizes[2];
    server->control(QStringLiteral("fault"), {{"rate_bytes_per_s", 3000000}, {"path_prefix", "/files/blob/"}});
    QStringList enqueue;
    for (qint64 size : sizes)
        enqueue << QStringLiteral("--enqueue") << address(QStringLiteral("files/blob/%1").arg(size));

    // Kill points spread over the whole transfer, seeded so a failure can be replayed.
    QRandomGenerator random(20261215);
    // The points lie between 100000 and 4400002 of the 4500003 bytes, so no kill falls at the very
    // start or after the end.
    QList<qint64> killAt;
    for (int i = 0; i < 6; ++i)
        killAt << qint64(random.bounded(double(total - 200000))) + 100000;
    // Stored bytes add up from one worker to the next, so the points must rise; a smaller point
    // after a larger one would already be passed at the start.
    std::sort(killAt.begin(), killAt.end());

    // Only the first worker is given the links. The later ones must find the downloads in the
    // database.
    bool first = true;
    for (qint64 point : killAt) {
        Worker worker(home(), arguments(first ? enqueue : QStringList()));
        // Waiting for an early end as well makes a crashed worker fail at the next check at once,
        // not after 30 seconds.
        ASSERT_TRUE(waitUntil([&] { return worker.progress >= point || worker.ended(); }, 30s))
            << "stuck below " << point << " at " << worker.progress;
        ASSERT_FALSE(worker.ended()) << worker.lines.join('\n').toStdString();
        if (first) {
            // The worker prints QUEUED before it starts its progress timer, so the line must be
            // here once a kill point is reached.
            ASSERT_TRUE(worker.lines.contains(QStringLiteral("QUEUED")));
        }
        worker.killHard();
        first = false;
    }

    server->control(QStringLiteral("fault"), {{"clear", true}});
    Worker last(home(), arguments({}));
    ASSERT_TRUE(waitUntil([&] { return last.ended(); }, 60s));
    // The worker leaves with 0 only when each download it knows is complete.
    EXPECT_EQ(last.process.exitCode(), 0) << last.lines.join('\n').toStdString();
    EXPECT_TRUE(last.lines.contains(QStringLiteral("DONE")));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readAll(files() + QStringLiteral("/file%1.bin").arg(i)), blob(sizes[i])) << "file " << i;
}

TEST_F(DownloadProcessTest, AFullDiskPausesTheQueueKeepingEveryByteAndResumesLater) {
    const qint64 size = 6000000, limit = 4500000;
    const QStringList file{QStringLiteral("--enqueue"), address(QStringLiteral("files/blob/%1").arg(size))};
    {
        // The limit applies to this child alone. With 6000000 bytes to fetch, the write that would
        // pass 4500000 fails and 1500000 bytes stay missing.
        Worker limited(home(), arguments(file + QStringList{QStringLiteral("--fsize"), QString::number(limit)}));
        ASSERT_TRUE(waitUntil([&] { return limited.ended(); }, 60s));
        // Exit code 3 is the worker's answer to a halted queue.
        EXPECT_EQ(limited.process.exitCode(), 3) << limited.lines.join('\n').toStdString();
        const DownloadFailure full{DownloadFailure::Kind::DiskFull, {}};
        EXPECT_TRUE(limited.lines.contains(QStringLiteral("HALT ") + full.message()))
            << limited.lines.join('\n').toStdString();
    }
    const QByteArray kept = readAll(files() + QStringLiteral("/file0.bin"));
    EXPECT_EQ(kept.size(), limit); // everything up to the limit was written and kept
    EXPECT_EQ(kept, blob(size).left(kept.size()));

    // The download stays paused after a restart; the user resumes it.
    Worker freed(home(), arguments({QStringLiteral("--resume-all")}));
    // This worker has no size limit. Without --resume-all the paused download would keep it from
    // ever printing DONE, and this wait would run out.
    ASSERT_TRUE(waitUntil([&] { return freed.ended(); }, 60s));
    EXPECT_EQ(freed.process.exitCode(), 0) << freed.lines.join('\n').toStdString();
    EXPECT_EQ(readAll(files() + QStringLiteral("/file0.bin")), blob(size));
}

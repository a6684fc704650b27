// Throughput and CPU time of the download queue (task, database row after
// every chunk, file appends) against curl on the same 1 GiB file served by
// the stand-in over loopback. Best of a few alternating rounds each.
#include "bench_report.h"
#include "core/downloads/database_helper.h"
#include "core/downloads/download_manager.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/dev_server_process.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// 1,073,741,824 bytes. The number goes into the requested address and is also what both downloads
// are checked against, so it is changed only here.
constexpr qint64 kSize = 1LL << 30;

// Adds user and system time, whole seconds and microseconds apart: 1 s and 250,000 us give 1.25.
// RUSAGE_SELF covers all threads of this process, RUSAGE_CHILDREN only children that have ended
// and been waited for.
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Run {
    double seconds = 0;
    double cpu = 0;
};

// Times one curl process from start to exit. Its CPU time enters RUSAGE_CHILDREN only once it has
// been waited for, so the second reading has to come after waitForFinished().
Run runCurl(const QString &url, const QString &target) {
    QFile::remove(target);
    ::sync(); // the previous run's writeback must not land on this one
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), target, url});
    // -1 removes QProcess's default limit of 30 seconds, which could cut off a slow transfer.
    curl.waitForFinished(-1);
    Run run{double(clock.nsecsElapsed()) / 1e9, cpuSeconds(RUSAGE_CHILDREN) - cpuBefore};
    if (QFileInfo(target).size() != kSize)
        std::fprintf(stderr, "curl fetched %lld bytes\n", static_cast<long long>(QFileInfo(target).size()));
    QFile::remove(target);
    return run;
}

// Runs a coroutine on the event loop to its end.
template <typename T> T wait(QCoro::Task<T> task) {
    // An optional lets T be a type without a default constructor.
    std::optional<T> value;
    bool done = false;
    // The callback writes to locals by reference. That works because this function doesn't return
    // before done is set, and value is filled before done.
    QCoro::connect(std::move(task), qApp, [&](T result) {
        value = std::move(result);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return std::move(*value);
}

// Times one download through the queue, from the enqueue call to the completed or failed signal.
// Each round has its own database folder (db0 to db3), so no rows carry over from the round
// before.
Run runQueue(const QString &url, const QString &folder, int round) {
    const QString target = folder + QStringLiteral("/blob.bin");
    QFile::remove(target);
    DatabaseHelper::resetForTesting(folder + QStringLiteral("/db%1/downloads.db").arg(round));
    DownloadManager::resetForTesting();
    // Fetched after both resets, so that the reference isn't to a manager from before them.
    DownloadManager &manager = DownloadManager::instance();
    bool loaded = false;
    // Loading is waited for ahead of the clock, which keeps start-up work out of the measured
    // time.
    QCoro::connect(manager.loaded(), qApp, [&] { loaded = true; });
    while (!loaded)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    ::sync();
    bool finished = false;
    // Connected before the download is enqueued, so that even a very quick end is noticed.
    QObject::connect(&manager, &DownloadManager::downloadCompleted, qApp, [&] { finished = true; });
    QObject::connect(&manager, &DownloadManager::downloadFailed, qApp, [&](const QString &, const QString &m) {
        std::fprintf(stderr, "download failed: %s\n", qPrintable(m));
        // A failure has to end the wait as well, or the loop below would never finish.
        finished = true;
    });
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer clock;
    clock.start();
    // This returns when the enqueue task is done, which need not be the end of the transfer; the
    // loop below waits for that.
    wait(manager.enqueueDownload(url, QStringLiteral("blob.bin"), true, QString()));
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Run run{double(clock.nsecsElapsed()) / 1e9, cpuSeconds(RUSAGE_SELF) - cpuBefore};
    if (QFileInfo(target).size() != kSize)
        std::fprintf(stderr, "the queue fetched %lld bytes\n", static_cast<long long>(QFileInfo(target).size()));
    manager.cancelDownload(DownloadManager::instance().activeDownloads().value(0)->url);
    QFile::remove(target);
    return run;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("TARNIX_BINARY_DIR"))
        qputenv("TARNIX_BINARY_DIR", QDir::currentPath().toUtf8());
    if (qEnvironmentVariableIsEmpty("TARNIX_SOURCE_DIR"))
        qputenv("TARNIX_SOURCE_DIR", TARNIX_SOURCE_DIR_PATH);
    if (QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty()) {
        std::fprintf(stderr, "curl is needed as the baseline\n");
        return 1;
    }
    // Declared before the server, so the folder outlives it. The two variables point the data and
    // config paths into it and are set before the store is first used.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    DevServerProcess server;
    if (!server.start()) {
        std::fprintf(stderr, "stand-in: %s\n", qPrintable(server.errorText()));
        return 1;
    }
    const QString url = server.mainAddress() + QStringLiteral("files/blob/%1").arg(kSize);
    const QString folder = home.path() + QStringLiteral("/files");
    QDir().mkpath(folder);
    // The coroutine uses its captures through the temporary lambda object, which lives to the end
    // of this full expression; wait() blocks inside it, so they stay valid. It returns a bool
    // because wait() keeps a value and can't take a void task.
    wait([&]() -> QCoro::Task<bool> {
        LocalStorageCore store;
        co_await store.save(QString::fromLatin1(StoreKeys::appURL), server.apiBaseUrl().toStdString());
        // Must be the folder passed to runQueue(), which looks for blob.bin there.
        co_await store.save(QString::fromLatin1(StoreKeys::downloadPath), folder.toStdString());
        co_return true;
    }());

    // The first request makes the stand-in write its blob; keep that out.
    runCurl(url, folder + QStringLiteral("/warm.bin"));
    // Starting values far above a real run, so the first round replaces them.
    Run bestCurl{1e9, 1e9}, bestQueue{1e9, 1e9};
    for (int round = 0; round < 4; ++round) {
        // Alternate who goes first, so neither always follows the other's writes.
        Run c, q;
        if (round % 2 == 0) {
            c = runCurl(url, folder + QStringLiteral("/curl.bin"));
            q = runQueue(url, folder, round);
        } else {
            q = runQueue(url, folder, round);
            c = runCurl(url, folder + QStringLiteral("/curl.bin"));
        }
        std::printf("round %d: curl %.2f s (%.2f s CPU), queue %.2f s (%.2f s CPU)\n", round, c.seconds, c.cpu,
                    q.seconds, q.cpu);
        // Time and CPU are minimised separately, so the two best values may come from different
        // rounds.
        bestCurl.seconds = std::min(bestCurl.seconds, c.seconds);
        bestCurl.cpu = std::min(bestCurl.cpu, c.cpu);
        bestQueue.seconds = std::min(bestQueue.seconds, q.seconds);
        bestQueue.cpu = std::min(bestQueue.cpu, q.cpu);
    }
    // 1,073,741,824 / 1,048,576 = 1024 MiB, so a best time of 0.8 s is reported as 1280 MiB/s.
    const double mib = double(kSize) / 1048576.0;
    // Higher is better for throughput, hence a lower bound on the ratio; the CPU figure below is
    // the reverse and has an upper one.
    bench::reportFigure("download 1 GiB: throughput (queue vs curl)", mib / bestQueue.seconds,
                        mib / bestCurl.seconds, "MiB/s", bench::Goal::ratioAtLeast(0.9));
    bench::reportFigure("download 1 GiB: CPU time (queue vs curl)", bestQueue.cpu, bestCurl.cpu, "s",
                        bench::Goal::ratioAtMost(1.5));
    // Done while the application and the temporary folder still exist, as both are gone once main
    // returns.
    DownloadManager::resetForTesting();
    DatabaseHelper::resetForTesting();
    return 0;
}

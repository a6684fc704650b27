// Writes a file in 64 KiB chunks the way a download does, with and without a
// DatabaseHelper::updateTask after every chunk, and prints the times and the
// overhead. Also compares one commit per chunk in SQLite's default journal
// against the write-ahead log the helper uses, and the cost of the start-up
// open. Usage: bench_download_db [MiB, default 256]
#include "bench_report.h"
#include "core/downloads/database_helper.h"
#include "core/downloads/sqlite_database.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr qint64 chunkSize = 64 * 1024;

enum class Recording { None, AwaitEachUpdate, FireAndForget };

const char *name(Recording mode) {
    switch (mode) {
    case Recording::None:
        return "file only";
    case Recording::AwaitEachUpdate:
        return "file + awaited updateTask per chunk";
    case Recording::FireAndForget:
        return "file + updateTask per chunk, not awaited";
    }
    return "";
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Timing {
    double wallMs = -1;     // first byte to the last record written
    double viewCpuMs = -1;  // CPU the view thread spent in the chunk loop
    double loopWallMs = -1; // the chunk loop alone, before waiting for the last record
};

// One transfer of `total` bytes into `path`. The record is written after
// every chunk, as the queue does while a download runs.
QCoro::Task<Timing> transfer(QString path, qint64 total, Recording mode) {
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        co_return Timing{};
    }
    const QByteArray chunk(chunkSize, 'x');
    DownloadTaskModel record;
    record.url = QStringLiteral("https://dl.example.test/files/bench.mkv");
    record.filePath = path;
    record.fileName = QStringLiteral("bench.mkv");
    record.posterURL = QStringLiteral("https://img.example.test/p.jpg");
    record.totalBytes = total;

    DatabaseHelper &db = DatabaseHelper::instance();
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMs();
    QCoro::Task<void> last;
    for (qint64 written = 0; written < total; written += chunkSize) {
        file.write(chunk);
        record.bytesDownloaded = written + chunkSize;
        if (mode == Recording::AwaitEachUpdate) {
            co_await db.updateTask(record);
        } else if (mode == Recording::FireAndForget) {
            last = db.updateTask(record); // the previous task runs on, detached
        }
    }
    file.close();
    Timing timing;
    timing.viewCpuMs = threadCpuMs() - cpuStart;
    timing.loopWallMs = double(timer.nsecsElapsed()) / 1e6;
    if (mode == Recording::FireAndForget)
        co_await last; // work runs in order: the last write done means all are
    timing.wallMs = double(timer.nsecsElapsed()) / 1e6;
    co_return timing;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds per committed UPDATE in the given journal settings.
double commitCost(const QString &path, const char *journal, const char *synchronous, int commits) {
    QFile::remove(path);
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    SqliteDatabase db(path);
    db.queryValue(QStringLiteral("PRAGMA journal_mode=%1").arg(QString::fromLatin1(journal)));
    db.execute(QStringLiteral("PRAGMA synchronous=%1").arg(QString::fromLatin1(synchronous)));
    db.execute(QStringLiteral("CREATE TABLE t (url TEXT PRIMARY KEY, n INTEGER NOT NULL)"));
    db.execute(QStringLiteral("INSERT INTO t VALUES ('u', 0)"));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < commits; ++i) {
        SqliteStatement statement = db.prepare(QStringLiteral("UPDATE t SET n = ? WHERE url = ?"));
        statement.bind(1, qint64(i));
        statement.bind(2, QStringLiteral("u"));
        statement.step();
    }
    return double(timer.nsecsElapsed()) / 1e6 / commits;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const qint64 mebibytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 256;
    const qint64 total = mebibytes * 1024 * 1024;
    const qint64 chunks = total / chunkSize;

    QTemporaryDir scratch;
    const QString dbPath = scratch.filePath(QStringLiteral("downloads.db"));
    const QString filePath = scratch.filePath(QStringLiteral("bench.mkv"));
    DatabaseHelper::resetForTesting(dbPath);

    // Start-up open: what the view thread spends issuing it, and how long the
    // worker takes until the file is open (fresh file, then existing file).
    for (const char *label : {"fresh", "existing"}) {
        DatabaseHelper::resetForTesting(dbPath);
        QElapsedTimer timer;
        timer.start();
        QCoro::Task<void> opening = DatabaseHelper::instance().initializeDatabase();
        const double issued = double(timer.nsecsElapsed()) / 1e3;
        QCoro::waitFor(std::move(opening));
        const double opened = double(timer.nsecsElapsed()) / 1e6;
        std::printf("open (%s file): view thread %.1f us to issue, open finished after %.2f ms\n", label,
                    issued, opened);
    }

    DownloadTaskModel record;
    record.url = QStringLiteral("https://dl.example.test/files/bench.mkv");
    record.filePath = filePath;
    record.fileName = QStringLiteral("bench.mkv");
    record.posterURL = QStringLiteral("https://img.example.test/p.jpg");
    QCoro::waitFor(DatabaseHelper::instance().insertTask(record));

    std::printf("\n%lld MiB in %lld chunks of 64 KiB, median of 5 runs each (interleaved)\n", mebibytes,
                chunks);
    const Recording modes[] = {Recording::None, Recording::AwaitEachUpdate, Recording::FireAndForget};
    std::vector<double> times[3];
    std::vector<double> cpu[3];
    std::vector<double> loop[3];
    QCoro::waitFor(transfer(filePath, total, Recording::None)); // warm-up
    for (int run = 0; run < 5; ++run) {
        for (int m = 0; m < 3; ++m) {
            const Timing timing = QCoro::waitFor(transfer(filePath, total, modes[m]));
            times[m].push_back(timing.wallMs);
            cpu[m].push_back(timing.viewCpuMs);
            loop[m].push_back(timing.loopWallMs);
        }
    }
    const double base = median(times[0]);
    const double baseCpu = median(cpu[0]);
    std::printf("  %-42s %9s     %-7s %-22s %s\n", "", "time", "ratio", "overhead",
                "view-thread CPU per chunk");
    for (int m = 0; m < 3; ++m) {
        const double t = median(times[m]);
        std::printf("  %-42s %9.1f ms  %.3f  %+7.2f %% (%+6.1f us/chunk)  %+6.2f us\n", name(modes[m]), t,
                    t / base, (t - base) / base * 100.0, (t - base) * 1000.0 / double(chunks),
                    (median(cpu[m]) - baseCpu) * 1000.0 / double(chunks));
    }
    std::printf("  (not awaited: chunk loop %.1f ms, then %.1f ms until the last record was written)\n",
                median(loop[2]), median(times[2]) - median(loop[2]));
    // A download runs at network speed, not at the speed of the page cache:
    // the same per-chunk cost against 64 KiB arriving at 100 Mbit/s.
    const double chunkAtNetworkUs = double(chunkSize) * 8.0 / 100e6 * 1e6;
    const double perChunk = (median(times[2]) - base) * 1000.0 / double(chunks);
    std::printf(
        "  at 100 Mbit/s a chunk takes %.0f us: not-awaited recording costs %.2f %% of the transfer\n",
        chunkAtNetworkUs, perChunk / chunkAtNetworkUs * 100.0);
    bench::reportFigure("downloads: transfer recording progress vs without", median(times[2]), base, "ms",
                        bench::Goal::ratioAtMost(1.1));
    QFile::remove(filePath);

    // Why the write-ahead log: one commit per chunk in each journal setting.
    const int commits = 300;
    const QString rawPath = scratch.filePath(QStringLiteral("journal.db"));
    const double rollback = commitCost(rawPath, "DELETE", "FULL", commits);
    const double wal = commitCost(rawPath, "WAL", "NORMAL", commits);
    std::printf("\none commit per chunk (%d commits):\n", commits);
    std::printf("  journal DELETE, synchronous FULL (SQLite default) %8.4f ms per commit\n", rollback);
    std::printf("  journal WAL, synchronous NORMAL (used)            %8.4f ms per commit  (%.0fx cheaper)\n",
                wal, rollback / wal);
    bench::reportFigure("downloads: commit in WAL vs default journal", wal, rollback, "ms", bench::Goal::ratioAtMost(0.1));

    DatabaseHelper::resetForTesting();
    return 0;
}

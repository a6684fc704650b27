// The downloads screen with 200 downloads: one transfer under way from the
// stand-in's slow mirror (its row's progress, speed and time left change with
// every chunk) and 199 others, with the screen's own once-a-second refresh.
// Figure: CPU time per second of the whole process, against the same window
// size showing an idle widget for the same time.
#include "bench_report.h"
#include "core/downloads/database_helper.h"
#include "core/downloads/download_manager.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "devserver/dev_server_process.h"
#include "ui/pages/downloads/download_status_widget.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

// User plus system time of the whole process, summed over its threads, so work done off the GUI
// thread counts too.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU milliseconds per second while the event loop runs for `seconds`.
double cpuPerSecond(int seconds) {
    // Divides by the time that really passed, since the timer may fire late: 0.3 s of CPU over 6 s
    // gives 300 / 6 = 50 ms per second.
    const double before = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuSeconds() - before) * 1000.0 / (double(clock.elapsed()) / 1000.0);
}

// Drops the result. The variadic lambda accepts a call with or without a value, so this works for
// void tasks as well as for those that return something.
template <typename T> void wait(QCoro::Task<T> task) {
    bool done = false;
    QCoro::connect(std::move(task), qApp, [&](auto &&...) { done = true; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

int main(int argc, char **argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    // No display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setLayoutDirection(Qt::RightToLeft);
    if (qEnvironmentVariableIsEmpty("TARNIX_BINARY_DIR"))
        qputenv("TARNIX_BINARY_DIR", QDir::currentPath().toUtf8());
    if (qEnvironmentVariableIsEmpty("TARNIX_SOURCE_DIR"))
        qputenv("TARNIX_SOURCE_DIR", TARNIX_SOURCE_DIR_PATH);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    constexpr int kSeconds = 6;

    // Baseline: an idle window of the same size.
    double idle = 0;
    {
        // Measured before the server, queue and screen exist, so their work can't enter the
        // baseline. The inner scope destroys the window before the busy measurement.
        QWidget window;
        window.resize(1366, 768);
        window.show();
        // Lets the events of the first show run before the clock starts.
        QCoreApplication::processEvents();
        idle = cpuPerSecond(kSeconds);
    }

    DevServerProcess server;
    if (!server.start()) {
        std::fprintf(stderr, "stand-in: %s\n", qPrintable(server.errorText()));
        return 1;
    }
    const QString folder = home.path() + QStringLiteral("/files");
    QDir().mkpath(folder);
    // The database is chosen and filled before DownloadManager::instance() is first called, so the
    // rows are already there when the queue loads.
    DatabaseHelper::resetForTesting(home.path() + QStringLiteral("/downloads.db"));
    wait([&]() -> QCoro::Task<bool> {
        LocalStorageCore store;
        co_await store.save(QString::fromLatin1(StoreKeys::appURL), server.apiBaseUrl().toStdString());
        co_await store.save(QString::fromLatin1(StoreKeys::downloadPath), folder.toStdString());
        // 199 stored rows plus the one enqueued later make the 200 that the wait loop below
        // expects; change these numbers together.
        for (int i = 0; i < 199; ++i) {
            DownloadTaskModel row;
            row.url = server.mainAddress() + QStringLiteral("files/blob/%1").arg(1000000 + i);
            // Pads to at least two digits: 1 becomes 01, while 199 stays 199.
            row.fileName = QStringLiteral("Sample.Series.S01E%1.720p.mkv").arg(i + 1, 2, 10, QLatin1Char('0'));
            row.filePath = folder + QLatin1Char('/') + row.fileName;
            // Every third row is complete, 67 in all; the other 132 stand at about 40 %. Row 3 has
            // 1,000,003 of 1,000,003 bytes, row 4 has 400,000 of 1,000,004.
            row.bytesDownloaded = i % 3 == 0 ? 1000000 + i : 400000;
            row.totalBytes = 1000000 + i;
            row.isPaused = true;
            co_await DatabaseHelper::instance().insertTask(row);
        }
        co_return true;
    }());
    DownloadManager &queue = DownloadManager::instance();
    wait(queue.loaded());
    // The transfer has to outlast the measuring time, because runningTask() is dereferenced again
    // after it for the printed line.
    wait(queue.enqueueDownload(server.mainAddress() + QStringLiteral("slow/files/blob/200000000"),
                               QStringLiteral("Running.Film.1080p.mkv"), true, QString()));

    DownloadStatusWidget screen;
    screen.resize(1366, 768);
    screen.show();
    // Measuring starts only when all rows are shown and the first bytes have arrived, which leaves
    // out the set-up. The null test must stay ahead of the bytesDownloaded test.
    while (screen.rows().size() < 200 || !queue.runningTask() || queue.runningTask()->bytesDownloaded == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double busy = cpuPerSecond(kSeconds);
    std::printf("rows %lld, running %s at %s\n", static_cast<long long>(screen.rows().size()),
                qPrintable(queue.runningTask()->fileName), qPrintable(queue.runningTask()->speedText()));

    // The goal looks at the busy value alone: 100 ms per second is a tenth of one core. The idle
    // value only feeds the printed ratio.
    bench::reportFigure("downloads screen, 200 rows, one running: CPU per second (vs idle window)", busy, idle,
                        "ms/s", bench::Goal::oursAtMost(100));
    DownloadManager::resetForTesting();
    DatabaseHelper::resetForTesting();
    return 0;
}

// A child process that runs the download queue, for the tests that kill it
// or limit the size of the files it may write:
//   download_queue_worker --db F --folder D --api URL [--fsize N] [--resume-all] [--enqueue URL]...
// Prints "QUEUED" once the given links are recorded, "PROGRESS <bytes>" as
// the stored total grows, then "DONE" (exit 0), "HALT <message>" (exit 3)
// or "FAILED <url>" (exit 4).
#include "core/downloads/database_helper.h"
#include "core/downloads/download_manager.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"
#include "platform/os/file_size_limit.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

struct Options {
    QString db, folder, api;
    qint64 fsize = 0;
    bool resumeAll = false;
    QStringList enqueue;
};

void say(const QString &line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Waits for every record write issued so far, then leaves.
QCoro::Task<void> leave(int code) {
    static bool leaving = false;
    if (leaving)
        co_return;
    leaving = true;
    try {
        co_await DatabaseHelper::instance().getAllTasks();
    } catch (...) {
    }
    QCoreApplication::exit(code);
}

void checkEnd(DownloadManager &manager) {
    if (manager.queueCount() > 0 || manager.runningTask() || !manager.haltMessage().isEmpty())
        return;
    for (DownloadTask *task : manager.activeDownloads()) {
        if (task->isComplete())
            continue;
        if (task->failure() && !task->isPaused) {
            say(QStringLiteral("FAILED ") + task->url);
            leave(4);
        }
        return;
    }
    say(QStringLiteral("DONE"));
    leave(0);
}

QCoro::Task<void> run(Options options) {
    LocalStorageCore store;
    co_await store.save(QString::fromLatin1(StoreKeys::appURL), options.api.toStdString());
    co_await store.save(QString::fromLatin1(StoreKeys::downloadPath), options.folder.toStdString());
    DownloadManager &manager = DownloadManager::instance();
    co_await manager.loaded();
    QObject::connect(&manager, &DownloadManager::haltChanged, [](const QString &message) {
        if (!message.isEmpty()) {
            say(QStringLiteral("HALT ") + message);
            leave(3);
        }
    });
    int n = 0;
    for (const QString &url : std::as_const(options.enqueue))
        co_await manager.enqueueDownload(url, QStringLiteral("file%1.bin").arg(n++), true, QString());
    say(QStringLiteral("QUEUED"));
    if (options.resumeAll)
        for (DownloadTask *task : manager.activeDownloads())
            if (task->isPaused && !task->isComplete())
                co_await manager.resumeDownload(task->url);

    auto *ticker = new QTimer(&manager);
    qint64 *last = new qint64(-1);
    QObject::connect(ticker, &QTimer::timeout, &manager, [&manager, last] {
        qint64 total = 0;
        for (DownloadTask *task : manager.activeDownloads())
            total += task->bytesDownloaded;
        if (total != *last) {
            *last = total;
            say(QStringLiteral("PROGRESS %1").arg(total));
        }
        checkEnd(manager);
    });
    ticker->start(10);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // As the program does: past the size limit a write fails with EFBIG.
    ignoreFileSizeSignal();
    Options options;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size() || (i < args.size() && args[i] == QLatin1String("--resume-all")); ++i) {
        const QString &key = args[i];
        if (key == QLatin1String("--resume-all")) {
            options.resumeAll = true;
            continue;
        }
        const QString value = args[++i];
        if (key == QLatin1String("--db"))
            options.db = value;
        else if (key == QLatin1String("--folder"))
            options.folder = value;
        else if (key == QLatin1String("--api"))
            options.api = value;
        else if (key == QLatin1String("--fsize"))
            options.fsize = value.toLongLong();
        else if (key == QLatin1String("--enqueue"))
            options.enqueue << value;
    }
    if (options.fsize > 0) {
        const rlimit limit{rlim_t(options.fsize), rlim_t(options.fsize)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    DatabaseHelper::resetForTesting(options.db);
    QTimer::singleShot(0, [options] { run(options); });
    return app.exec();
}

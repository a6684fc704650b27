// Prints how long a save keeps the caller busy with the write-behind store,
// against writing the same store file on the spot, both measured in this run.
#include "bench_report.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_backend.h"
#include "core/store/store_file.h"
#include "core/store/store_keys.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv) {
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", scratch.path().toUtf8() + "/config");
    qputenv("XDG_DATA_HOME", scratch.path().toUtf8() + "/data");
    qputenv("TARNIX_NO_SECRET_SERVICE", "1");
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Tarnix");
    QCoreApplication::setApplicationName("tarnix-bench");

    constexpr int rounds = 200;
    LocalStorageCore store;
    QCoro::waitFor(store.save(StoreKeys::appURL, "https://api.example/win/3/"));
    QCoro::waitFor(store.save(StoreKeys::downloadPath, "/home/user/Downloads"));
    LocalStorageCore::flush();

    // The caller's cost of a save: the store answers from memory and the
    // writer thread takes the disk.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        QCoro::waitFor(store.save(StoreKeys::userID, i));
    const qint64 behindNs = timer.nsecsElapsed();
    LocalStorageCore::flush();

    // Baseline: the same file written on the spot for every change.
    const QString path = StoreBackend::instance().filePath() + ".baseline";
    const QByteArray bytes =
        R"({"appURL": "\"https://api.example/win/3/\"", "downloadPath": "\"/home/user/Downloads\"", "userID": "125"})";
    timer.restart();
    for (int i = 0; i < rounds; ++i) {
        QString error;
        StoreFile::writeAtomically(path, bytes, &error);
    }
    const qint64 directNs = timer.nsecsElapsed();

    std::printf("save, write-behind: %.1f us per call\n", behindNs / 1000.0 / rounds);
    std::printf("save, written on the spot: %.1f us per call\n", directNs / 1000.0 / rounds);
    std::printf("ratio (on the spot / write-behind): %.1fx\n", double(directNs) / double(behindNs));
    bench::reportFigure("store: save on the view thread vs written on the spot", behindNs / 1000.0 / rounds,
                        directNs / 1000.0 / rounds, "us", bench::Goal::ratioAtMost(1.0));
    return 0;
}

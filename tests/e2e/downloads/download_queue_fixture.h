/*
 * Gives a test a live download queue that it can drop and rebuild at will. SetUp points the
 * database and the stored download path into the test's temporary folder before restart() creates
 * the first manager, and the tests then add downloads, wait for settled() and compare files and
 * rows. The manager and the database helper are shared instances, so TearDown resets both.
 */
#pragma once

#include "core/downloads/database_helper.h"
#include "core/downloads/download_manager.h"
#include "download_fixture.h"

#include <QDir>

// The real queue against the stand-in, with its own database file and
// download folder per test.
class DownloadQueueTest : public DownloadStandInTest {
protected:
    void SetUp() override {
        DownloadStandInTest::SetUp();
        files = folder.path() + QStringLiteral("/files");
        QDir().mkpath(files);
        DatabaseHelper::resetForTesting(folder.path() + QStringLiteral("/db/downloads.db"));
        testsupport::await(
            LocalStorageCore().save(QString::fromLatin1(StoreKeys::downloadPath), files.toStdString()));
        pickerCalls = 0;
        DownloadManager::setFolderPicker([this](QString) -> QCoro::Task<std::optional<QString>> {
            ++pickerCalls;
            co_return pickerAnswer;
        });
        restart();
    }
    void TearDown() override {
        DownloadManager::resetForTesting();
        DatabaseHelper::resetForTesting();
        // The picker captures this fixture, so it must not outlive it.
        DownloadManager::setFolderPicker(nullptr);
        DownloadStandInTest::TearDown();
    }

    // A new queue rebuilt from the database, as at the next start.
    void restart() {
        DownloadManager::resetForTesting();
        // Emptied before the new callback is set, so counts holds only changes of the new queue.
        counts.clear();
        manager().onQueueCountChanged = [this](int n) { counts << n; };
        testsupport::await(manager().loaded());
    }
    static DownloadManager &manager() { return DownloadManager::instance(); }
    DownloadManager::EnqueueOutcome add(const QString &path, const QString &name = QStringLiteral("f.bin")) {
        return testsupport::await(manager().enqueueDownload(address(path), name, true, QString()));
    }
    // True when nothing waits and nothing runs. Paused and failed downloads do not count, so a
    // test that needs a finished file must check that too.
    bool settled() const {
        return manager().queueCount() == 0 && !manager().runningTask();
    }
    QList<DownloadTaskModel> rows() { return testsupport::await(DatabaseHelper::instance().getAllTasks()); }
    void throttle(int bytesPerSecond) {
        server->control(QStringLiteral("fault"),
                        {{"rate_bytes_per_s", bytesPerSecond}, {"path_prefix", "/files/blob/"}});
    }

    QString files;
    QList<int> counts;
    int pickerCalls = 0;
    std::optional<QString> pickerAnswer;
};

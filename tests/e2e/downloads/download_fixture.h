/*
 * Builds download tasks whose callbacks land in plain counters, and supplies the bytes a finished
 * file should hold. A test passes a Calls object to makeTask, runs the task, then compares readAll
 * of the target with blob of the same size. The callbacks hold Calls by reference, so it must
 * outlive the task.
 */
#pragma once

#include "core/downloads/download_network.h"
#include "core/downloads/download_task.h"
#include "core/downloads/download_url_resolver.h"
#include "devserver/stand_in_test.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

// Transfers against the stand-in: a fresh download folder per test.
class DownloadStandInTest : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The timeout is a static setting shared by the whole process, so TearDown sets 60 seconds
        // again for the tests that follow.
        DownloadNetwork::setInactivityTimeoutForTesting(std::chrono::milliseconds(10000));
    }
    void TearDown() override {
        DownloadNetwork::setInactivityTimeoutForTesting(std::chrono::milliseconds(60000));
    }

    QString address(const QString &path) const { return server->mainAddress() + path; }
    QString target(const QString &name) const { return folder.path() + QLatin1Char('/') + name; }

    // The stand-in's /files/blob/<n> content.
    static QByteArray blob(qint64 size) {
        QByteArray bytes(size, Qt::Uninitialized);
        // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 but byte
        // 256 is 1, so data written at a wrong offset shows up.
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char((i * 31 + i / 251) & 0xFF);
        return bytes;
    }
    static QByteArray readAll(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeFile(const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // What a task told its callbacks.
    struct Calls {
        int progress = 0;
        int complete = 0;
        QStringList errors;
    };
    std::unique_ptr<DownloadTask> makeTask(const QString &url, const QString &name, Calls &calls) {
        DownloadHeaders headers = testsupport::await(DownloadUrlResolver::downloadHeaders(url));
        return std::make_unique<DownloadTask>(
            url, name, target(name), headers, true, QString(), [&calls](double) { ++calls.progress; },
            [&calls] { ++calls.complete; }, [&calls](const QString &text) { calls.errors << text; });
    }
    bool run(DownloadTask &task) { return testsupport::await(task.startDownload()); }

    QTemporaryDir folder;
};

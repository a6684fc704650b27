#pragma once

#include "core/store/local_storage_core.h"
#include "core/store/store_backend.h"
#include "core/store/store_key_vault.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

namespace storetest {

using Json = nlohmann::ordered_json;

// Collects diagnostic lines while alive.
class WarningCapture {
public:
    WarningCapture() {
        s_lines.clear();
        s_previous = qInstallMessageHandler(&WarningCapture::handle);
    }
    ~WarningCapture() { qInstallMessageHandler(s_previous); }
    WarningCapture(const WarningCapture &) = delete;
    WarningCapture &operator=(const WarningCapture &) = delete;
    const QStringList &lines() const { return s_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtWarningMsg)
            s_lines << text;
    }
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

// The exception a task ends with, or null. (QCoro::waitFor never returns
// when the awaited task throws, so the task is wrapped.)
template <typename T> std::exception_ptr errorOf(QCoro::Task<T> &&task) {
    auto wrapper = [](QCoro::Task<T> inner, std::exception_ptr *error) -> QCoro::Task<void> {
        try {
            co_await std::move(inner);
        } catch (...) {
            *error = std::current_exception();
        }
    };
    std::exception_ptr error;
    QCoro::waitFor(wrapper(std::move(task), &error));
    return error;
}

inline QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every test gets its own configuration and data folders (not created yet,
// so the store creates them) and a store and key that start as in a new process.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = testsupport::scratchDir() + "/" + QString::fromLatin1(info->test_suite_name()) + "-" +
               QString::fromLatin1(info->name()).replace('/', '-');
        QDir(root).removeRecursively();
        useFolders(root);
        qputenv("TARNIX_NO_SECRET_SERVICE", "1");
        reopen();
    }

    void TearDown() override { LocalStorageCore::flush(); }

    void useFolders(const QString &base) {
        qputenv("XDG_CONFIG_HOME", (base + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (base + "/data").toUtf8());
    }

    // What a new process would see: pending writes done, memory and key forgotten.
    static void reopen() {
        StoreBackend::instance().reopenFromDisk();
        StoreKeyVault::instance().resetForTests();
    }

    static QString storePath() {
        return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/store.json";
    }

    // The entries of the store file as stored (key -> stored text).
    static Json fileEntries() {
        const QByteArray bytes = readFile(storePath());
        return bytes.isEmpty() ? Json::object() : Json::parse(bytes.begin(), bytes.end());
    }

    QString root;
    LocalStorageCore store;
};

} // namespace storetest

/*
 * Starts a dbus-daemon child for each test, reads the address it prints and opens two separate
 * connections to it, so a test can play both sides of a D-Bus conversation. Where the program is
 * not installed, the test is skipped, not failed.
 */
#pragma once

#include "test_support.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>

// A session bus of the test's own, stopped with it.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "no dbus-daemon on this machine";
        // With --nofork the daemon stays our own child, which TearDown can kill; the address goes
        // to standard output.
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon.waitForStarted());
        ASSERT_TRUE(testsupport::waitUntil([&] { return daemon.canReadLine(); }, std::chrono::seconds(10)));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        // Qt keeps connections by name and returns the existing one for a repeated name, so every
        // SetUp uses new names: service1, then service2.
        static int serial = 0;
        const QString suffix = QString::number(++serial);
        service = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "service" + suffix));
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "client" + suffix));
        ASSERT_TRUE(service->isConnected());
        ASSERT_TRUE(client->isConnected());
    }
    void TearDown() override {
        daemon.kill();
        daemon.waitForFinished();
    }
    QProcess daemon;
    QString address;
    std::unique_ptr<QDBusConnection> service, client;
};


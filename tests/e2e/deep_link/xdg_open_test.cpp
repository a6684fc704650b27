// The registered link handler as the desktop uses it: xdg-open finds our
// desktop entry through the user's folders and starts the registered program
// with the link as its one argument.
#include "platform/os/url_scheme.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(XdgOpen, StartsTheRegisteredProgramWithExactlyTheLink) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        GTEST_SKIP() << "xdg-open is not installed (package xdg-utils)";

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString dataHome = folder.filePath(QStringLiteral("data"));
    const QString configHome = folder.filePath(QStringLiteral("config"));
    const QString record = folder.filePath(QStringLiteral("received.txt"));
    // A stand-in for the program: writes its arguments, one a line.
    const QString handler = folder.filePath(QStringLiteral("handler.sh"));
    {
        QFile script(handler);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$TARNIX_RECORD_FILE.part\"\n"
                     "mv \"$TARNIX_RECORD_FILE.part\" \"$TARNIX_RECORD_FILE\"\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Registration writes into this process's own user folders: point them at
    // the private ones for the length of the registration.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    const bool registered = UrlSchemeRegistrar::registerProtocol(handler);
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    ASSERT_TRUE(registered);

    QProcess opener;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // Only our folders: no system-wide handler may answer instead.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), folder.filePath(QStringLiteral("none")));
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), folder.filePath(QStringLiteral("none")));
    // A generic desktop, so xdg-open reads the desktop entries itself.
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment.remove(QStringLiteral("DESKTOP_SESSION"));
    environment.remove(QStringLiteral("KDE_FULL_SESSION"));
    environment.remove(QStringLiteral("GNOME_DESKTOP_SESSION_ID"));
    // xdg-open looks for a scheme handler only when a display is named;
    // nothing connects to it.
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    environment.insert(QStringLiteral("TARNIX_RECORD_FILE"), record);
    opener.setProcessEnvironment(environment);
    opener.setProcessChannelMode(QProcess::ForwardedChannels);
    opener.start(xdgOpen, {QStringLiteral("tarnix://title/1002")});
    ASSERT_TRUE(opener.waitForFinished(60000));
    EXPECT_EQ(opener.exitCode(), 0);

    // xdg-open may leave the handler running on its own: wait for its record.
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFile::exists(record); }, std::chrono::seconds(30)));
    QFile received(record);
    ASSERT_TRUE(received.open(QIODevice::ReadOnly));
    EXPECT_EQ(received.readAll(), QByteArray("tarnix://title/1002\n"));
}

} // namespace

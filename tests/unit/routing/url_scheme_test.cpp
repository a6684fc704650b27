/*
 * Checks how the application registers itself as handler of its own URL scheme: the quoting of
 * command arguments, the desktop entry and the line in mimeapps.list. The registration tests work
 * on files under the standard config and data locations, first preparing mimeapps.list and then
 * reading back what registerProtocol() wrote.
 */
#include "platform/os/url_scheme.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {
// An unreadable file gives an empty string, so the contains() checks that expect text fail instead
// of crashing.
QString readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

TEST(UrlScheme, ExecArgumentsAreQuotedSoPathsCannotInjectFieldCodes) {
    EXPECT_EQ(UrlSchemeRegistrar::quoteExecArgument("/opt/tarnix/tarnix"), "\"/opt/tarnix/tarnix\"");
    // Dollar, backtick, double quote and backslash each gain a backslash, while % is doubled, so
    // %u becomes %%u and stays literal text.
    EXPECT_EQ(UrlSchemeRegistrar::quoteExecArgument("/home/a b/$x`y\"z\\%u"),
              "\"/home/a b/\\$x\\`y\\\"z\\\\%%u\"");
}

TEST(UrlScheme, RegistrationIsRewrittenAndKeepsOtherHandlers) {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // QFile does not create missing directories, so open() below would fail without this.
    QDir().mkpath(config);
    {
        // The inner block closes the file, and so flushes it, before registration reads it.
        QFile mime(config + "/mimeapps.list");
        ASSERT_TRUE(mime.open(QIODevice::WriteOnly));
        mime.write("[Default Applications]\ntext/html=browser.desktop\nx-scheme-handler/tarnix=old.desktop\n\n"
                   "[Added Associations]\nimage/png=viewer.desktop\n");
    }
    ASSERT_TRUE(UrlSchemeRegistrar::registerProtocol("/first/tarnix"));
    ASSERT_TRUE(UrlSchemeRegistrar::registerProtocol("/moved/tarnix"));

    const QString entry = readAll(data + "/applications/tarnix-url-handler.desktop");
    EXPECT_TRUE(entry.contains("Exec=/moved/tarnix %u\n"));
    EXPECT_TRUE(entry.contains("MimeType=x-scheme-handler/tarnix;"));

    const QString mime = readAll(config + "/mimeapps.list");
    EXPECT_TRUE(mime.contains("x-scheme-handler/tarnix=tarnix-url-handler.desktop"));
    EXPECT_FALSE(mime.contains("old.desktop"));
    EXPECT_TRUE(mime.contains("text/html=browser.desktop"));
    EXPECT_TRUE(mime.contains("image/png=viewer.desktop"));
    // Two registrations and the old line must still leave a single entry.
    EXPECT_EQ(mime.count("x-scheme-handler/tarnix="), 1);
}

TEST(UrlScheme, CreatesTheDefaultsSectionWhenThereIsNone) {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(config);
    // The preceding test may have left this file behind with a defaults section in it.
    QFile::remove(config + "/mimeapps.list");
    ASSERT_TRUE(UrlSchemeRegistrar::registerProtocol("/opt/tarnix"));
    EXPECT_EQ(readAll(config + "/mimeapps.list"),
              "[Default Applications]\nx-scheme-handler/tarnix=tarnix-url-handler.desktop\n");
}

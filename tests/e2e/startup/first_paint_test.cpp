// The real program paints its first window without loading libmpv (and the
// hundred-odd libraries behind it): the player loads it when it opens.
#include "test_support.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(FirstPaint, ComesBeforeTheMediaLibraryIsLoaded) {
#ifndef Q_OS_LINUX
    GTEST_SKIP() << "reads the list of loaded libraries from the Linux loader";
#else
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TARNIX_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    environment.remove(QStringLiteral("TARNIX_TOUR_DIR"));
    // The loader names every library it opens on the error output.
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    program.setProcessEnvironment(environment);
    program.start(qEnvironmentVariable("TARNIX_BINARY_DIR") + QStringLiteral("/src/tarnix"), {});
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
    ASSERT_TRUE(program.waitForFinished(60000));
    const QByteArray out = program.readAllStandardOutput();
    const QByteArray loader = program.readAllStandardError();
    ASSERT_TRUE(out.contains("FIRST_PAINT")) << out.toStdString();
    ASSERT_TRUE(loader.contains("libQt6Widgets")) << "the loader said nothing: the check would pass blindly";
    EXPECT_FALSE(loader.contains("libmpv")) << "libmpv was loaded before the first paint";
#endif
}

} // namespace

// A second start of the real program hands its link to the instance that runs
// (here: this test process, listening under the program's own name for the
// shared private data folder) and ends without opening a window.
#include "platform/os/single_instance.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <ostream>

namespace {

QString programPath() { return qEnvironmentVariable("TARNIX_BINARY_DIR") + QStringLiteral("/src/tarnix"); }

// The name the program computes for itself: the same data folder as this
// process (the test main gave both the same private XDG folders), seen under
// the program's own application name.
QString programServerName() {
    const QString ownName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("tarnix"));
    const QString name = SingleInstance::defaultServerName();
    QCoreApplication::setApplicationName(ownName);
    return name;
}

struct HandOverCase {
    const char *name;
    QStringList arguments;
    QString received;
};
// Test names and failure messages show the case by its name.
void PrintTo(const HandOverCase &c, std::ostream *os) { *os << c.name; }

class SecondStart : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(SecondStart, HandsItsLinkToTheRunningInstanceAndEnds) {
    SingleInstance running(programServerName());
    ASSERT_TRUE(running.listen());
    QSignalSpy received(&running, &SingleInstance::messageReceived);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("TARNIX_TOUR_DIR"));
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(programPath(), GetParam().arguments);
    ASSERT_TRUE(second.waitForStarted(10000)) << second.errorString().toStdString();
    // The event loop must run meanwhile: this process is the one that answers.
    const bool ended =
        testsupport::waitUntil([&] { return second.state() == QProcess::NotRunning; }, std::chrono::seconds(60));
    if (!ended) {
        second.kill();
        second.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "the second start kept running (it opened a window of its own)";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), GetParam().received);
}

INSTANTIATE_TEST_SUITE_P(
    DeepLink, SecondStart,
    ::testing::Values(
        HandOverCase{"title_link", {QStringLiteral("tarnix://title/1002")}, QStringLiteral("tarnix://title/1002")},
        HandOverCase{"no_argument", {}, QString()},
        HandOverCase{"option_before_the_link",
                     {QStringLiteral("--some-option"), QStringLiteral("tarnix://play/1002")},
                     QStringLiteral("tarnix://play/1002")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

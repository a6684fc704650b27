#include "test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QWidget>

namespace testsupport {

namespace detail {
void spinUntil(const bool &done) {
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
} // namespace detail

bool waitUntil(const std::function<bool()> &predicate, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (!predicate()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        // Outside a running event loop, deleteLater() would never happen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

QString sourceDir() { return qEnvironmentVariable("TARNIX_SOURCE_DIR", QStringLiteral(".")); }

QString scratchDir() { return qEnvironmentVariable("TARNIX_TEST_SCRATCH"); }

QString saveShot(QWidget *widget, const QString &name) {
    const QString dir = qEnvironmentVariable("TARNIX_BINARY_DIR", QStringLiteral(".")) + "/test-shots";
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    widget->grab().save(path);
    return path;
}

} // namespace testsupport

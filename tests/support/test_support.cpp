/*
 * Keeps the event loop turning while a test waits, and reads facts off a widget's rendered
 * picture. Both waiting loops also deliver deferred deletes, so objects given to deleteLater()
 * really go away during a wait.
 */
#include "test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QImage>
#include <QWidget>

namespace testsupport {

namespace detail {
// `done` is a reference because the coroutine sets it while events are processed. There is no
// time-out: a task that never ends hangs the test.
void spinUntil(const bool &done) {
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
} // namespace detail

bool waitUntil(const std::function<bool()> &predicate, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    // The predicate is tested before the deadline, so one that already holds succeeds even with a
    // zero time-out.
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

std::pair<int, int> inkSpan(QWidget *widget) {
    const QImage picture = widget->grab().toImage();
    const QRgb background = picture.pixel(0, picture.height() / 2);
    int left = -1, right = -1;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixel(x, y) != background) {
                // `left` is set once, `right` by each later column with ink: drawing from column
                // 12 to 40 gives {12, 40}.
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return {left, right};
}

} // namespace testsupport

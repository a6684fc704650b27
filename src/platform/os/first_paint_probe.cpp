/*
 * Lets a start-up measurement end the program at a chosen moment, after printing its peak memory.
 * An environment variable turns on each probe: one watches paint events through an
 * application-wide filter, the other compares reported route names. Both leave the event loop with
 * code 0.
 */
#include "first_paint_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

long peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmHWM:   51234 kB" loses its 6-character label, is trimmed and split at the blank, and
        // gives 51234.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void reportRouteForProbe(const QString &routeName) {
    // Read once, at the first call; later changes to the variable have no effect.
    static const QString wanted = qEnvironmentVariable("TARNIX_EXIT_AT_ROUTE");
    if (wanted.isEmpty() || routeName != wanted)
        return;
    std::printf("ROUTE_REACHED %ld\n", peakResidentKb());
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

namespace {

class Probe : public QObject {
public:
    explicit Probe(QWidget *window) : QObject(window), m_window(window) {}
    // Any widget of the window counts: children usually cover it whole.
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *widget = qobject_cast<QWidget *>(watched);
        // The filter stays installed after the first hit, so m_seen prevents a second report.
        if (event->type() == QEvent::Paint && !m_seen && widget && widget->window() == m_window) {
            m_seen = true;
            // Report once the paint has finished.
            QTimer::singleShot(0, qApp, [] {
                std::printf("FIRST_PAINT %ld\n", peakResidentKb());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    bool m_seen = false;
};

} // namespace

void installFirstPaintProbe(QWidget *window) {
    if (qEnvironmentVariableIsEmpty("TARNIX_EXIT_AFTER_FIRST_PAINT"))
        return;
    qApp->installEventFilter(new Probe(window));
}

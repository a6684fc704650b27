/*
 * Publishes the program's progress as launcher entry signals, sending only when something visible
 * changes. Both public calls compare the request with the state remembered here, and send() builds
 * the message or drops it while the bus is not connected. The state is updated before sending, so
 * repeating the same value later does not resend a dropped signal.
 */
#include "platform/desktop/taskbar_progress.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

TaskbarProgress::TaskbarProgress(QDBusConnection bus, QObject *parent) : QObject(parent), _bus(std::move(bus)) {}

QString TaskbarProgress::applicationUri() {
    return QStringLiteral("application://") + QCoreApplication::applicationName().toLower() +
           QStringLiteral(".desktop");
}

void TaskbarProgress::setProgress(double fraction) {
    // NaN and infinities count as 0; std::clamp would let NaN through to the rounding.
    const double clamped = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    // A dock redraws on every signal: one per thousandth is plenty.
    const int permille = int(std::lround(clamped * 1000));
    // 0.5001 and 0.5004 both round to 500, so the second sends nothing.
    if (_visible && permille == _lastPermille)
        return;
    _lastPermille = permille;
    _visible = true;
    send(clamped, true);
}

void TaskbarProgress::hide() {
    if (!_visible)
        return;
    _visible = false;
    _lastPermille = -1;
    send(0, false);
}

void TaskbarProgress::send(double fraction, bool visible) {
    if (!_bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(objectPath),
                                                     QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    signal << applicationUri()
           << QVariantMap{{QStringLiteral("progress"), fraction}, {QStringLiteral("progress-visible"), visible}};
    _bus.send(signal);
}

#include "moc_taskbar_progress.cpp"

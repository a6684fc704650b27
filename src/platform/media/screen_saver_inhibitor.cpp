/*
 * Brings the hold on the screen saver in line with the latest request, one asynchronous call at a
 * time. A request is only recorded before apply() compares it with the hold and sends what is
 * needed; each successful answer updates the hold and compares again. So true followed quickly by
 * false sends Inhibit, and its answer sets off UnInhibit.
 */
#include "platform/media/screen_saver_inhibitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");
} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QDBusConnection bus, QObject *parent) : QObject(parent), _bus(bus) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    if (_holding && _bus.isConnected()) {
        QDBusMessage release = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
        release << _cookie;
        // Sent without waiting for a reply, which this object would not live to receive.
        _bus.call(release, QDBus::NoBlock);
    }
}

void ScreenSaverInhibitor::setInhibited(bool inhibited) {
    _wanted = inhibited;
    apply();
}

// One call at a time: the answer of an Inhibit carries the cookie that the
// matching UnInhibit needs.
void ScreenSaverInhibitor::apply() {
    if (_pending || !_bus.isConnected() || _wanted == _holding)
        return;
    _pending = true;
    QDBusMessage call;
    if (_wanted) {
        call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
        call << QStringLiteral("Tarnix") << QStringLiteral("Playing a video");
    } else {
        call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("UnInhibit"));
        call << _cookie;
    }
    auto *watcher = new QDBusPendingCallWatcher(_bus.asyncCall(call), this);
    // Kept for the answer, as _wanted may change before it arrives.
    const bool inhibiting = _wanted;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, inhibiting](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        _pending = false;
        if (inhibiting) {
            QDBusPendingReply<quint32> reply = *done;
            // Calling apply() here with _wanted still true would repeat the failing call without
            // end. The next setInhibited(true) tries again.
            if (reply.isError())
                return; // no screen saver service: nothing to hold
            _cookie = reply.value();
            _holding = true;
        } else {
            // Cleared whatever the reply says, so a failed UnInhibit is not repeated.
            _holding = false;
        }
        apply();
    });
}

#include "moc_screen_saver_inhibitor.cpp"

/*
 * Sends a notification over D-Bus as a single Notify call and does not wait for the reply, so a
 * missing service or an error goes unnoticed by the caller. Without a bus connection nothing is
 * sent.
 */
#include "platform/desktop/desktop_notifier.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject *parent) : QObject(parent), _bus(std::move(bus)) {}

void DesktopNotifier::notify(const QString &title, const QString &body) {
    if (!_bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Servers may interpret a little markup in the body: a file name must
    // stay a file name.
    const QString safeBody = body.toHtmlEscaped();
    // The order and exact types must match the Notify signature, hence the casts. The id 0 asks
    // for a new notification instead of replacing one, and the final -1 leaves the display time to
    // the server.
    call << QCoreApplication::applicationName() << uint(0) << QStringLiteral("folder-download") << title << safeBody
         << QStringList() << QVariantMap{{QStringLiteral("category"), QStringLiteral("transfer.complete")}}
         << int(-1);
    _bus.asyncCall(call);
}

#include "moc_desktop_notifier.cpp"

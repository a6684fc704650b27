#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// Desktop notifications (a finished download) through the freedesktop
// org.freedesktop.Notifications service. Calls never block the view thread;
// where no notification service answers nothing happens.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    // Title and body are shown as plain text (markup is escaped).
    void notify(const QString &title, const QString &body);

private:
    QDBusConnection _bus;
};

#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// The progress bar on the program's taskbar or dock entry. On Linux it is
// the launcher entry signal that docks and task managers (KDE, Ubuntu's dock,
// Plank, ...) listen to; without a listener nothing happens. Other systems
// show nothing for now.
class TaskbarProgress : public QObject {
    Q_OBJECT
public:
    explicit TaskbarProgress(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    // A fraction 0..1, or hidden. Repeats of the same state send nothing.
    void setProgress(double fraction);
    void hide();

    static constexpr const char *objectPath = "/org/tarnix/LauncherEntry";
    // The desktop entry the dock knows the program by.
    static QString applicationUri();

private:
    void send(double fraction, bool visible);

    QDBusConnection _bus;
    int _lastPermille = -1;
    bool _visible = false;
};

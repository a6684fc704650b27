#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// Keeps the screen awake while a video plays, through the desktop's
// org.freedesktop.ScreenSaver service on the session bus. Where no such
// service answers it does nothing. Calls never block the view thread.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    explicit ScreenSaverInhibitor(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void setInhibited(bool inhibited);
    // Whether the screen is wanted awake (what was last asked for).
    bool inhibited() const { return _wanted; }
    // Whether the screen saver has granted the hold and not yet been told to let go.
    bool holding() const { return _holding; }
    // Whether a call to the screen saver is on its way.
    bool calling() const { return _pending; }

private:
    void apply();

    QDBusConnection _bus;
    bool _wanted = false;
    bool _pending = false;
    quint32 _cookie = 0;
    bool _holding = false;
};

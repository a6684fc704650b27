#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// The player as an MPRIS media player on the session bus, so media keys and
// the desktop's media controls can play, pause, seek and change episodes,
// and show what plays. Registration failure (no bus) leaves it inert.
class MprisPlayer : public QObject {
    Q_OBJECT
public:
    struct Controls {
        std::function<void()> play, pause, playPause, next, previous, raise;
        std::function<void(qint64 offsetUs)> seek;
        std::function<void(qint64 positionUs)> setPosition;
        std::function<qint64()> positionUs;
    };

    static inline const QString serviceName = QStringLiteral("org.mpris.MediaPlayer2.tarnix");
    static inline const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");

    MprisPlayer(Controls controls, QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~MprisPlayer() override;

    bool registered() const { return _registered; }

    // What the desktop shows and offers.
    void setPlaying(bool playing);
    void setMetadata(const QString &title, const QString &artUrl, qint64 lengthUs);
    void setCanGoNext(bool can);
    void setCanGoPrevious(bool can);

    // Read by the adaptors.
    const Controls &controls() const { return _controls; }
    QString playbackStatus() const { return _playing ? QStringLiteral("Playing") : QStringLiteral("Paused"); }
    QVariantMap metadata() const { return _metadata; }
    bool canGoNext() const { return _canGoNext; }
    bool canGoPrevious() const { return _canGoPrevious; }

private:
    void propertiesChanged(const QVariantMap &changed);

    Controls _controls;
    QDBusConnection _bus;
    bool _registered = false;
    bool _playing = false;
    bool _canGoNext = false;
    bool _canGoPrevious = false;
    QVariantMap _metadata;
};

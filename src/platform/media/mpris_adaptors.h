/*
 * Presents one MprisPlayer on D-Bus as the two MPRIS interfaces, with one adaptor class for each.
 * Qt publishes an adaptor's properties and public slots under the interface name in its class
 * info, so their names and types are the contract with bus clients. The adaptors hold no playback
 * state: what varies is read from the player or passed on to its callbacks, and the fixed answers
 * are given inline.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

class MprisPlayer;

// org.mpris.MediaPlayer2: who we are.
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    MprisRootAdaptor(QObject *host, MprisPlayer *player);
    bool canQuit() const { return false; }
    // True even without a raise callback; Raise() then does nothing.
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Tarnix"); }
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }
public slots:
    void Raise();
    void Quit() {}

private:
    MprisPlayer *_player;
};

// org.mpris.MediaPlayer2.Player: the controls and what plays.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanSeek READ yes)
    Q_PROPERTY(bool CanControl READ yes)
public:
    MprisPlayerAdaptor(QObject *host, MprisPlayer *player);
    QString playbackStatus() const;
    QVariantMap metadata() const;
    // In microseconds, asked afresh at each read.
    qlonglong position() const;
    // Serves the minimum and maximum too: equal limits tell clients that the speed is fixed.
    double rate() const { return 1.0; }
    bool canGoNext() const;
    bool canGoPrevious() const;
    // Shared by the four capabilities that stay true, so no change is ever announced for them.
    bool yes() const { return true; }
public slots:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void Seek(qlonglong offsetUs);
    void SetPosition(const QDBusObjectPath &trackId, qlonglong positionUs);

private:
    // Not owned: the player creates the adaptor as its own child.
    MprisPlayer *_player;
};

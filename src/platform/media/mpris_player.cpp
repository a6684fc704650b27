/*
 * Links playback to the desktop's media controls in both directions. A request from the bus
 * reaches an adaptor, which runs the matching callback in Controls; the program reports back
 * through the setters, which store a changed value and announce it. The adaptors change no state
 * themselves, so a Play request shows as Playing only once setPlaying(true) is called. Without
 * registration the setters still store values but send nothing.
 */
#include "platform/media/mpris_player.h"

#include "platform/media/mpris_adaptors.h"

#include <QDBusMessage>
#include <QDBusObjectPath>

namespace {
// Running an empty std::function throws, so a control the program left out is skipped here.
void call(const std::function<void()> &action) {
    if (action)
        action();
}
// Sent out in the metadata and compared in SetPosition, so both must use the same constant.
const QString kTrack = QStringLiteral("/org/tarnix/track/current");
} // namespace

MprisRootAdaptor::MprisRootAdaptor(QObject *host, MprisPlayer *player) : QDBusAbstractAdaptor(host), _player(player) {}
void MprisRootAdaptor::Raise() { call(_player->controls().raise); }

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject *host, MprisPlayer *player)
    : QDBusAbstractAdaptor(host), _player(player) {}
QString MprisPlayerAdaptor::playbackStatus() const { return _player->playbackStatus(); }
QVariantMap MprisPlayerAdaptor::metadata() const { return _player->metadata(); }
qlonglong MprisPlayerAdaptor::position() const {
    return _player->controls().positionUs ? _player->controls().positionUs() : 0;
}
bool MprisPlayerAdaptor::canGoNext() const { return _player->canGoNext(); }
bool MprisPlayerAdaptor::canGoPrevious() const { return _player->canGoPrevious(); }
void MprisPlayerAdaptor::Play() { call(_player->controls().play); }
void MprisPlayerAdaptor::Pause() { call(_player->controls().pause); }
void MprisPlayerAdaptor::PlayPause() { call(_player->controls().playPause); }
// Controls has no stop of its own, and the status knows only Playing and Paused, so Stop pauses.
void MprisPlayerAdaptor::Stop() { call(_player->controls().pause); }
void MprisPlayerAdaptor::Next() { call(_player->controls().next); }
void MprisPlayerAdaptor::Previous() { call(_player->controls().previous); }
// The offset is relative and may be negative; it goes on unchanged, so limits are up to the
// callback.
void MprisPlayerAdaptor::Seek(qlonglong offsetUs) {
    if (_player->controls().seek)
        _player->controls().seek(offsetUs);
}
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &trackId, qlonglong positionUs) {
    // Stale requests name another track and are ignored, as the interface asks.
    if (trackId.path() == kTrack && _player->controls().setPosition)
        _player->controls().setPosition(positionUs);
}

MprisPlayer::MprisPlayer(Controls controls, QDBusConnection bus, QObject *parent)
    : QObject(parent), _controls(std::move(controls)), _bus(bus) {
    // Direct children of this object, because ExportAdaptors looks for adaptors there; they are
    // deleted with it.
    new MprisRootAdaptor(this, this);
    new MprisPlayerAdaptor(this, this);
    // Leaving here keeps _registered false, which silences propertiesChanged() and stops the
    // destructor from releasing what was never taken.
    if (!_bus.isConnected())
        return;
    // One player at a time owns the name; a second instance stays inert.
    _registered = _bus.registerService(serviceName) &&
                  _bus.registerObject(objectPath, this, QDBusConnection::ExportAdaptors);
}

MprisPlayer::~MprisPlayer() {
    if (!_registered)
        return;
    _bus.unregisterObject(objectPath);
    _bus.unregisterService(serviceName);
}

void MprisPlayer::setPlaying(bool playing) {
    if (_playing == playing)
        return;
    _playing = playing;
    propertiesChanged({{QStringLiteral("PlaybackStatus"), playbackStatus()}});
}

// Builds the whole map afresh, so an art URL or length of the previous title cannot linger. An
// empty URL or a length of 0 or less leaves its entry out.
void MprisPlayer::setMetadata(const QString &title, const QString &artUrl, qint64 lengthUs) {
    QVariantMap metadata;
    // Wrapped so that it travels as a D-Bus object path and not as a string.
    metadata.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kTrack)));
    metadata.insert(QStringLiteral("xesam:title"), title);
    if (!artUrl.isEmpty())
        metadata.insert(QStringLiteral("mpris:artUrl"), artUrl);
    if (lengthUs > 0)
        metadata.insert(QStringLiteral("mpris:length"), qlonglong(lengthUs));
    if (metadata == _metadata)
        return;
    _metadata = metadata;
    propertiesChanged({{QStringLiteral("Metadata"), _metadata}});
}

void MprisPlayer::setCanGoNext(bool can) {
    if (_canGoNext == can)
        return;
    _canGoNext = can;
    propertiesChanged({{QStringLiteral("CanGoNext"), can}});
}

void MprisPlayer::setCanGoPrevious(bool can) {
    if (_canGoPrevious == can)
        return;
    _canGoPrevious = can;
    propertiesChanged({{QStringLiteral("CanGoPrevious"), can}});
}

void MprisPlayer::propertiesChanged(const QVariantMap &changed) {
    if (!_registered)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The last list would name properties to be fetched again; it is empty because the new values
    // are sent along. The interface is fixed, so only properties of the Player interface may pass
    // through here.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    _bus.send(signal);
}

#include "moc_mpris_player.cpp"

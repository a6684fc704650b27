#pragma once

#include "core/playback/media_engine.h"
#include "core/playback/player_preferences.h"

#include <QPointer>
#include <optional>

struct mpv_handle;
struct mpv_event;
struct mpv_node;
class MpvVideoSurface;

// The libmpv engine: one mpv_handle per instance, driven from the view
// thread. mpv's wake-up only queues a call to `drainEvents`, which turns
// mpv's events and observed properties into the typed signals of
// MediaEngine. Every command and property write is asynchronous; only
// construction (option set-up) and destruction (the core's shutdown) wait
// for the core.
//
// The "libmpv" video output cannot start without a render context, and
// without video output mpv drops the whole file. So video is off until a
// surface hands mpv its render context, and on again when one arrives (for a
// file already playing too); until then a file plays without a picture.
class MpvEngine final : public MediaEngine {
    Q_OBJECT
public:
    explicit MpvEngine(const MediaEngineConfig &config = {}, QObject *parent = nullptr);
    ~MpvEngine() override;

    // The audio output of engines created from now on ("null" in tests and
    // benchmarks). Empty means mpv's own choice; the environment variable
    // TARNIX_MPV_AO is used while nothing was set here.
    static void setAudioOutput(const QString &ao);
    static QString audioOutput();

    // Whether libmpv accepted the handle; an invalid engine does nothing.
    bool isValid() const { return m_handle != nullptr; }
    // The fit of the picture in the surface (mpv's panscan).
    void setVideoFit(VideoFit fit);

    void open(const QString &videoUrl, const QString &externalAudioUrl = QString(),
              bool selectExternalAudio = false, qint64 startMs = 0) override;
    void play() override;
    void pause() override;
    void seek(qint64 positionMs) override;
    void setRate(double rate) override;
    void setVolume(int volume) override;
    void setAudioTrack(int trackId) override;
    void addExternalAudio(const QString &url, const QString &title, const QString &language) override;

    qint64 position() const override { return m_position; }
    qint64 duration() const override { return m_duration; }
    qint64 bufferedPosition() const override { return m_buffered; }
    bool playing() const override { return m_playing; }
    bool buffering() const override { return m_buffering; }
    bool completed() const override { return m_completed; }
    int volume() const override { return m_volume; }
    QList<AudioTrack> audioTracks() const override { return m_tracks; }
    bool loaded() const override { return m_loaded; }
    bool hasFirstFrame() const override { return m_firstFrame; }

private:
    friend class MpvVideoSurface;

    struct PendingAudio {
        QString url, title, language;
    };

    // Called by the bound surface.
    mpv_handle *handle() const { return m_handle; }
    void bindSurface(MpvVideoSurface *surface);
    void renderContextCreated();
    void renderContextReleasing(MpvVideoSurface *surface);
    void frameRendered();

    void reportPlaying();
    void drainEvents();
    bool handleEvent(const mpv_event &event);
    void handleProperty(quint64 id, const void *data, int format);
    void handleCommandReply(quint64 userdata, int error, const mpv_node &result);
    void readTrackList(const mpv_node &list);
    void resolvePendingAudio();
    bool fileIsCurrent() const { return m_openEntryId >= 0 && m_activeEntryId == m_openEntryId; }
    bool protocolAllowed(const QString &url) const;
    void command(const QStringList &args, quint64 userdata = 0);
    void setFlag(const char *name, bool value);
    void setDouble(const char *name, double value);
    void setInt(const char *name, qint64 value);
    void setString(const char *name, const QString &value);

    mpv_handle *m_handle = nullptr;
    QStringList m_protocols;
    QPointer<MpvVideoSurface> m_surface;
    bool m_destroying = false;

    // The current open: its serial (command replies of older opens are
    // stale) and mpv's playlist entry id (events of other entries are stale).
    quint64 m_openSerial = 0;
    qint64 m_openEntryId = -1;
    qint64 m_activeEntryId = -1;

    qint64 m_position = 0;
    qint64 m_duration = 0;
    qint64 m_buffered = 0;
    bool m_paused = false;
    bool m_playing = true; // not paused and not at the end
    bool m_buffering = false;
    bool m_completed = false;
    int m_volume = 100;
    QList<AudioTrack> m_tracks;
    bool m_loaded = false;
    bool m_firstFrame = false;

    std::optional<qint64> m_pendingSeekMs;
    QString m_externalAudioUrl;
    bool m_selectExternalAudio = false;
    bool m_audioChoicePending = false;
    QList<PendingAudio> m_pendingAudioAdds;
};

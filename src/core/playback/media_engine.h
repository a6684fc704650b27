#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One audio track of the engine's track list.
struct AudioTrack {
    int id = 0;           // the engine's track id
    QString language;     // e.g. "fa", "en"; empty when unknown
    QString title;
    QString externalUrl;  // the address an external track was loaded from; empty for tracks of the file
    bool selected = false;
    bool operator==(const AudioTrack &) const = default;
};

// How the engine is set up when it is created.
struct MediaEngineConfig {
    QString windowTitle;
    qint64 demuxerBufferBytes = 32 * 1024 * 1024;
    QString logLevel = QStringLiteral("error");
    QStringList protocols = {QStringLiteral("udp"),  QStringLiteral("rtp"),  QStringLiteral("tcp"),
                             QStringLiteral("tls"),  QStringLiteral("data"), QStringLiteral("file"),
                             QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("crypto")};
};

// Why the current file ended.
enum class MediaEndReason { Eof, Stopped, Error, Other };

// The playback engine as the player session and the controls see it. All
// calls and signals happen on the view thread; commands are asynchronous and
// their effects arrive as signals. Times are milliseconds.
class MediaEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MediaEngine() override = default;

    // Opens one video, with an optional separate audio file that is added as
    // an external audio track of that video (never a second playlist entry).
    // `selectExternalAudio` makes the added track current once it is loaded.
    // `startMs` is where playback begins, so the first picture is already the
    // one the user resumes at. Playback starts paused or playing as
    // `play()`/`pause()` last asked (playing by default).
    virtual void open(const QString &videoUrl, const QString &externalAudioUrl = QString(),
                      bool selectExternalAudio = false, qint64 startMs = 0) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Absolute seek; negative positions are clamped to 0 by the engine.
    virtual void seek(qint64 positionMs) = 0;
    virtual void setRate(double rate) = 0;
    virtual void setVolume(int volume) = 0; // 0..100
    // Makes a track of the track list current.
    virtual void setAudioTrack(int trackId) = 0;
    // Loads an audio file as an external track of the current video and makes
    // it current; `title`/`language` label it in the track list.
    virtual void addExternalAudio(const QString &url, const QString &title, const QString &language) = 0;

    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual qint64 bufferedPosition() const = 0;
    virtual bool playing() const = 0;
    virtual bool buffering() const = 0;
    virtual bool completed() const = 0;
    virtual int volume() const = 0;
    virtual QList<AudioTrack> audioTracks() const = 0;
    // Whether the current file has been loaded (after `fileLoaded`).
    virtual bool loaded() const = 0;
    // Whether a video frame has been drawn since the last `open`.
    virtual bool hasFirstFrame() const = 0;

signals:
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void playingChanged(bool playing);
    void bufferingChanged(bool buffering);
    void bufferedPositionChanged(qint64 positionMs);
    void completedChanged(bool completed);
    void tracksChanged(const QList<AudioTrack> &tracks);
    void volumeChanged(int volume);
    // The file of the last `open` is loaded: tracks, duration and seeking are available.
    void fileLoaded();
    // The first video frame after an `open` was rendered.
    void firstFrame();
    // The file ended; `error` is the engine's text for Error (empty otherwise).
    void endFile(MediaEndReason reason, const QString &error);
};

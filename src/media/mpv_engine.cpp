#include "media/mpv_engine.h"

#include "media/mpv_library.h"
#include "media/mpv_video_surface.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QUrl>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcMpv, "tarnix.media")

namespace {

// Reply user data of observed properties; command replies use the high bits.
enum Property : quint64 {
    TimePos = 1,
    Duration,
    Pause,
    PausedForCache,
    DemuxerCacheTime,
    EofReached,
    TrackList,
    Volume,
};
constexpr quint64 kLoadfileReply = quint64(1) << 40; // low bits: the open serial
constexpr quint64 kCommandReply = quint64(1) << 41;

QString s_audioOutput;
bool s_audioOutputSet = false;

const mpv_node *mapValue(const mpv_node &map, const char *key) {
    if (map.format != MPV_FORMAT_NODE_MAP)
        return nullptr;
    for (int i = 0; i < map.u.list->num; ++i) {
        if (std::strcmp(map.u.list->keys[i], key) == 0)
            return &map.u.list->values[i];
    }
    return nullptr;
}

QString mapString(const mpv_node &map, const char *key) {
    const mpv_node *v = mapValue(map, key);
    return v && v->format == MPV_FORMAT_STRING ? QString::fromUtf8(v->u.string) : QString();
}

qint64 mapInt(const mpv_node &map, const char *key, qint64 fallback = -1) {
    const mpv_node *v = mapValue(map, key);
    if (!v)
        return fallback;
    if (v->format == MPV_FORMAT_INT64)
        return v->u.int64;
    if (v->format == MPV_FORMAT_DOUBLE)
        return qint64(v->u.double_);
    return fallback;
}

bool mapFlag(const mpv_node &map, const char *key) {
    const mpv_node *v = mapValue(map, key);
    return v && v->format == MPV_FORMAT_FLAG && v->u.flag;
}

// mpv reports the container's tag, which in MP4 and Matroska is the
// three-letter code ("per", "fas", "eng"); the player looks tracks up by the
// two-letter one ("fa"), as labels set through audio-add are written.
QString twoLetterLanguage(const QString &code) {
    if (code.size() != 3)
        return code;
    const QLocale::Language language = QLocale::codeToLanguage(code);
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return code;
    const QString two = QLocale::languageToCode(language, QLocale::ISO639Part1);
    return two.isEmpty() ? code : two;
}

// mpv's quoting for one value inside an option list: %<byte length>%<bytes>,
// so addresses with commas or equals signs pass unchanged.
QByteArray quotedOptionValue(const QString &value) {
    const QByteArray utf8 = value.toUtf8();
    return '%' + QByteArray::number(utf8.size()) + '%' + utf8;
}

QByteArray millisecondsAsSeconds(qint64 ms) {
    // Formatted by hand: mpv parses numbers in the "C" locale only.
    return QByteArray::number(double(ms) / 1000.0, 'f', 3);
}

MediaEndReason endReason(int reason) {
    switch (reason) {
    case MPV_END_FILE_REASON_EOF:
        return MediaEndReason::Eof;
    case MPV_END_FILE_REASON_STOP:
    case MPV_END_FILE_REASON_QUIT:
        return MediaEndReason::Stopped;
    case MPV_END_FILE_REASON_ERROR:
        return MediaEndReason::Error;
    default:
        return MediaEndReason::Other;
    }
}

} // namespace

void MpvEngine::setAudioOutput(const QString &ao) {
    s_audioOutput = ao;
    s_audioOutputSet = true;
}

QString MpvEngine::audioOutput() {
    return s_audioOutputSet ? s_audioOutput : qEnvironmentVariable("TARNIX_MPV_AO");
}

MpvEngine::MpvEngine(const MediaEngineConfig &config, QObject *parent)
    : MediaEngine(parent), m_protocols(config.protocols) {
    // libmpv refuses to start under a locale whose decimal point is not "."
    // and Qt may have changed LC_NUMERIC when the application object was made.
    std::setlocale(LC_NUMERIC, "C");

    QString unavailable;
    if (!MpvLibrary::load(&unavailable)) {
        qCWarning(lcMpv).noquote() << "libmpv could not be loaded:" << unavailable;
        return;
    }
    m_handle = mpv().create();
    if (!m_handle) {
        qCWarning(lcMpv) << "mpv_create failed";
        return;
    }
    const auto option = [this](const char *name, const QByteArray &value) {
        const int err = mpv().set_option_string(m_handle, name, value.constData());
        if (err < 0)
            qCWarning(lcMpv) << "option" << name << "=" << value << "refused:" << mpv().error_string(err);
    };
    option("vo", "libmpv");
    const QString ao = audioOutput();
    if (!ao.isEmpty())
        option("ao", ao.toUtf8());
    option("title", config.windowTitle.toUtf8());
    option("demuxer-max-bytes", QByteArray::number(config.demuxerBufferBytes));
    option("hwdec", "no");
    // Keep the last file open at its end, so the end shows as eof-reached
    // ("completed") instead of the file going away.
    option("keep-open", "yes");
    option("idle", "yes");
    // The "libmpv" video output fails without a render context, and then mpv
    // drops the whole file; video is switched on when a surface brings one.
    option("vid", "no");
    // We render when mpv says a frame is due, without blocking the view thread.
    option("video-timing-offset", "0");
    // The player draws its own captions and controls; mpv's are off.
    option("osd-level", "0");
    option("osd-bar", "no");
    option("sid", "no");
    option("sub-auto", "no");
    option("audio-file-auto", "no");
    option("ytdl", "no");
    option("load-scripts", "no");
    option("osc", "no");
    option("input-default-bindings", "no");
    option("input-vo-keyboard", "no");
    // Filtering of medium quality; the software renderer takes the quick path.
    option("scale", "bilinear");
    option("dscale", "bilinear");
    option("cscale", "bilinear");
    option("sws-fast", "yes");

    // Network protocols go through FFmpeg; its whitelist applies to the main
    // stream and to everything a demuxer opens from it (playlists, keys).
    const QByteArray protocols = config.protocols.join(QLatin1Char(',')).toUtf8();
    char *keys[] = {const_cast<char *>("protocol_whitelist")};
    mpv_node values[1];
    values[0].format = MPV_FORMAT_STRING;
    values[0].u.string = const_cast<char *>(protocols.constData());
    mpv_node_list list{1, values, keys};
    mpv_node map;
    map.format = MPV_FORMAT_NODE_MAP;
    map.u.list = &list;
    for (const char *name : {"stream-lavf-o", "demuxer-lavf-o"}) {
        const int err = mpv().set_option(m_handle, name, MPV_FORMAT_NODE, &map);
        if (err < 0)
            qCWarning(lcMpv) << "option" << name << "refused:" << mpv().error_string(err);
    }

    mpv().request_log_messages(m_handle, config.logLevel.toUtf8().constData());

    const int err = mpv().initialize(m_handle);
    if (err < 0) {
        qCWarning(lcMpv) << "mpv_initialize failed:" << mpv().error_string(err);
        mpv().terminate_destroy(m_handle);
        m_handle = nullptr;
        return;
    }

    mpv().observe_property(m_handle, TimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv().observe_property(m_handle, Duration, "duration", MPV_FORMAT_DOUBLE);
    mpv().observe_property(m_handle, Pause, "pause", MPV_FORMAT_FLAG);
    mpv().observe_property(m_handle, PausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    mpv().observe_property(m_handle, DemuxerCacheTime, "demuxer-cache-time", MPV_FORMAT_DOUBLE);
    mpv().observe_property(m_handle, EofReached, "eof-reached", MPV_FORMAT_FLAG);
    mpv().observe_property(m_handle, TrackList, "track-list", MPV_FORMAT_NODE);
    mpv().observe_property(m_handle, Volume, "volume", MPV_FORMAT_DOUBLE);

    // Called on mpv's threads: only queue the drain on the view thread.
    mpv().set_wakeup_callback(
        m_handle,
        [](void *self) {
            QMetaObject::invokeMethod(static_cast<MpvEngine *>(self), &MpvEngine::drainEvents,
                                      Qt::QueuedConnection);
        },
        this);
}

MpvEngine::~MpvEngine() {
    m_destroying = true;
    // The render context must go before the core, with its GL context current.
    if (m_surface)
        m_surface->detachEngine();
    if (m_handle) {
        mpv().set_wakeup_callback(m_handle, nullptr, nullptr);
        mpv().terminate_destroy(m_handle);
        m_handle = nullptr;
    }
}

bool MpvEngine::protocolAllowed(const QString &url) const {
    const QString scheme = QUrl(url).scheme().toLower();
    // A plain path, or a Windows drive letter, is a local file.
    if (scheme.isEmpty() || scheme.size() == 1)
        return m_protocols.contains(QStringLiteral("file"), Qt::CaseInsensitive);
    return m_protocols.contains(scheme, Qt::CaseInsensitive);
}

void MpvEngine::open(const QString &videoUrl, const QString &externalAudioUrl, bool selectExternalAudio,
                     qint64 startMs) {
    if (!m_handle)
        return;
    const quint64 serial = ++m_openSerial;
    m_openEntryId = -1;
    m_loaded = false;
    m_firstFrame = false;
    m_pendingSeekMs.reset();
    m_pendingAudioAdds.clear();
    m_externalAudioUrl.clear();
    m_selectExternalAudio = false;
    m_audioChoicePending = false;
    const bool positionMoved = m_position != 0;
    const bool completedCleared = m_completed;
    m_position = 0;
    m_completed = false;

    if (!protocolAllowed(videoUrl)) {
        command({QStringLiteral("stop")});
        const QString error = QStringLiteral("protocol not allowed: ") + QUrl(videoUrl).scheme();
        QMetaObject::invokeMethod(
            this,
            [this, serial, error] {
                if (serial == m_openSerial)
                    emit endFile(MediaEndReason::Error, error);
            },
            Qt::QueuedConnection);
    } else {
        // Per-file options: the audio choice of an earlier file does not carry
        // over, and the separate audio is opened with the video as its external
        // track, so it is in the track list when the file is loaded.
        QByteArray options = "aid=auto";
        if (startMs > 0)
            options += ",start=" + QByteArray::number(double(startMs) / 1000.0, 'f', 3);
        if (!externalAudioUrl.isEmpty()) {
            if (protocolAllowed(externalAudioUrl)) {
                options += ",audio-files-append=" + quotedOptionValue(externalAudioUrl);
                m_externalAudioUrl = externalAudioUrl;
                m_selectExternalAudio = selectExternalAudio;
                m_audioChoicePending = true;
            } else {
                qCWarning(lcMpv) << "external audio refused, protocol not allowed:" << externalAudioUrl;
            }
        }
        const QByteArray url = videoUrl.toUtf8();
        const char *args[] = {"loadfile", url.constData(), "replace", options.constData(), nullptr};
        const int err = mpv().command_async(m_handle, kLoadfileReply | serial, args);
        if (err < 0)
            qCWarning(lcMpv) << "loadfile refused:" << mpv().error_string(err);
    }

    // Signals last: a slot may dispose this engine.
    QPointer<MpvEngine> alive(this);
    if (positionMoved)
        emit positionChanged(0);
    if (alive && completedCleared)
        emit completedChanged(false);
    if (alive)
        reportPlaying();
}

void MpvEngine::play() {
    setFlag("pause", false);
    m_paused = false;
    reportPlaying();
}

void MpvEngine::pause() {
    setFlag("pause", true);
    m_paused = true;
    reportPlaying();
}

void MpvEngine::reportPlaying() {
    // Nothing plays at the end, whether or not mpv's pause has caught up.
    const bool now = !m_paused && !m_completed;
    if (now != m_playing) {
        m_playing = now;
        emit playingChanged(now);
    }
}

void MpvEngine::seek(qint64 positionMs) {
    // mpv counts a negative absolute position from the end.
    positionMs = std::max<qint64>(positionMs, 0);
    if (!m_loaded) {
        m_pendingSeekMs = positionMs;
        return;
    }
    command({QStringLiteral("seek"), QString::fromLatin1(millisecondsAsSeconds(positionMs)),
             QStringLiteral("absolute")});
}

void MpvEngine::setRate(double rate) {
    if (rate > 0)
        setDouble("speed", rate);
}

void MpvEngine::setVolume(int volume) {
    volume = std::clamp(volume, 0, 100);
    setDouble("volume", volume);
    if (volume != m_volume) {
        m_volume = volume;
        emit volumeChanged(volume);
    }
}

void MpvEngine::setAudioTrack(int trackId) {
    setInt("aid", trackId);
}

void MpvEngine::addExternalAudio(const QString &url, const QString &title, const QString &language) {
    if (!protocolAllowed(url)) {
        qCWarning(lcMpv) << "external audio refused, protocol not allowed:" << url;
        return;
    }
    // audio-add needs a loaded file; an earlier call waits for it.
    if (!m_loaded) {
        m_pendingAudioAdds.append({url, title, language});
        return;
    }
    command({QStringLiteral("audio-add"), url, QStringLiteral("select"), title, language});
}

void MpvEngine::setVideoFit(VideoFit fit) {
    // keepaspect stays on: "contain" is the whole picture with black bars,
    // "cover" zooms it (panscan 1) until the bars are gone.
    setDouble("panscan", fit == VideoFit::Cover ? 1.0 : 0.0);
}

void MpvEngine::command(const QStringList &args, quint64 userdata) {
    if (!m_handle)
        return;
    std::vector<QByteArray> utf8;
    utf8.reserve(args.size());
    for (const QString &a : args)
        utf8.push_back(a.toUtf8());
    std::vector<const char *> argv;
    for (const QByteArray &a : utf8)
        argv.push_back(a.constData());
    argv.push_back(nullptr);
    const int err = mpv().command_async(m_handle, userdata ? userdata : kCommandReply, argv.data());
    if (err < 0)
        qCWarning(lcMpv) << args.value(0) << "refused:" << mpv().error_string(err);
}

void MpvEngine::setFlag(const char *name, bool value) {
    if (!m_handle)
        return;
    int flag = value ? 1 : 0;
    mpv().set_property_async(m_handle, kCommandReply, name, MPV_FORMAT_FLAG, &flag);
}

void MpvEngine::setDouble(const char *name, double value) {
    if (!m_handle)
        return;
    mpv().set_property_async(m_handle, kCommandReply, name, MPV_FORMAT_DOUBLE, &value);
}

void MpvEngine::setInt(const char *name, qint64 value) {
    if (!m_handle)
        return;
    int64_t v = value;
    mpv().set_property_async(m_handle, kCommandReply, name, MPV_FORMAT_INT64, &v);
}

void MpvEngine::setString(const char *name, const QString &value) {
    if (!m_handle)
        return;
    const QByteArray utf8 = value.toUtf8();
    const char *data = utf8.constData();
    mpv().set_property_async(m_handle, kCommandReply, name, MPV_FORMAT_STRING, &data);
}

// --- surface side -----------------------------------------------------------

void MpvEngine::bindSurface(MpvVideoSurface *surface) {
    if (m_surface == surface)
        return;
    // One render context per core: a new surface takes over from the old one.
    if (m_surface)
        m_surface->detachEngine();
    m_surface = surface;
}

void MpvEngine::renderContextCreated() {
    // Serves the next file, and switches the video track of a file that is
    // loading or already playing without a picture back on.
    setString("vid", QStringLiteral("auto"));
}

void MpvEngine::renderContextReleasing(MpvVideoSurface *surface) {
    if (surface != m_surface || m_destroying)
        return;
    setString("vid", QStringLiteral("no"));
}

void MpvEngine::frameRendered() {
    if (!m_loaded || m_firstFrame)
        return;
    m_firstFrame = true;
    emit firstFrame();
}

// --- events -----------------------------------------------------------------

void MpvEngine::drainEvents() {
    // A slot connected to one of our signals may delete this engine; the
    // guard stops the loop before it touches a freed object.
    QPointer<MpvEngine> alive(this);
    while (alive && m_handle && !m_destroying) {
        const mpv_event *event = mpv().wait_event(m_handle, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        if (!handleEvent(*event))
            return;
    }
}

bool MpvEngine::handleEvent(const mpv_event &event) {
    QPointer<MpvEngine> alive(this);
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *p = static_cast<const mpv_event_property *>(event.data);
        handleProperty(event.reply_userdata, p->data, p->format);
        break;
    }
    case MPV_EVENT_COMMAND_REPLY: {
        const auto *c = static_cast<const mpv_event_command *>(event.data);
        handleCommandReply(event.reply_userdata, event.error, c->result);
        break;
    }
    case MPV_EVENT_SET_PROPERTY_REPLY:
        if (event.error < 0)
            qCDebug(lcMpv) << "property write failed:" << mpv().error_string(event.error);
        break;
    case MPV_EVENT_START_FILE:
        m_activeEntryId = static_cast<const mpv_event_start_file *>(event.data)->playlist_entry_id;
        break;
    case MPV_EVENT_FILE_LOADED:
        // FILE_LOADED carries no entry id; it belongs to the last START_FILE.
        if (!fileIsCurrent() || m_loaded)
            break;
        m_loaded = true;
        if (m_pendingSeekMs) {
            const qint64 ms = *m_pendingSeekMs;
            m_pendingSeekMs.reset();
            seek(ms);
        }
        for (const PendingAudio &a : std::exchange(m_pendingAudioAdds, {}))
            addExternalAudio(a.url, a.title, a.language);
        resolvePendingAudio();
        emit fileLoaded();
        break;
    case MPV_EVENT_END_FILE: {
        const auto *e = static_cast<const mpv_event_end_file *>(event.data);
        if (m_openEntryId < 0 || e->playlist_entry_id != m_openEntryId)
            break;
        m_loaded = false;
        const MediaEndReason reason = endReason(e->reason);
        QString text;
        if (reason == MediaEndReason::Error)
            text = QString::fromUtf8(mpv().error_string(e->error));
        emit endFile(reason, text);
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto *m = static_cast<const mpv_event_log_message *>(event.data);
        const QString line =
            QStringLiteral("[%1] %2").arg(QString::fromUtf8(m->prefix), QString::fromUtf8(m->text).trimmed());
        if (m->log_level <= MPV_LOG_LEVEL_WARN)
            qCWarning(lcMpv).noquote() << line;
        else
            qCDebug(lcMpv).noquote() << line;
        break;
    }
    default:
        break;
    }
    return !alive.isNull();
}

void MpvEngine::handleCommandReply(quint64 userdata, int error, const mpv_node &result) {
    if ((userdata & kLoadfileReply) == 0) {
        if (error < 0)
            qCDebug(lcMpv) << "command failed:" << mpv().error_string(error);
        return;
    }
    const quint64 serial = userdata & (kLoadfileReply - 1);
    if (serial != m_openSerial)
        return;
    if (error < 0) {
        emit endFile(MediaEndReason::Error, QString::fromUtf8(mpv().error_string(error)));
        return;
    }
    m_openEntryId = mapInt(result, "playlist_entry_id");
}

void MpvEngine::handleProperty(quint64 id, const void *data, int format) {
    const bool available = format != MPV_FORMAT_NONE && data;
    const double number = available && format == MPV_FORMAT_DOUBLE ? *static_cast<const double *>(data) : 0.0;
    const bool flag = available && format == MPV_FORMAT_FLAG && *static_cast<const int *>(data) != 0;
    const auto ms = [](double seconds) {
        return std::isfinite(seconds) ? qint64(std::llround(seconds * 1000)) : 0;
    };

    // Values of a file that an open already replaced are stale.
    const bool fileScoped = id != Pause && id != Volume;
    if (fileScoped && !fileIsCurrent())
        return;

    switch (id) {
    case TimePos: {
        const qint64 v = std::max<qint64>(0, ms(number));
        if (available && v != m_position) {
            m_position = v;
            emit positionChanged(v);
        }
        break;
    }
    case Duration: {
        const qint64 v = ms(number);
        if (v != m_duration) {
            m_duration = v;
            emit durationChanged(v);
        }
        break;
    }
    case DemuxerCacheTime:
        // The timestamp where the buffered data ends; reported even when it
        // did not move, because the player waits for the first report.
        if (available) {
            m_buffered = ms(number);
            emit bufferedPositionChanged(m_buffered);
        }
        break;
    case Pause:
        if (available) {
            m_paused = flag;
            reportPlaying();
        }
        break;
    case PausedForCache:
        if (flag != m_buffering) {
            m_buffering = flag;
            emit bufferingChanged(flag);
        }
        break;
    case EofReached:
        // Only the end of the file that is loaded now counts.
        if (flag != m_completed && (!flag || m_loaded)) {
            m_completed = flag;
            QPointer<MpvEngine> alive(this);
            emit completedChanged(flag);
            if (alive)
                reportPlaying();
        }
        break;
    case Volume:
        if (available) {
            const int v = int(std::lround(number));
            if (v != m_volume) {
                m_volume = v;
                emit volumeChanged(v);
            }
        }
        break;
    case TrackList:
        if (available && format == MPV_FORMAT_NODE)
            readTrackList(*static_cast<const mpv_node *>(data));
        break;
    default:
        break;
    }
}

void MpvEngine::readTrackList(const mpv_node &list) {
    if (list.format != MPV_FORMAT_NODE_ARRAY)
        return;
    QList<AudioTrack> tracks;
    for (int i = 0; i < list.u.list->num; ++i) {
        const mpv_node &t = list.u.list->values[i];
        if (mapString(t, "type") == QLatin1String("audio")) {
            AudioTrack track;
            track.id = int(mapInt(t, "id", 0));
            track.language = twoLetterLanguage(mapString(t, "lang"));
            track.title = mapString(t, "title");
            if (mapFlag(t, "external"))
                track.externalUrl = mapString(t, "external-filename");
            track.selected = mapFlag(t, "selected");
            tracks.append(track);
        }
    }
    const bool changed = tracks != m_tracks;
    m_tracks = tracks;
    resolvePendingAudio();
    if (changed)
        emit tracksChanged(m_tracks);
}

void MpvEngine::resolvePendingAudio() {
    if (!m_audioChoicePending || !m_loaded || m_tracks.isEmpty())
        return;
    const AudioTrack *external = nullptr;
    const AudioTrack *own = nullptr;
    for (const AudioTrack &t : m_tracks) {
        if (!external && !t.externalUrl.isEmpty() && t.externalUrl == m_externalAudioUrl)
            external = &t;
        if (!own && t.externalUrl.isEmpty())
            own = &t;
    }
    // Left alone, mpv prefers an external track; the choice is made explicitly
    // both ways. The "selected" flags of a list read during the load may lag
    // behind, so the choice is sent even when it looks made already.
    if (m_selectExternalAudio && !external)
        return; // not in the list yet (or it could not be opened)
    m_audioChoicePending = false;
    if (const AudioTrack *wanted = m_selectExternalAudio ? external : own)
        setAudioTrack(wanted->id);
}

#include "moc_mpv_engine.cpp"

#include "core/playback/player_session.h"
#include "core/models/checked_int.h"

#include <QCoro/QCoroTimer>

#include "core/api/api_base_core.h"
#include "core/api/api_exceptions.h"
#include "core/api/end_points.h"
#include "core/playback/player_preferences.h"
#include "core/playback/position_outbox.h"
#include "core/playback/subtitle_selection.h"
#include "core/repositories/seen/seen_notifier.h"
#include "core/repositories/single/single_data_provider.h"
#include "core/state/busy_indicator.h"

#include <QDebug>

#include <initializer_list>
#include <utility>

namespace {

const QString kNoMedia = QStringLiteral("ویدیویی برای پخش این قسمت پیدا نشد");
const QString kPlaybackFailed = QStringLiteral("پخش ویدیو ممکن نشد. اتصال را بررسی کنید و دوباره تلاش کنید");
const QString kNoFirstFrame = QStringLiteral("ویدیو در زمان مناسب شروع نشد. دوباره تلاش کنید");

PlayerMedia mediaFrom(const PlayerRouteArguments &args) {
    if (args.isSeries)
        return PlayerMedia::series(args.seriesData.value<SeasonList>());
    return PlayerMedia::movie(args.movieData.value<SingleDataModel>().playOnlineMovies);
}

// A position from outside (a history entry, a link) that names no episode of
// the list opens the nearest one: the last episode of a season asked past its
// end, the last season's last episode past the last season, the first episode
// before the start. `moved` says that the user gets another episode.
EpisodePosition startPosition(const PlayerRouteArguments &args, const PlayerMedia &media, bool *moved) {
    EpisodePosition position{args.selectedSeasonIndex.value_or(0), args.selectedEpisodeIndex.value_or(0)};
    *moved = false;
    if (!media.isSeries())
        return {0, 0};
    if (media.contains(position))
        return position;
    int lastWithEpisodes = -1;
    for (int s = 0; s < media.seasonCount(); ++s)
        if (media.episodeCount(s) > 0)
            lastWithEpisodes = s;
    if (lastWithEpisodes < 0)
        return {std::max(0, position.season), std::max(0, position.episode)}; // nothing to move to
    *moved = true;
    if (position.season < 0 || position.episode < 0) {
        for (int s = 0; s < media.seasonCount(); ++s)
            if (media.episodeCount(s) > 0)
                return {s, 0};
    }
    if (position.season < media.seasonCount() && media.episodeCount(position.season) > 0)
        return {position.season, media.episodeCount(position.season) - 1};
    if (position.season >= media.seasonCount())
        return {lastWithEpisodes, media.episodeCount(lastWithEpisodes) - 1};
    // A season without episodes: the next season that has some, else the last one.
    for (int s = position.season + 1; s < media.seasonCount(); ++s)
        if (media.episodeCount(s) > 0)
            return {s, 0};
    return {lastWithEpisodes, media.episodeCount(lastWithEpisodes) - 1};
}

} // namespace

PlayerSession::PlayerSession(PlayerRouteArguments arguments, PlayerPreferences &preferences, Options options,
                             QObject *parent)
    : QObject(parent), _args(std::move(arguments)), _prefs(preferences), _options(std::move(options)),
      _media(mediaFrom(_args)), _current(startPosition(_args, _media, &_startMoved)) {
    if (!_options.reporter && _args.offline)
        _options.reporter = [](nlohmann::ordered_json body) -> QCoro::Task<nlohmann::ordered_json> {
            // Played from a download: kept, and sent when the service answers.
            const QString account = co_await PositionOutbox::signedInAccount();
            PositionOutbox::instance().add(body, account);
            co_return nlohmann::ordered_json();
        };
    if (!_options.reporter)
        _options.reporter = [](nlohmann::ordered_json body) -> QCoro::Task<nlohmann::ordered_json> {
            // Whatever keeps the service from taking a position (no connection,
            // a server fault, an ended session, a refusal) keeps the position
            // for the account that watched, to be sent later.
            const QString account = co_await PositionOutbox::signedInAccount();
            nlohmann::ordered_json data;
            try {
                ApiBaseCore api = co_await ApiBaseCore::create();
                data = co_await api.postHTTP(QString::fromLatin1(EndPoints::playTime), body);
            } catch (const std::exception &) {
                PositionOutbox::instance().add(body, account);
                throw;
            }
            if (PositionOutbox::taken(data))
                PositionOutbox::instance().delivered(body);
            else
                PositionOutbox::instance().add(body, account);
            co_return data;
        };
    if (!_options.afterReport)
        _options.afterReport = [](const QString &postId) {
            seenNotifierProvider().invalidateAll();
            singleDataProvider().invalidate(postId);
        };
    _reportTimer.setInterval(_options.reportInterval);
    connect(&_reportTimer, &QTimer::timeout, this, &PlayerSession::reportPosition);
    _firstFrameTimer.setSingleShot(true);
    _firstFrameTimer.setInterval(_options.firstFrameTimeout);
    connect(&_firstFrameTimer, &QTimer::timeout, this, [this] { onFirstFrameTimeout(_generation); });
    connect(_prefs.selectedVideoSpeedProvider.notifier(), &StateNotifier::changed, this, [this] {
        if (_engine)
            _engine->setRate(PlayerPreferences::playbackRate(_prefs.selectedVideoSpeedProvider.value()));
    });
}

PlayerSession::~PlayerSession() {
    disposeEngine();
    restoreAppWide();
}

// A download has the one quality it was downloaded in: whatever the cell
// says, that is the quality to play. True when the cell had to change.
bool PlayerSession::fitOfflineQuality() { return _args.offline && fitQualityToOffer(); }

void PlayerSession::start() {
    fitOfflineQuality(); // before the controls are made for the engine
    createEngine();
    if (remembersSeries())
        startSeries();
    else
        mediaStart();
}

void PlayerSession::close() {
    if (_closed)
        return;
    reportPosition(); // what the engine reached, before it is replaced or closed
    _closed = true;
    disposeEngine();
    restoreAppWide();
}

// ---- what a series remembers ----------------------------------------------

PlayerSession::SeriesCells PlayerSession::SeriesCells::of(const PlayerPreferences &cells) {
    SeriesCells values;
    values.quality = cells.selectedPlayQualityProvider.value();
    values.audioType = cells.selectedAudioTypeProvider.value();
    values.subtitleType = cells.selectedSubtitleTypeProvider.value();
    values.dualCaptions = cells.selectedSubtitleEnglishPersian.value();
    return values;
}

void PlayerSession::SeriesCells::writeTo(PlayerPreferences &cells) const {
    cells.selectedPlayQualityProvider.set(quality);
    cells.selectedAudioTypeProvider.set(audioType);
    cells.selectedSubtitleTypeProvider.set(subtitleType);
    cells.selectedSubtitleEnglishPersian.set(dualCaptions);
}

bool PlayerSession::remembersSeries() const { return _media.isSeries() && !_args.postID.isEmpty(); }

QCoro::Task<void> PlayerSession::startSeries() {
    QPointer<PlayerSession> self(this);
    const quint64 generation = _generation;
    _appWide = SeriesCells::of(_prefs);
    _holdsAppWide = true;
    SeriesChoices remembered = co_await SeriesPlaybackMemory::recall(_args.postID);
    if (!self || _closed)
        co_return;
    remembered.merge(_remembered); // a choice made while the memory loaded is newer
    _remembered = remembered;
    applyRemembered();
    if (generation == _generation && !fitOfflineQuality()) {
        mediaStart();
        co_return;
    }
    // Another start ran meanwhile, with the app-wide values: play the series' own.
    _switching = true;
    captureResumePoint();
    reload();
}

// The series' choices over the app-wide values; what it never chose follows them.
void PlayerSession::applyRemembered() {
    _prefs.selectedSubtitleEnglishPersian.set(_remembered.dualCaptions.value_or(_appWide.dualCaptions));
    _prefs.selectedSubtitleTypeProvider.set(_remembered.subtitleType.value_or(_appWide.subtitleType));
    if (_remembered.audioType) {
        // As if chosen in this player: an episode without a dub still falls
        // back to its own audio at the media start.
        _prefs.selectedAudioTypeProvider.set(*_remembered.audioType);
        _audioChosen = true;
    }
    int quality = _remembered.quality.value_or(_appWide.quality);
    if (_remembered.quality) {
        const QStringList offered = offeredQualities();
        if (!offered.isEmpty() && !offered.contains(PlayerPreferences::qualityText(quality)))
            quality = PlayerPreferences::qualityIndex(PlayerMedia::bestQuality(offered));
    }
    _prefs.selectedPlayQualityProvider.set(quality);
}

void PlayerSession::applyAppWide(const std::function<void(PlayerPreferences &)> &apply) {
    if (!_holdsAppWide) {
        apply(_prefs);
        return;
    }
    // The record is applied to a copy holding the app-wide values, so the
    // series' cells never flip to the app-wide values and back (each flip of
    // the caption language would reload the captions).
    PlayerPreferences appWide;
    _appWide.writeTo(appWide);
    const std::initializer_list<StateCell<int> PlayerPreferences::*> shared{
        &PlayerPreferences::selectedSubtitlePosition, &PlayerPreferences::selectedSubtitleSizeProvider,
        &PlayerPreferences::selectedSubtitleColorProvider, &PlayerPreferences::selectedSubtitleBackgroundColorProvider,
        &PlayerPreferences::selectedVideoSpeedProvider};
    for (StateCell<int> PlayerPreferences::*cell : shared)
        (appWide.*cell).set((_prefs.*cell).value());
    apply(appWide);
    for (StateCell<int> PlayerPreferences::*cell : shared)
        (_prefs.*cell).set((appWide.*cell).value());
    _appWide = SeriesCells::of(appWide);
    applyRemembered();
}

bool PlayerSession::rememberSeriesChoice(const SeriesChoices &choice) {
    if (!remembersSeries())
        return false;
    _remembered.merge(choice);
    SeriesPlaybackMemory::remember(_args.postID, choice);
    return true;
}

void PlayerSession::restoreAppWide() {
    if (!std::exchange(_holdsAppWide, false))
        return;
    _appWide.writeTo(_prefs);
}

// ---- engine lifetime ------------------------------------------------------

void PlayerSession::createEngine() {
    if (_closed)
        return; // a late step of a closed player starts nothing
    MediaEngineConfig config;
    if (!_media.isSeries())
        config.windowTitle = _args.movieData.value<SingleDataModel>().titleFa.value_or(QString());
    _engine = _options.engineFactory(config);
    _started = false;
    const quint64 generation = ++_generation;
    MediaEngine *engine = _engine.get();
    connect(engine, &MediaEngine::completedChanged, this, [this, generation](bool completed) {
        if (completed && generation == _generation)
            endOfEpisode();
    });
    connect(engine, &MediaEngine::fileLoaded, this, [this, generation] { onFileLoaded(generation); });
    connect(engine, &MediaEngine::endFile, this, [this, generation](MediaEndReason reason, const QString &error) {
        onEndFile(generation, reason, error);
    });
    connect(engine, &MediaEngine::firstFrame, this, [this, generation] {
        if (generation != _generation)
            return;
        _firstFrameTimer.stop();
        emit changed();
    });
    connect(engine, &MediaEngine::bufferingChanged, this, [this](bool) { emit changed(); });
    connect(engine, &MediaEngine::tracksChanged, this, [](const QList<AudioTrack> &tracks) {
        for (const AudioTrack &track : tracks)
            qDebug().noquote() << "Audio track" << track.id << track.language << track.title
                               << (track.selected ? "(current)" : "");
    });
    emit engineChanged(engine);
}

void PlayerSession::disposeEngine() {
    _reportTimer.stop();
    _firstFrameTimer.stop();
    ++_generation; // answers of the old engine are dropped
    if (!_engine)
        return;
    std::unique_ptr<MediaEngine> old = std::move(_engine);
    old->disconnect(this);
    emit engineChanged(nullptr);
    old.reset();
}

void PlayerSession::reload() {
    if (_closed)
        return;
    disposeEngine();
    createEngine();
    mediaStart();
}

void PlayerSession::retry() {
    if (_closed)
        return;
    // A retry after "no video" must be able to play: take a quality offered.
    if (_failure == kNoMedia)
        fitQualityToOffer();
    _failure.clear();
    _switching = true;
    captureResumePoint();
    reload();
}

// ---- starting media -------------------------------------------------------

QString PlayerSession::qualityText() const {
    return PlayerPreferences::qualityText(_prefs.selectedPlayQualityProvider.value());
}

std::optional<PlayableVersion> PlayerSession::currentVersion() const { return _media.versionAt(_current, qualityText()); }

void PlayerSession::mediaStart() {
    if (_closed)
        return;
    _loading = true;
    _failure.clear();
    emit changed();
    fitOfflineQuality();
    const QString quality = qualityText();
    const std::optional<PlayableVersion> version = currentVersion();
    const bool hasDub = version && version->hasDub();
    const bool hasPersian = version && version->hasPersian();
    if (!_audioChosen)
        _prefs.selectedAudioTypeProvider.set(hasDub ? (hasPersian ? 1 : 0) : 1);
    else if (!hasDub && _prefs.selectedAudioTypeProvider.value() == 0)
        _prefs.selectedAudioTypeProvider.set(1);

    const QString video = _media.videoAddress(_current, quality);
    _openedQuality = video.isEmpty() ? QString() : quality;
    if (!video.isEmpty()) {
        versionStart(video);
        emit captionsReloadRequested();
    } else {
        qDebug().noquote() << "Error: Media list is empty";
        setFailure(kNoMedia);
        BusyIndicator::instance().dismiss();
    }
    _loading = false;
    _switching = false;
    emit changed();
}

void PlayerSession::versionStart(const QString &video) {
    const std::optional<PlayableVersion> version = currentVersion();
    QString audio;
    if (_prefs.selectedAudioTypeProvider.value() == 0 && version && version->hasDub()) {
        audio = version->dubAudio;
    } else if (version) {
        // For its effect on the subtitle type: a missing language falls back to the other.
        selectSubtitle(version->english, version->persian, _prefs);
    }
    // Where to begin: a pending resume point (a reload), else the episode's
    // recorded position, else the movie's start time.
    qint64 start = 0;
    if (_resumeMs) {
        start = *std::exchange(_resumeMs, std::nullopt);
    } else if (_media.isSeries()) {
        start = version ? CheckedInt::times(version->playCurrent.value_or(0), 1000).value_or(0) : 0;
    } else {
        start = CheckedInt::times(_args.startTime.value_or(0), 1000).value_or(0);
    }
    _startMs = std::max<qint64>(0, start);
    _engine->open(video, audio, !audio.isEmpty(), _startMs);
    _engine->setRate(PlayerPreferences::playbackRate(_prefs.selectedVideoSpeedProvider.value()));
    beginPlayback(_generation);
}

void PlayerSession::beginPlayback(quint64 generation) {
    if (generation != _generation || !_engine)
        return;
    _engine->play();
    if (!_firstFrameWaitHeld)
        _firstFrameTimer.start();
    if (_engine->loaded())
        onFileLoaded(generation);
}

void PlayerSession::onFileLoaded(quint64 generation) {
    if (generation != _generation || !_engine || _started)
        return;
    // The engine opened the file at its start position; only the play state
    // of a reload remains to restore.
    if (!_resumePlaying)
        _engine->pause();
    _resumePlaying = true;
    _started = true;
    _reportTimer.start();
    BusyIndicator::instance().dismiss();
    emit changed();
}

void PlayerSession::onEndFile(quint64 generation, MediaEndReason reason, const QString &error) {
    if (generation != _generation || reason != MediaEndReason::Error)
        return;
    qDebug().noquote() << "Playback failed:" << error;
    setFailure(kPlaybackFailed);
}

void PlayerSession::onFirstFrameTimeout(quint64 generation) {
    if (generation != _generation || !_engine || _engine->hasFirstFrame() || !_failure.isEmpty())
        return;
    qDebug().noquote() << "No video frame within" << _options.firstFrameTimeout.count() << "ms";
    setFailure(kNoFirstFrame);
}

void PlayerSession::holdFirstFrameWait(bool held) {
    if (std::exchange(_firstFrameWaitHeld, held) == held)
        return;
    if (held)
        _firstFrameTimer.stop();
    else if (_engine && !_engine->hasFirstFrame() && _failure.isEmpty() && !_closed)
        _firstFrameTimer.start();
}

void PlayerSession::setFailure(const QString &message) {
    _failure = message;
    _reportTimer.stop();
    _firstFrameTimer.stop();
    _advancing = false;
    _audioSwitching = false;
    BusyIndicator::instance().dismiss();
    emit changed();
}

// Before the start seek the engine's position is not the user's: keep the
// pending target instead of turning it into 0 or "paused".
void PlayerSession::captureResumePoint() {
    if (!_engine)
        return;
    if (!_started) {
        // Nothing played yet: keep where this engine was asked to begin (and
        // when it was given nothing, let the next start decide afresh).
        if (!_openedQuality.isNull())
            _resumeMs = _startMs;
        return;
    }
    _resumeMs = _engine->position();
    _resumePlaying = _engine->playing();
}

// ---- quality and episodes -------------------------------------------------

void PlayerSession::qualityCheck() {
    if (_closed)
        return;
    const QStringList offered = offeredQualities();
    if (offered.contains(qualityText())) {
        // The preferences may have changed the quality since the first start:
        // play what the user chose rather than what the cell said before.
        if (_openedQuality == qualityText())
            return;
    } else {
        const QString best = PlayerMedia::bestQuality(offered);
        if (best.isEmpty())
            return;
        _prefs.selectedPlayQualityProvider.set(PlayerPreferences::qualityIndex(best));
    }
    _switching = true;
    captureResumePoint();
    reload();
}

void PlayerSession::changeQuality(const QString &quality) {
    if (_closed)
        return;
    _prefs.selectedPlayQualityProvider.set(PlayerPreferences::qualityIndex(quality));
    SeriesChoices choice;
    choice.quality = PlayerPreferences::qualityIndex(quality);
    rememberSeriesChoice(choice);
    _switching = true;
    captureResumePoint();
    reload();
}

bool PlayerSession::fitQualityToOffer() {
    const QStringList offered = offeredQualities();
    if (offered.isEmpty() || offered.contains(qualityText()))
        return false;
    _prefs.selectedPlayQualityProvider.set(PlayerPreferences::qualityIndex(PlayerMedia::bestQuality(offered)));
    return true;
}

// Every move to another episode, by the user or at the end of one, plays a
// quality the new episode has: a missing one would leave nothing to play.
void PlayerSession::moveTo(EpisodePosition position) {
    reportPosition(); // what the engine reached, before it is replaced or closed
    _current = position;
    _resumeMs.reset();
    _resumePlaying = true;
    _seasonPanelOpen = false;
    _episodePanelOpen = false;
    _switching = true;
    fitQualityToOffer();
}

void PlayerSession::playEpisode(int episode) {
    if (_closed)
        return;
    const EpisodePosition target{_browsedSeason, episode};
    if (!_media.contains(target))
        return;
    moveTo(target);
    reload();
}

void PlayerSession::nextEpisode() {
    if (_closed || !hasNext())
        return;
    moveTo({_current.season, _current.episode + 1});
    reload();
}

void PlayerSession::previousEpisode() {
    if (_closed || !hasPrevious())
        return;
    moveTo({_current.season, _current.episode - 1});
    reload();
}

void PlayerSession::endOfEpisode() {
    if (_advancing || _closed)
        return;
    _advancing = true;
    try {
        if (const std::optional<EpisodePosition> next = _media.nextEpisode(_current)) {
            moveTo(*next);
            reload();
        }
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error during auto-advance" << e.what();
    }
    _advancing = false;
    emit changed();
}

void PlayerSession::openSeasonPanel() {
    _seasonPanelOpen = true;
    emit changed();
}
void PlayerSession::closeSeasonPanel() {
    _seasonPanelOpen = false;
    emit changed();
}
void PlayerSession::closeEpisodePanel() {
    _episodePanelOpen = false;
    emit changed();
}
void PlayerSession::browseSeason(int season) {
    if (season < 0 || season >= _media.seasonCount() || _media.episodeCount(season) == 0)
        return;
    _browsedSeason = season;
    _episodePanelOpen = true;
    emit changed();
}

// ---- audio ----------------------------------------------------------------

QCoro::Task<void> PlayerSession::changeAudio(QString label) {
    if (_closed)
        co_return;
    QPointer<PlayerSession> self(this);
    BusyIndicator::instance().show(QStringLiteral("در حال تغییر صوت ویدیو"));
    const int type = label == QLatin1String("Persian") ? 0 : 1;
    _prefs.selectedAudioTypeProvider.set(type);
    _audioChosen = true;
    SeriesChoices choice;
    choice.audioType = type;
    rememberSeriesChoice(choice);
    if (!_audioSwitching) {
        _audioSwitching = true;
        // A moment for the busy text to be drawn before the switch blocks the view.
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        if (!self || _closed)
            co_return;
        const std::optional<PlayableVersion> version = currentVersion();
        QString dub = version ? version->dubAudio : QString();
        if ((type == 1 || dub.isEmpty()) && version) {
            selectSubtitle(version->english, version->persian, _prefs);
            dub.clear();
        }
        if (type == 1) {
            _switching = true;
            captureResumePoint();
            reload();
        } else if (_engine) {
            const bool wasPlaying = _engine->playing();
            const qint64 position = _engine->position();
            bool found = false;
            for (const AudioTrack &track : _engine->audioTracks()) {
                if ((!dub.isEmpty() && track.externalUrl == dub) || track.language == QLatin1String("fa")) {
                    _engine->setAudioTrack(track.id);
                    found = true;
                    break;
                }
            }
            if (!found && !dub.isEmpty())
                _engine->addExternalAudio(dub, QStringLiteral("Farsi"), QStringLiteral("fa"));
            if (wasPlaying && _started) {
                _engine->seek(position);
                _engine->play();
            }
        }
        emit captionsReloadRequested();
        _audioSwitching = false;
    }
    if (!self)
        co_return;
    emit captionsReloadRequested();
    BusyIndicator::instance().dismiss();
    emit changed();
}

// ---- reports --------------------------------------------------------------

nlohmann::ordered_json PlayerSession::reportBody(qint64 positionMs, qint64 durationMs) const {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (_media.isSeries()) {
        body["s"] = std::to_string(_current.season + 1);
        body["e"] = std::to_string(_current.episode + 1);
    }
    body["current"] = positionMs / 1000;
    body["duration"] = durationMs / 1000;
    body["id"] = _args.postID.toStdString();
    return body;
}

void PlayerSession::reportPosition() {
    // Only a real position is worth recording: before the start seek the
    // engine is at 0, and without a duration the service cannot use it.
    if (!_engine || !_started || _closed)
        return;
    const qint64 position = _engine->position();
    const qint64 duration = _engine->duration();
    if (position < 1000 || duration <= 0)
        return;
    sendReport(reportBody(position, duration));
}

QCoro::Task<void> PlayerSession::sendReport(nlohmann::ordered_json body) {
    // The reporter and the refresh belong to the process, not to this player:
    // a report sent on close still refreshes the title page underneath.
    Reporter reporter = _options.reporter;
    auto afterReport = _options.afterReport;
    const QString postId = _args.postID;
    QPointer<PlayerSession> self(this);
    try {
        const nlohmann::ordered_json data = co_await reporter(body);
        if (!data.is_object())
            co_return;
        afterReport(postId);
        if (self)
            emit self->reported(body);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Position report failed:" << e.what();
    }
}

// ---- values for the controls ----------------------------------------------

QString PlayerSession::seasonName(int season) const {
    const qsizetype regular = _args.dataCount.value_or(_media.seasonCount());
    return SingleDataModel::seasonName(season, regular);
}

QString PlayerSession::titleLine() const {
    if (_media.isSeries())
        return _args.seriesName + QStringLiteral(" - ") + seasonName(_current.season) + QStringLiteral(" - ") +
               QStringLiteral("قسمت") + QStringLiteral(" ") + QString::number(_current.episode + 1) + QStringLiteral(" ");
    return _args.movieData.value<SingleDataModel>().titleEn.value_or(QString());
}

QString PlayerSession::loadingName() const {
    if (_media.isSeries())
        return _args.seriesName;
    return _args.movieData.value<SingleDataModel>().titleEn.value_or(QString());
}

bool PlayerSession::hasNext() const {
    return _media.isSeries() && _current.episode < _media.episodeCount(_current.season) - 1;
}

QString PlayerSession::startNotice() const {
    if (!_startMoved)
        return {};
    return QStringLiteral("قسمتی که خواسته بودید در فهرست پخش نیست؛ نزدیک‌ترین قسمت (") + seasonName(_current.season) +
           QStringLiteral("، قسمت ") + QString::number(_current.episode + 1) + QStringLiteral(") پخش می‌شود");
}

bool PlayerSession::hasPrevious() const { return _media.isSeries() && _current.episode > 0; }

bool PlayerSession::hasDub() const {
    const auto version = currentVersion();
    return version && version->hasDub();
}

bool PlayerSession::offersEnglish() const {
    const auto version = currentVersion();
    return version && !version->english.isEmpty();
}

#include "moc_player_session.cpp"

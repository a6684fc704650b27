#pragma once

#include "core/playback/media_engine_factory.h"
#include "core/playback/player_media.h"
#include "core/playback/player_route_arguments.h"
#include "core/playback/series_playback_memory.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

struct PlayerPreferences;

// One opened player: which episode or movie plays, in which version, from
// where, and what the service hears about it. It owns the media engine and
// replaces it on every reload; the player page draws it and forwards input.
//
// Everything is driven by the engine's own events: the start seek waits for
// the file to be loaded, a reload supersedes an unfinished start (only the
// newest engine acts), and a failure that the user would otherwise meet as a
// black screen becomes `failureMessage`.
class PlayerSession : public QObject {
    Q_OBJECT
public:
    // Sends a position report; returns the response data.
    using Reporter = std::function<QCoro::Task<nlohmann::ordered_json>(nlohmann::ordered_json body)>;

    struct Options {
        MediaEngineFactory engineFactory;
        Reporter reporter;                        // default: POST "play_time" through the API client
        std::function<void(const QString &postId)> afterReport; // default: refresh history and the title
        std::chrono::milliseconds reportInterval{30000};
        std::chrono::milliseconds firstFrameTimeout{20000};
    };

    PlayerSession(PlayerRouteArguments arguments, PlayerPreferences &preferences, Options options,
                  QObject *parent = nullptr);
    ~PlayerSession() override;

    // Creates the engine and begins the first media start (for a series,
    // with the choices remembered for it).
    void start();
    // Closing: one last report, timers stopped, the engine disposed, and the
    // preference cells a series took over given back their app-wide values.
    void close();
    bool closed() const { return _closed; }
    // While the window is minimised no picture can be expected: the wait for
    // the first frame stops, and starts afresh when the window is back.
    void holdFirstFrameWait(bool held);

    // A series remembers the audio type, captions and quality chosen in its
    // player; a film (or a series without a post id) does not.
    bool remembersSeries() const;
    // Runs `apply`, which writes the app-wide preferences into the cells it is
    // given. For a film that is the session's cells. For a series the audio,
    // caption and quality cells keep the series' remembered choices: `apply`
    // then only updates the app-wide values they return to on close, and the
    // choices the series has not made follow the new app-wide values.
    void applyAppWide(const std::function<void(PlayerPreferences &)> &apply);
    // Records a choice the user made in this series' player and saves it at
    // once; false (nothing recorded) for a film.
    bool rememberSeriesChoice(const SeriesChoices &choice);
    // What the series remembers so far (loaded at start, plus this player's choices).
    const SeriesChoices &seriesChoices() const { return _remembered; }

    MediaEngine *engine() const { return _engine.get(); }
    const PlayerMedia &media() const { return _media; }
    bool isSeries() const { return _media.isSeries(); }
    EpisodePosition current() const { return _current; }
    bool loading() const { return _loading; }
    bool switching() const { return _switching; }
    bool advancing() const { return _advancing; }
    bool audioSwitching() const { return _audioSwitching; }
    bool audioChosen() const { return _audioChosen; }
    // The start seek has been made on the current engine: positions are real.
    bool started() const { return _started; }
    // Why nothing plays (in Persian), or empty.
    QString failureMessage() const { return _failure; }
    // Why another episode than the one asked for opened (the asked one is
    // not in the list), or empty.
    QString startNotice() const;
    std::optional<qint64> pendingResumeMs() const { return _resumeMs; }

    // Values for the controls.
    QString titleLine() const;
    QString loadingName() const;
    QString cover() const { return _args.movieCover; }
    QString postId() const { return _args.postID; }
    // Playing files of a download: nothing is asked of the service.
    bool offline() const { return _args.offline; }
    bool hasNext() const;
    bool hasPrevious() const;
    QStringList offeredQualities() const { return _media.offeredQualities(_current); }
    bool hasDub() const;
    bool offersEnglish() const;
    std::optional<PlayableVersion> currentVersion() const;
    QString qualityText() const;
    QString seasonName(int season) const;

    // Side panels of a series.
    bool seasonPanelOpen() const { return _seasonPanelOpen; }
    bool episodePanelOpen() const { return _episodePanelOpen; }
    int browsedSeason() const { return _browsedSeason; }
    void openSeasonPanel();
    void closeSeasonPanel();
    void closeEpisodePanel();
    void browseSeason(int season);

    // Operations of the controls.
    void playEpisode(int episode);
    void nextEpisode();
    void previousEpisode();
    void changeQuality(const QString &quality);
    QCoro::Task<void> changeAudio(QString label);
    // Keeps the chosen quality when the current episode offers it, else picks
    // the best offered one and reloads at the same position.
    void qualityCheck();
    // A new engine and a new media start (the retry of the loading screen).
    void retry();

    // The body of a position report at `positionMs`/`durationMs` for the
    // current episode or movie.
    nlohmann::ordered_json reportBody(qint64 positionMs, qint64 durationMs) const;
    // Reports the position now (the report timer's tick).
    void reportPosition();

signals:
    // Anything the view shows changed (loading, switching, panels, failure, episode).
    void changed();
    // A new engine replaced the previous one (the view rebinds its surface).
    void engineChanged(MediaEngine *engine);
    // The captions belong to another version now: reload them.
    void captionsReloadRequested();
    // A report was accepted by the service.
    void reported(const nlohmann::ordered_json &body);

private:
    // The values of the cells a series takes over.
    struct SeriesCells {
        int quality = 0;
        int audioType = 1;
        int subtitleType = 0;
        int dualCaptions = 0;
        static SeriesCells of(const PlayerPreferences &cells);
        void writeTo(PlayerPreferences &cells) const;
    };
    QCoro::Task<void> startSeries();
    void applyRemembered();
    void restoreAppWide();

    bool fitOfflineQuality();
    void createEngine();
    void disposeEngine();
    void reload();
    void mediaStart();
    void versionStart(const QString &video);
    void beginPlayback(quint64 generation);
    void onFileLoaded(quint64 generation);
    void onEndFile(quint64 generation, MediaEndReason reason, const QString &error);
    void onFirstFrameTimeout(quint64 generation);
    void endOfEpisode();
    void moveTo(EpisodePosition position);
    void captureResumePoint();
    void setFailure(const QString &message);
    QCoro::Task<void> sendReport(nlohmann::ordered_json body);

    PlayerRouteArguments _args;
    PlayerPreferences &_prefs;
    Options _options;
    PlayerMedia _media;
    bool _startMoved = false; // before `_current`, whose start rule sets it
    EpisodePosition _current;
    std::unique_ptr<MediaEngine> _engine;
    quint64 _generation = 0;
    QTimer _reportTimer;
    QTimer _firstFrameTimer;

    bool _loading = true;
    bool _switching = false;
    bool _advancing = false;
    bool _audioSwitching = false;
    bool _audioChosen = false;
    bool _started = false;
    bool _closed = false;
    bool _firstFrameWaitHeld = false;
    // The quality cell moves to the best quality this episode offers when
    // it holds one the episode does not have; true when it moved.
    bool fitQualityToOffer();
    QString _failure;
    QString _openedQuality; // the quality the current engine was opened with; null when nothing plays
    std::optional<qint64> _resumeMs;
    qint64 _startMs = 0; // where the current engine was asked to begin
    bool _resumePlaying = true;
    SeriesChoices _remembered;
    SeriesCells _appWide;       // what the series' cells return to
    bool _holdsAppWide = false; // the cells hold the series' values now
    bool _seasonPanelOpen = false;
    bool _episodePanelOpen = false;
    int _browsedSeason = 0;
};

/*
 * Ties a playback session to the widgets that show and control it. The session supplies engines
 * and signals changes: a new engine gets a new video surface and new controls, and any change runs
 * refresh(), which chooses between picture and loading screen and updates panels, stacking and
 * captions. Shared preference cells carry the settings, so a widget changes a cell and the page
 * reacts to its signal. Keys, wheel and desktop media controls act on whichever engine the session
 * holds at that moment. Once _closed is set, late callbacks must not start anything again.
 */
#include "ui/pages/player/player_page.h"

#include "core/playback/caption_controller.h"
#include "core/playback/player_preferences.h"
#include "core/repositories/player_settings/player_settings_apply.h"
#include "core/repositories/player_settings/player_settings_data_provider.h"
#include "core/state/busy_indicator.h"
#include "media/media_backend.h"
#include "platform/media/mpris_player.h"
#include "platform/media/screen_saver_inhibitor.h"
#include "ui/controls/focus_rules.h"
#include "ui/controls/retire_widget.h"
#include "ui/controls/svg_icon.h"
#include "ui/navigation/route_navigator.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/player/controls_overlay.h"
#include "ui/pages/player/custom_closed_caption.h"
#include "ui/pages/player/season_panels.h"
#include "core/playback/player_controls_rules.h"
#include "platform/os/window_service.h"
#include "ui/pages/player/player_key_indicator.h"
#include "ui/pages/player/player_keys_sheet.h"
#include "ui/pages/player/player_loading_screen.h"
#include "ui/pages/player_settings/global_settings_page.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <QWheelEvent>
#include <QPushButton>

namespace {

// Holds no value until setTestingOptions() is called. The page reads it only while it is being
// constructed, so a change affects pages created afterwards.
std::optional<PlayerPage::Testing> &testing() {
    static std::optional<PlayerPage::Testing> options;
    return options;
}

PlayerSession::Options sessionOptions() {
    PlayerSession::Options options;
    if (testing()) {
        options.engineFactory = testing()->engineFactory;
        options.reporter = testing()->reporter;
        options.reportInterval = testing()->reportInterval;
        options.firstFrameTimeout = testing()->firstFrameTimeout;
    }
    // Also covers testing options that leave the factory empty: the real backend then fills in.
    if (!options.engineFactory)
        options.engineFactory = MediaBackend::engineFactory();
    return options;
}

} // namespace

void PlayerPage::setTestingOptions(const Testing &options) { testing() = options; }
void PlayerPage::resetTestingOptions() { testing().reset(); }

PlayerPage::PlayerPage(PlayerRouteArguments arguments, QWidget *parent)
    : QWidget(parent),
      _session(new PlayerSession(std::move(arguments), playerPreferences(), sessionOptions(), this)),
      _captions(nullptr), _loading(nullptr), _captionView(nullptr) {
    setObjectName(QStringLiteral("playerPage"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#playerPage { background: black; }"));
    // Without tracking, move events would arrive only while a button is held, and a hidden cursor
    // would not come back on a plain move.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    PlayerPreferences &prefs = playerPreferences();

    _captions = new CaptionController(prefs, this);
    // The session can replace its engine, so the engine is looked up on each call instead of being
    // captured. Without one the position is 0.
    _captions->setPositionSource([session = _session] {
        MediaEngine *engine = session->engine();
        return engine ? engine->position() : qint64(0);
    });
    _captionView = new CustomClosedCaption(prefs, this);
    _captionView->hide();

    _indicator = new PlayerKeyIndicator(this);

    _loading = new PlayerLoadingScreen(this);
    _loading->setCover(_session->cover());
    _loading->setName(_session->loadingName());
    connect(_loading, &PlayerLoadingScreen::backRequested, this, &PlayerPage::closePlayer);
    connect(_loading, &PlayerLoadingScreen::retryRequested, this, [this] { _session->retry(); });
    connect(_loading, &PlayerLoadingScreen::playRequested, this, &PlayerPage::playPressed);

    // These connections come before start(), so nothing the session emits while starting is
    // missed.
    connect(_session, &PlayerSession::engineChanged, this, &PlayerPage::bindEngine);
    connect(_session, &PlayerSession::changed, this, &PlayerPage::refresh);
    connect(_session, &PlayerSession::captionsReloadRequested, this, [this] {
        updateCaptionSources();
        _captions->reload();
    });
    connect(_captions, &CaptionController::lineChanged, this, &PlayerPage::updateCaptionView);

    // Caption cells: the language choice reloads the files, the look redraws the line.
    for (StateNotifier *cell : {prefs.selectedSubtitleTypeProvider.notifier(),
                                prefs.selectedSubtitleEnglishPersian.notifier()})
        connect(cell, &StateNotifier::changed, this, [this] {
            if (_closed)
                return; // a closing series player gives the cells back; nothing to show
            updateCaptionSources();
            _captions->reload();
            updateCaptionView();
        });
    for (StateNotifier *cell : {prefs.selectedSubtitleSizeProvider.notifier(), prefs.selectedSubtitleColorProvider.notifier(),
                                prefs.selectedSubtitleBackgroundColorProvider.notifier(),
                                prefs.selectedSubtitlePosition.notifier(), prefs.showControlsProvider.notifier()})
        connect(cell, &StateNotifier::changed, this, &PlayerPage::updateCaptionView);
    // The cell decides whether the panel is open. The settings button, Escape and closePlayer()
    // only write the cell, and the panel follows from here.
    connect(prefs.showSettingsOverlay.notifier(), &StateNotifier::changed, this,
            [this] { showSettingsPanel(playerPreferences().showSettingsOverlay.value()); });
    connect(prefs.videoFitProvider.notifier(), &StateNotifier::changed, this, [this] {
        if (_surface)
            MediaBackend::setFit(_surface, playerPreferences().videoFitProvider.value());
    });

    _cursorTimer.setSingleShot(true);
    _cursorTimer.setInterval(testing() ? testing()->cursorHide : std::chrono::milliseconds(1000));
    connect(&_cursorTimer, &QTimer::timeout, this, [this] {
        _cursorVisible = false;
        setCursor(Qt::BlankCursor);
    });
    _cursorTimer.start();

    // The preferences are read once per player; the first media start does
    // not wait for them.
    // A download plays offline with the preferences as they last were.
    if (!_session->offline()) {
        Query<PlayerSettingsDataModel> &preferences = playerSettingsDataProvider();
        _preferencesWatch = preferences.watch();
        connect(preferences.notifier(), &StateNotifier::changed, this, &PlayerPage::preferencesChanged);
    } else {
        _preferencesApplied = _preferencesDone = true;
    }

    // Must run before start(): a new engine leads through bindEngine() to refreshMediaSession(),
    // which uses the inhibitor and the desktop player object without a null check.
    setUpMediaSession();
    _session->start();
    // Called by hand because preferences that are already loaded may send no further change
    // signal.
    preferencesChanged();
    showSettingsPanel(prefs.showSettingsOverlay.value());
    refresh();
}

PlayerPage::~PlayerPage() {
    // The page can be destroyed without closePlayer() having run, so the teardown is done here as
    // well. Deleting the surface is harmless if it is already gone, since deleting a null pointer
    // does nothing.
    _closed = true;
    // The session is a child and outlives this body: nothing it says while
    // it is taken apart may reach a page that is already half gone.
    _session->disconnect(this);
    _captions->disconnect(this);
    // The picture goes before its engine.
    delete _surface.data();
    _session->close();
}

void PlayerPage::closePlayer() {
    if (_closed)
        return;
    // Set before anything is taken down, so that the signals the following steps cause find the
    // page closed. A second call, such as Escape after the back button, returns above and does not
    // pop another route.
    _closed = true;
    _screenSaver->setInhibited(false);
    playerPreferences().showSettingsOverlay.set(false);
    // The surface draws from the engine, so it has to go before the session closes that engine.
    delete _surface.data();
    _session->close();
    _captions->stop();
    if (RouteNavigator *navigator = RouteNavigator::of(this))
        navigator->pop();
}

void PlayerPage::bindEngine(MediaEngine *engine) {
    // The old surface belongs to the previous engine and goes first. A null engine stops here,
    // leaving no picture until the next one is bound.
    delete _surface.data();
    if (!engine)
        return;
    _surface = MediaBackend::createSurface(engine, this);
    _surface->setObjectName(QStringLiteral("playerSurface"));
    _surface->setMouseTracking(true);
    // The surface covers the page and receives the pointer moves itself. The filter passes them to
    // pointerMoved().
    _surface->installEventFilter(this);
    MediaBackend::setFit(_surface, playerPreferences().videoFitProvider.value());
    _surface->lower();
    _surface->show();
    layoutChildren();
    // The first frame is what lets refresh() take the loading screen away. The two signals below
    // keep the desktop's play state and length current.
    connect(engine, &MediaEngine::firstFrame, this, &PlayerPage::refresh);
    connect(engine, &MediaEngine::playingChanged, this, &PlayerPage::refreshMediaSession);
    connect(engine, &MediaEngine::durationChanged, this, &PlayerPage::refreshMediaSession);
    rebuildControls();
    // An open settings panel follows the episode now playing.
    showSettingsPanel(playerPreferences().showSettingsOverlay.value());
    refreshMediaSession();
}

// The controls belong to one engine: a reload builds them anew with the
// values of the episode and version now playing.
void PlayerPage::rebuildControls() {
    retireWidget(_controls);
    MediaEngine *engine = _session->engine();
    if (!engine)
        return;
    ControlsOverlay::Values values;
    values.title = _session->titleLine();
    values.isSeries = _session->isSeries();
    values.hasNext = _session->hasNext();
    values.hasPrevious = _session->hasPrevious();
    values.hasDub = _session->hasDub();
    values.qualities = _session->offeredQualities();
    ControlsOverlay::Actions actions;
    actions.onBack = [this] { closePlayer(); };
    // Only flips the cell. The page's own connection to that cell then opens or closes the panel,
    // so the two cannot disagree.
    actions.onSettings = [] {
        StateCell<bool> &cell = playerPreferences().showSettingsOverlay;
        cell.set(!cell.value());
    };
    actions.onNext = [this] { _session->nextEpisode(); };
    actions.onPrevious = [this] { _session->previousEpisode(); };
    actions.onSeasonList = [this] { _session->openSeasonPanel(); };
    actions.onQuality = [this](const QString &quality) { _session->changeQuality(quality); };
    actions.onAudio = [this](const QString &label) { _session->changeAudio(label); };
    _controls = new ControlsOverlay(engine, values, actions, this);
    // The controls lie over the surface, so pointer moves above them have to be watched here too.
    _controls->installEventFilter(this);
    _controls->show();
    layoutChildren();
    stackChildren();
}

void PlayerPage::refreshSidePanel() {
    const bool seasons = _session->seasonPanelOpen();
    const bool episodes = _session->episodePanelOpen();
    // If both panels are marked open, the episode list wins and is the one shown.
    const SeasonPanel::Kind wanted = episodes ? SeasonPanel::Kind::Episodes : SeasonPanel::Kind::Seasons;
    if (!_session->isSeries() || (!seasons && !episodes)) {
        if (_sidePanel) {
            retireWidget(_sidePanel);
            setFocus(); // the keys work again at once
        }
        return;
    }
    // refresh() runs on each session change, so a panel that still fits is kept and not rebuilt.
    // An episode panel fits only for its own season: browsing from season 2 to 3 replaces it,
    // while a season list stays whatever season is browsed.
    if (_sidePanel && _sidePanel->kind() == wanted && (!episodes || _sidePanelSeason == _session->browsedSeason()))
        return;
    retireWidget(_sidePanel);
    _sidePanel = new SeasonPanel(wanted, _session, this);
    keepClicksFromTakingFocus(_sidePanel);
    _sidePanelSeason = _session->browsedSeason();
    _sidePanel->show();
    layoutChildren();
    stackChildren();
}

// Bottom to top: the picture, the caption line, the controls, the side
// panels, the settings panel and, while it is shown, the loading screen.
void PlayerPage::stackChildren() {
    if (_surface)
        _surface->lower();
    // Each raise() puts its widget above the earlier ones, so the last in the list ends on top.
    // The key indicator and the keys sheet are not listed, because they raise themselves when
    // shown.
    for (QWidget *widget : {static_cast<QWidget *>(_captionView), static_cast<QWidget *>(_controls.data()),
                            static_cast<QWidget *>(_sidePanel.data()), static_cast<QWidget *>(_settingsPanel.data()),
                            static_cast<QWidget *>(_loading)})
        if (widget)
            widget->raise();
}

void PlayerPage::preferencesChanged() {
    if (_session->offline()) {
        refresh();
        return;
    }
    Query<PlayerSettingsDataModel> &preferences = playerSettingsDataProvider();
    // Only a ready query with a value is applied. The refresh below runs in any state, since
    // loading and failed preferences also decide what the loading screen shows.
    if (preferences.state() == LoadState::Ready && preferences.value())
        applyPreferencesOnce(*preferences.value());
    refresh();
}

void PlayerPage::applyPreferencesOnce(const PlayerSettingsDataModel &record) {
    if (_preferencesApplied)
        return;
    // Set before the step is queued, so a second change signal in the same turn cannot queue it
    // twice. Later changes to the account's preferences do not touch this player.
    _preferencesApplied = true;
    // After this turn's drawing, as its own step.
    QTimer::singleShot(0, this, [this, record] {
        if (_closed)
            return; // the user left before this step came round
        // A series keeps its own audio, captions and quality over these.
        const QStringList offered = _session->offeredQualities();
        _session->applyAppWide([&](PlayerPreferences &cells) { applyForPlayer(record, offered, cells); });
        // Comes after the cells are written, so that the check works with the preferences just
        // applied.
        _session->qualityCheck();
        _preferencesDone = true;
    });
}

void PlayerPage::playPressed() {
    BusyIndicator::instance().show();
    // The preferences failed before: ask again along with the new start.
    Query<PlayerSettingsDataModel> &preferences = playerSettingsDataProvider();
    // Only failed preferences are asked for again. The start itself is retried in either case.
    if (preferences.state() == LoadState::Failed)
        preferences.invalidate();
    _session->retry();
}

GlobalSettingsPage *PlayerPage::settingsPanel() const { return _settingsPanel; }
ControlsOverlay *PlayerPage::controls() const { return _controls; }
SeasonPanel *PlayerPage::sidePanel() const { return _sidePanel; }
QWidget *PlayerPage::surface() const { return _surface; }

bool PlayerPage::showsLoadingScreen() const { return _loading->isVisible(); }

// The first matching case wins: failed preferences, then a session failure, then preferences still
// loading, then a start, switch or missing first frame. So failed preferences show the play button
// even when the engine already has a picture. An offline session skips both preference cases. Only
// when none applies does the loading screen go.
void PlayerPage::refresh() {
    const Query<PlayerSettingsDataModel> &preferences = playerSettingsDataProvider();
    MediaEngine *engine = _session->engine();
    bool loadingScreen = true;
    const bool waitsForPreferences = !_session->offline();
    // Failed preferences keep the play button, whatever the start did
    // meanwhile: pressing it asks for them again and retries the start.
    if (waitsForPreferences && preferences.state() == LoadState::Failed)
        _loading->setMode(PlayerLoadingScreen::Mode::PlayButton);
    else if (!_session->failureMessage().isEmpty())
        _loading->setMode(PlayerLoadingScreen::Mode::Failure, _session->failureMessage());
    else if (waitsForPreferences && preferences.state() == LoadState::Loading)
        _loading->setMode(PlayerLoadingScreen::Mode::Loading);
    else if (_session->loading() || _session->switching() || !engine || !engine->hasFirstFrame())
        _loading->setMode(PlayerLoadingScreen::Mode::Loading);
    else
        loadingScreen = false;
    _loading->setVisible(loadingScreen);
    refreshSidePanel();
    stackChildren();
    // Comes after the loading screen's visibility is set, because captions are shown only while
    // that screen is hidden.
    updateCaptionView();
}

void PlayerPage::updateCaptionSources() {
    const std::optional<PlayableVersion> version = _session->currentVersion();
    // Without a current version the sources stay empty and are still handed over, replacing those
    // of the previous episode. Both callers follow this with reload().
    CaptionSources sources;
    if (version) {
        sources.english = version->english;
        sources.persian = version->persian;
        sources.dub = version->dubSubtitle;
    }
    _captions->setSources(sources);
}

void PlayerPage::updateCaptionView() {
    const QString line = _captions->line();
    const bool shown = !line.isEmpty() && !_loading->isVisible();
    // The line is passed on even while hidden, so the view holds the current text when it appears.
    // Placing waits until it is shown. The controls flag selects the bottom offset, 170 with
    // controls and 110 without.
    _captionView->setLine(line);
    _captionView->setVisible(shown);
    if (shown)
        _captionView->placeIn(rect(), playerPreferences().showControlsProvider.value());
}

// May be called repeatedly with the same value: an open panel is kept if it still fits and is only
// laid out again. That is how bindEngine() brings it in line with a new episode.
void PlayerPage::showSettingsPanel(bool shown) {
    if (!shown) {
        if (_settingsPanel) {
            retireWidget(_settingsPanel);
            setFocus(); // the keys work again at once
        }
        return;
    }
    // The panel offers English captions only where this episode has them.
    if (_settingsPanel && _settingsPanel->offersEnglish() != _session->offersEnglish())
        retireWidget(_settingsPanel);
    if (!_settingsPanel) {
        _settingsPanel = new GlobalSettingsPage(true, _session->offersEnglish(), this);
        keepClicksFromTakingFocus(_settingsPanel);
        // Inside a series the caption language is the series' choice, not the account's.
        _settingsPanel->setChoiceKeeper([session = QPointer<PlayerSession>(_session)](const ItemSelection &option) {
            const std::optional<SeriesChoices> choice = SeriesChoices::forPreference(option.key, option.value);
            return session && choice && session->rememberSeriesChoice(*choice);
        });
        _settingsPanel->show();
    }
    layoutChildren();
    stackChildren();
}

void PlayerPage::layoutChildren() {
    if (_surface)
        _surface->setGeometry(rect());
    _loading->setGeometry(rect());
    if (_controls)
        _controls->setGeometry(rect());
    if (_sidePanel)
        _sidePanel->setGeometry(width() - 360, 70, 340, std::max(200, height() - 190));
    if (_settingsPanel) {
        const int width = int(this->width() * 0.4);
        // Anchored to the bottom right corner at 40 % of the width. In a 1280 by 720 page that is
        // 512 wide and as tall as its content asks, up to 680, which leaves at least 40 pixels
        // free above.
        const int height = std::min(_settingsPanel->sizeHint().height(), this->height() - 40);
        _settingsPanel->setGeometry(this->width() - width, this->height() - height, width, height);
    }
    updateCaptionView();
}

void PlayerPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void PlayerPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    setFocus();
    // The episode asked for was not in the list: say which one plays instead.
    if (!std::exchange(_startNoticeShown, true))
        if (const QString notice = _session->startNotice(); !notice.isEmpty())
            SnackMixin::showError(this, notice);
    // The top-level window is looked up on showing, when the page has been placed in it. It is
    // watched for being minimised, which eventFilter() reports to the session.
    if (QWidget *top = window(); top != this && !_watchedWindow) {
        _watchedWindow = top;
        top->installEventFilter(this);
    }
}

void PlayerPage::keyPressEvent(QKeyEvent *event) {
    using Extra = PlayerControlsRules::ExtraKey::Kind;
    // The first group of keys works with no engine and under the loading screen, so Escape can
    // leave a start that hangs. The playback keys further down need an engine and a visible
    // picture.
    switch (PlayerControlsRules::extraKeyAction(event->key(), event->nativeScanCode()).kind) {
    case Extra::Escape:
        // The innermost open thing first, then full screen, then the player.
        if (closeInnermost())
            return;
        if (WindowService::instance().isFullScreen())
            WindowService::instance().setFullScreen(false);
        else
            closePlayer();
        return;
    case Extra::ShowKeys:
        toggleKeysSheet();
        return;
    case Extra::ToggleFullScreen:
        WindowService::instance().setFullScreen(!WindowService::instance().isFullScreen());
        return;
    case Extra::ToggleMute:
        toggleMute();
        // Read after the mute has been toggled, so the text shows the resulting volume.
        if (MediaEngine *engine = _session->engine())
            indicate(PlayerControlsRules::volumeIndication(engine->volume()));
        return;
    case Extra::None:
        break;
    }
    MediaEngine *engine = _session->engine();
    if (!engine || showsLoadingScreen()) {
        // The base class ignores the event, which lets it travel on to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    // A snapshot taken before the action. Both the action and its on-screen text are worked out
    // from it, so the text does not depend on how fast the engine reacts.
    PlayerControlsRules::EngineState state;
    state.positionMs = engine->position();
    state.durationMs = engine->duration();
    state.volume = engine->volume();
    state.playing = engine->playing();
    state.completed = engine->completed();
    const PlayerControlsRules::KeyAction action = PlayerControlsRules::keyAction(event->key(), state);
    using Kind = PlayerControlsRules::KeyAction::Kind;
    switch (action.kind) {
    case Kind::Seek:
        engine->seek(action.positionMs);
        break;
    case Kind::Play:
        engine->play();
        break;
    case Kind::Pause:
        engine->pause();
        break;
    case Kind::ToggleFullScreen:
        WindowService::instance().setFullScreen(!WindowService::instance().isFullScreen());
        break;
    case Kind::Volume:
        engine->setVolume(action.volume);
        break;
    case Kind::None:
        break;
    }
    // An action with nothing to tell may give an empty text here, since the indicator ignores
    // those.
    indicate(PlayerControlsRules::keyIndication(action, state));
    if (!action.handled)
        QWidget::keyPressEvent(event);
}

// With the controls shown their own icons and times already tell.
void PlayerPage::indicate(const QString &text) {
    if (_controls && _controls->controlsShown())
        return;
    _indicator->indicate(text);
}

// The desktop's side of playback: the screen stays awake while a video
// plays, and media keys and the desktop's controls reach the player.
void PlayerPage::setUpMediaSession() {
    _screenSaver = new ScreenSaverInhibitor(QDBusConnection::sessionBus(), this);
    MprisPlayer::Controls controls;
    // Like the other handlers here, it asks the session for the engine when called, because these
    // handlers outlive any single engine. Without one the request does nothing.
    controls.play = [this] {
        if (MediaEngine *engine = _session->engine())
            engine->play();
    };
    controls.pause = [this] {
        if (MediaEngine *engine = _session->engine())
            engine->pause();
    };
    controls.playPause = [this] {
        if (MediaEngine *engine = _session->engine())
            engine->playing() ? engine->pause() : engine->play();
    };
    controls.next = [this] { _session->nextEpisode(); };
    controls.previous = [this] { _session->previousEpisode(); };
    controls.raise = [this] {
        window()->raise();
        window()->activateWindow();
    };
    auto seekTo = [this](qint64 positionMs) {
        MediaEngine *engine = _session->engine();
        if (!engine)
            return;
        // With an unknown duration the target is its own upper limit, so only the lower bound of 0
        // applies. With a known one the seek stops at the end: 55000 ms plus an offset of 10000000
        // µs asks for 65000 and lands on 60000 in a one-minute video. The max keeps the upper
        // bound from going below 0 for a negative target.
        const qint64 upper = engine->duration() > 0 ? engine->duration() : positionMs;
        engine->seek(std::clamp<qint64>(positionMs, 0, std::max<qint64>(0, upper)));
    };
    controls.seek = [this, seekTo](qint64 offsetUs) {
        if (MediaEngine *engine = _session->engine())
            seekTo(engine->position() + offsetUs / 1000);
    };
    // The desktop side counts in microseconds and the engine in milliseconds, hence the factor of
    // 1000 here and in the handlers around it.
    controls.setPosition = [seekTo](qint64 positionUs) { seekTo(positionUs / 1000); };
    controls.positionUs = [this] {
        MediaEngine *engine = _session->engine();
        return engine ? engine->position() * 1000 : qint64(0);
    };
    _mpris = new MprisPlayer(std::move(controls), QDBusConnection::sessionBus(), this);
    connect(_session, &PlayerSession::changed, this, &PlayerPage::refreshMediaSession);
}

void PlayerPage::refreshMediaSession() {
    MediaEngine *engine = _session->engine();
    // The closed flag matters because a late signal could otherwise keep the screen awake again
    // after closePlayer() has released it.
    const bool playing = engine && engine->playing() && !_closed;
    _screenSaver->setInhibited(playing);
    _mpris->setPlaying(playing);
    _mpris->setMetadata(_session->titleLine().trimmed(), _session->cover(), engine ? engine->duration() * 1000 : 0);
    _mpris->setCanGoNext(_session->hasNext());
    _mpris->setCanGoPrevious(_session->hasPrevious());
}

// Closes one layer per call: the keys sheet, then the settings, then the side panels, then open
// menus of the controls. False means nothing was open, and Escape then goes on to full screen or
// to closing the player.
bool PlayerPage::closeInnermost() {
    if (_keysSheet) {
        toggleKeysSheet();
    } else if (_settingsPanel) {
        // Written through the cell so that it does not stay true with the panel gone, which would
        // reopen the panel at the next engine.
        playerPreferences().showSettingsOverlay.set(false);
    } else if (_sidePanel) {
        // Both session flags are cleared in one go. With the episode list closed alone,
        // refreshSidePanel() would show the season list if that is open too.
        if (_session->episodePanelOpen())
            _session->closeEpisodePanel();
        if (_session->seasonPanelOpen())
            _session->closeSeasonPanel();
    } else if (!_controls || !_controls->closeMenus()) {
        return false;
    }
    setFocus();
    return true;
}

void PlayerPage::toggleKeysSheet() {
    if (_keysSheet) {
        retireWidget(_keysSheet);
        return;
    }
    _keysSheet = new PlayerKeysSheet(this);
    // The sheet needs its final size before it is moved, since the centring is computed from its
    // width and height.
    _keysSheet->adjustSize();
    _keysSheet->move((width() - _keysSheet->width()) / 2, (height() - _keysSheet->height()) / 2);
    _keysSheet->show();
    _keysSheet->raise();
}

QWidget *PlayerPage::keysSheet() const { return _keysSheet; }
PlayerKeyIndicator *PlayerPage::keyIndicator() const { return _indicator; }

void PlayerPage::toggleMute() {
    MediaEngine *engine = _session->engine();
    if (!engine)
        return;
    // Muting is simply volume 0, with the old value kept: 70 becomes 0, and the next call brings
    // back 70. If the volume was already 0 and nothing was remembered, it goes to 100.
    if (engine->volume() > 0) {
        _volumeBeforeMute = engine->volume();
        engine->setVolume(0);
    } else {
        engine->setVolume(_volumeBeforeMute > 0 ? _volumeBeforeMute : 100);
    }
}

void PlayerPage::wheelEvent(QWheelEvent *event) {
    MediaEngine *engine = _session->engine();
    // Qt reports 120 for one notch of a common wheel, and each notch changes the volume by 5. A
    // delta of 240 gives two steps, so 95 would become 105 and is capped at 100. A smaller delta
    // divides to 0 and goes to the base class.
    const int steps = event->angleDelta().y() / 120;
    if (!engine || steps == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    engine->setVolume(std::clamp(engine->volume() + steps * 5, 0, 100));
    indicate(PlayerControlsRules::volumeIndication(engine->volume()));
    event->accept();
}

void PlayerPage::mouseMoveEvent(QMouseEvent *event) {
    pointerMoved();
    QWidget::mouseMoveEvent(event);
}

bool PlayerPage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseMove)
        pointerMoved();
    if (watched == _watchedWindow && event->type() == QEvent::WindowStateChange && !_closed)
        _session->holdFirstFrameWait(_watchedWindow->isMinimized());
    // The filter only looks on: the base implementation returns false, so clicks and moves still
    // reach the surface, the controls and the window.
    return QWidget::eventFilter(watched, event);
}

void PlayerPage::pointerMoved() {
    if (!_cursorVisible) {
        _cursorVisible = true;
        unsetCursor();
    }
    // Each move restarts the countdown, so the cursor disappears only after the pointer has rested
    // for the whole interval.
    _cursorTimer.start();
}

#include "moc_player_page.cpp"

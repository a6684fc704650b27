#pragma once

#include "core/playback/media_engine_factory.h"
#include "core/playback/player_route_arguments.h"
#include "core/playback/player_session.h"
#include "core/repositories/player_settings/player_settings_data_model.h"
#include "core/state/query.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>

class CaptionController;
class MprisPlayer;
class ScreenSaverInhibitor;
class ControlsOverlay;
class SeasonPanel;
class CustomClosedCaption;
class GlobalSettingsPage;
class PlayerLoadingScreen;
class PlayerKeyIndicator;

// The full-window player of the "/player" route: the video surface of the
// session's engine, the caption line over it, the settings panel while it is
// asked for, and the loading screen until a picture plays (or a message with
// retry and back when it cannot).
class PlayerPage : public QWidget {
    Q_OBJECT
public:
    // Timings and the engine that tests replace; production uses the defaults.
    struct Testing {
        MediaEngineFactory engineFactory;
        PlayerSession::Reporter reporter;
        std::chrono::milliseconds reportInterval{30000};
        std::chrono::milliseconds firstFrameTimeout{20000};
        std::chrono::milliseconds cursorHide{1000};
    };
    static void setTestingOptions(const Testing &testing);
    static void resetTestingOptions();

    explicit PlayerPage(PlayerRouteArguments arguments, QWidget *parent = nullptr);
    ~PlayerPage() override;

    PlayerSession *session() const { return _session; }
    CaptionController *captions() const { return _captions; }
    CustomClosedCaption *captionView() const { return _captionView; }
    PlayerLoadingScreen *loadingScreen() const { return _loading; }
    QWidget *surface() const;
    GlobalSettingsPage *settingsPanel() const;
    ControlsOverlay *controls() const;
    SeasonPanel *sidePanel() const;
    MprisPlayer *mpris() const { return _mpris; }
    ScreenSaverInhibitor *screenSaver() const { return _screenSaver; }
    QWidget *keysSheet() const;
    PlayerKeyIndicator *keyIndicator() const;
    // Whether the loading screen (not the picture) is what the page shows.
    bool showsLoadingScreen() const;
    bool cursorVisible() const { return _cursorVisible; }
    // The service's preferences were applied (once per player) and the quality checked.
    bool preferencesApplied() const { return _preferencesDone; }

    // Leaves the player: one last report, the engine disposed, the route popped.
    void closePlayer();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void bindEngine(MediaEngine *engine);
    void preferencesChanged();
    void applyPreferencesOnce(const PlayerSettingsDataModel &record);
    void refresh();
    void layoutChildren();
    void updateCaptionSources();
    void updateCaptionView();
    void showSettingsPanel(bool shown);
    void pointerMoved();
    void rebuildControls();
    void refreshSidePanel();
    void stackChildren();
    void playPressed();

    PlayerSession *_session;
    CaptionController *_captions;
    PlayerLoadingScreen *_loading;
    CustomClosedCaption *_captionView;
    PlayerKeyIndicator *_indicator = nullptr;
    QPointer<QWidget> _surface;
    QPointer<GlobalSettingsPage> _settingsPanel;
    QPointer<ControlsOverlay> _controls;
    QPointer<SeasonPanel> _sidePanel;
    int _sidePanelSeason = -1;
    QPointer<QWidget> _keysSheet;
    QPointer<QWidget> _watchedWindow; // its minimised state holds the first-frame wait
    ScreenSaverInhibitor *_screenSaver = nullptr;
    MprisPlayer *_mpris = nullptr;
    void setUpMediaSession();
    void refreshMediaSession();
    int _volumeBeforeMute = 100;
    void toggleKeysSheet();
    void indicate(const QString &text);
    // Closes the keys sheet, settings panel, side panel or chips, the
    // innermost first; false when nothing was open.
    bool closeInnermost();
    void toggleMute();
    Query<PlayerSettingsDataModel>::Watch _preferencesWatch;
    bool _preferencesApplied = false;
    bool _preferencesDone = false;
    bool _closed = false;
    bool _cursorVisible = true;
    bool _startNoticeShown = false;
    QTimer _cursorTimer;
};

#pragma once

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class MaterialSeekBar;
class MediaEngine;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;

// The controls drawn over the player: the top row (season list, audio and
// quality menus, title, back), the time row with the seek bar and the button
// row. They appear with pointer movement and hide 6 s after a movement made
// while shown; a lock turns the whole overlay into one inert area.
class ControlsOverlay : public QWidget {
    Q_OBJECT
public:
    struct Values {
        QString title;
        bool isSeries = false;
        bool hasNext = false;
        bool hasPrevious = false;
        bool simpleMode = false;
        bool hasDub = false;
        QStringList qualities;
    };
    struct Actions {
        std::function<void()> onBack;
        std::function<void()> onSettings;
        std::function<void()> onNext;
        std::function<void()> onPrevious;
        std::function<void()> onSeasonList;
        std::function<void(const QString &)> onQuality;
        std::function<void(const QString &)> onAudio;
    };

    ControlsOverlay(MediaEngine *engine, Values values, Actions actions, QWidget *parent = nullptr);

    // A pointer movement over the player.
    void showControls();
    bool controlsShown() const;
    bool locked() const { return _locked; }
    bool unlockVisible() const;
    bool hideTimerActive() const { return _hideTimer.isActive(); }
    bool qualityMenuOpen() const { return _qualityMenuOpen; }
    bool audioMenuOpen() const { return _audioMenuOpen; }
    // Closes the audio or quality chips; false when neither was open.
    bool closeMenus();
    QString positionText() const;
    QString durationText() const;
    MaterialSeekBar *seekBar() const { return _seekBar; }
    QPushButton *button(const QString &name) const;

    // Tests: shorter timers.
    void setTimersForTesting(int hideMs, int unlockMs);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyShown();
    void refreshTimes();
    void toggleAudioMenu();
    void toggleQualityMenu();
    void refreshMenus();
    void skip(int seconds);
    void togglePlay();
    void lock();
    void pressLockedArea();
    void unlock();
    void toggleVolumeSlider();
    void setVolumeSliderShown(bool shown);
    void refreshPlayIcon();
    void refreshVolumeIcon();
    void refreshFullScreenIcon();

    QPointer<MediaEngine> _engine;
    Values _values;
    Actions _actions;
    QWidget *_panel;     // everything shown while the controls are shown
    QWidget *_audioOptions;
    QWidget *_qualityOptions;
    QList<QPushButton *> _audioButtons;
    QList<QPushButton *> _qualityButtons;
    QLabel *_positionLabel;
    QLabel *_durationLabel;
    MaterialSeekBar *_seekBar;
    QPushButton *_playButton;
    QPushButton *_volumeButton;
    QPushButton *_fullScreenButton;
    QSlider *_volumeSlider;
    QGraphicsOpacityEffect *_volumeOpacity;
    QPushButton *_unlockButton;
    QTimer _hideTimer;
    QTimer _unlockTimer;
    bool _shownAtLastDraw = false;
    bool _locked = false;
    bool _qualityMenuOpen = false;
    bool _audioMenuOpen = false;
    bool _dragging = false;
    qint64 _dragPositionMs = 0;
};

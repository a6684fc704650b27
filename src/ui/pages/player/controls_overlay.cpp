/*
 * Builds the player's control rows on one child panel and keeps them in step with the engine, the
 * shared player preferences and the window. Whether the panel shows is decided by the
 * showControlsProvider cell together with the local lock flag: pointer movement and the hide timer
 * write the cell, and applyShown turns both into panel visibility. Clicks go out to the engine, a
 * preference cell, the window service or an optional callback, while change signals come back into
 * small refresh methods that redraw labels, icons and menus. The constructor must create the
 * widgets before the first refresh, since those methods use most of them without a null check.
 */
#include "ui/pages/player/controls_overlay.h"

#include "core/playback/media_engine.h"
#include "core/playback/player_controls_rules.h"
#include "core/playback/player_preferences.h"
#include "platform/os/window_service.h"
#include "ui/controls/svg_icon.h"
#include "ui/pages/player/material_seek_bar.h"
#include "ui/style/style_constants.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Idle time before the controls hide, counted from the last movement that found them already
// shown.
constexpr int kHideMs = 6000;
// How long the unlock button stays up after a press on the locked overlay.
constexpr int kUnlockMs = 3000;

// Makes a round, transparent icon button. The 16 extra pixels leave 8 around the icon and half the
// side becomes the corner radius, so a 24 px icon gives a 40 px button with radius 20. NoFocus
// keeps a click from taking keyboard focus away from the player. The object name is what button()
// searches for.
QPushButton *iconButton(const QString &name, const QString &asset, int size, QWidget *parent) {
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setIconSize(QSize(size, size));
    button->setIcon(QIcon(SvgIcon::pixmap(SvgIcon::assetPath(asset), QSize(size, size), 2.0)));
    button->setFixedSize(size + 16, size + 16);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: %1px; }"
                                         "QPushButton:hover { background: rgba(255,255,255,30); }")
                              .arg((size + 16) / 2));
    return button;
}

QPushButton *textButton(const QString &name, const QString &text, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(StyleConstants::textSubTitleBold().font);
    return button;
}

// Both sheets share the same padding and radius, so selecting an option changes its colour but not
// its size, and the row does not shift.
void styleOption(QPushButton *button, bool selected) {
    button->setStyleSheet(selected ? QStringLiteral("QPushButton { color: white; background: #FF437E; border: none;"
                                                    " border-radius: 8px; padding: 4px 12px; }")
                                   : QStringLiteral("QPushButton { color: white; background: rgba(22,29,39,220);"
                                                    " border: none; border-radius: 8px; padding: 4px 12px; }"));
}

QLabel *timeLabel(QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(StyleConstants::textSubTitleBold().font);
    label->setStyleSheet(QStringLiteral("color: white;"));
    label->setLayoutDirection(Qt::LeftToRight);
    return label;
}

// Slides a row of options in from the right edge of its place.
void slideIn(QWidget *options) {
    auto *animation = new QPropertyAnimation(options, "maximumWidth", options);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setStartValue(0);
    animation->setEndValue(options->sizeHint().width());
    QObject::connect(animation, &QPropertyAnimation::finished, options,
                     [options] { options->setMaximumWidth(QWIDGETSIZE_MAX); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

// The values and actions are moved into members, so the body reads _values and _actions, never the
// emptied parameters. The engine may be null; the QPointer member also turns null if the engine is
// destroyed first, which is why later uses test it.
ControlsOverlay::ControlsOverlay(MediaEngine *engine, Values values, Actions actions, QWidget *parent)
    : QWidget(parent), _engine(engine), _values(std::move(values)), _actions(std::move(actions)),
      _panel(new QWidget(this)) {
    setObjectName(QStringLiteral("controlsOverlay"));
    // Without tracking, Qt sends move events only while a mouse button is held. The panel covers
    // the overlay, so it needs tracking too; moves it does not handle travel up to mouseMoveEvent
    // here.
    setMouseTracking(true);
    _hideTimer.setSingleShot(true);
    _hideTimer.setInterval(kHideMs);
    _unlockTimer.setSingleShot(true);
    _unlockTimer.setInterval(kUnlockMs);
    PlayerPreferences &prefs = playerPreferences();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_panel);
    _panel->setMouseTracking(true);
    auto *column = new QVBoxLayout(_panel);
    column->setContentsMargins(24, 16, 24, 18);

    // Top row, from the right edge in the program's direction.
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    if (_values.isSeries) {
        QPushButton *seasons = iconButton(QStringLiteral("seasonList"), QStringLiteral("category"), 26, _panel);
        connect(seasons, &QPushButton::clicked, this, [this] {
            if (_actions.onSeasonList)
                _actions.onSeasonList();
        });
        top->addWidget(seasons);
    }
    if (_values.hasDub) {
        QPushButton *audio = textButton(QStringLiteral("audioMenu"), QStringLiteral("تغییر صوت"), _panel);
        audio->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; }"));
        connect(audio, &QPushButton::clicked, this, &ControlsOverlay::toggleAudioMenu);
        top->addWidget(audio);
        _audioOptions = new QWidget(_panel);
        auto *row = new QHBoxLayout(_audioOptions);
        row->setContentsMargins(0, 0, 0, 0);
        // The numbers serve both as the stored audio type and as the position in _audioButtons.
        // refreshMenus compares the stored value with the button index, so entries must stay in
        // the order 0, 1.
        const std::pair<QString, int> options[] = {{QStringLiteral("دوبله فارسی"), 0}, {QStringLiteral("زبان اصلی"), 1}};
        for (const auto &[label, type] : options) {
            QPushButton *option = textButton(QStringLiteral("audioOption%1").arg(type), label, _audioOptions);
            // A plain copy for the lambda to capture, because structured bindings cannot be
            // captured before C++20.
            const int chosen = type;
            connect(option, &QPushButton::clicked, this, [this, chosen] {
                // The preference is stored before the callback runs, so onAudio already finds the
                // new type in the cell.
                playerPreferences().selectedAudioTypeProvider.set(chosen);
                if (_actions.onAudio)
                    _actions.onAudio(chosen == 0 ? QStringLiteral("Persian") : QStringLiteral("English"));
                refreshMenus();
            });
            row->addWidget(option);
            _audioButtons << option;
        }
        _audioOptions->hide();
        top->addWidget(_audioOptions);
    } else {
        // The header gives this pointer no initial value, and refreshMenus takes null to mean that
        // there is no such menu.
        _audioOptions = nullptr;
    }
    if (!_values.qualities.isEmpty()) {
        QPushButton *quality = textButton(QStringLiteral("qualityMenu"), QStringLiteral("کیفیت پخش"), _panel);
        quality->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; }"));
        connect(quality, &QPushButton::clicked, this, &ControlsOverlay::toggleQualityMenu);
        top->addWidget(quality);
        _qualityOptions = new QWidget(_panel);
        auto *row = new QHBoxLayout(_qualityOptions);
        row->setContentsMargins(0, 0, 0, 0);
        // Buttons are appended in the order of _values.qualities, so index i means the same entry
        // in both lists. as_const keeps the loop from detaching the Qt container.
        for (const QString &text : std::as_const(_values.qualities)) {
            QPushButton *option = textButton(QStringLiteral("quality") + text, text + QStringLiteral("p"), _qualityOptions);
            // Unlike the audio options, a click stores nothing here. The highlight moves when
            // selectedPlayQualityProvider changes and its notifier calls refreshMenus.
            connect(option, &QPushButton::clicked, this, [this, text] {
                if (_actions.onQuality)
                    _actions.onQuality(text);
            });
            row->addWidget(option);
            _qualityButtons << option;
        }
        _qualityOptions->hide();
        top->addWidget(_qualityOptions);
    } else {
        _qualityOptions = nullptr;
    }
    top->addStretch(1);
    // Each " - " piece keeps its own direction inside the left-to-right line,
    // so "فصل 1" and "قسمت 2" read as written beside a Latin series name.
    QStringList pieces = _values.title.split(QStringLiteral(" - "));
    // Wraps each piece in the Unicode characters FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE.
    // A title with two separators gives three isolated pieces, rejoined with the same separator; a
    // title with none is wrapped whole.
    for (QString &piece : pieces)
        piece = QChar(0x2068) + piece + QChar(0x2069);
    auto *title = new QLabel(pieces.join(QStringLiteral(" - ")), _panel);
    title->setObjectName(QStringLiteral("controlsTitle"));
    // Plain text keeps a title containing angle brackets from being taken for rich text.
    title->setTextFormat(Qt::PlainText);
    title->setLayoutDirection(Qt::LeftToRight);
    title->setFont(StyleConstants::textTitle().font);
    title->setStyleSheet(QStringLiteral("color: white;"));
    top->addWidget(title);
    QPushButton *back = iconButton(QStringLiteral("controlsBack"), QStringLiteral("arrow-left"), 26, _panel);
    connect(back, &QPushButton::clicked, this, [this] {
        if (_actions.onBack)
            _actions.onBack();
    });
    top->addWidget(back);
    column->addLayout(top);
    column->addStretch(1);

    // Time row, left to right whatever the program's direction.
    auto *timeRow = new QWidget(_panel);
    timeRow->setLayoutDirection(Qt::LeftToRight);
    auto *times = new QHBoxLayout(timeRow);
    times->setContentsMargins(0, 0, 0, 0);
    _positionLabel = timeLabel(timeRow);
    _positionLabel->setObjectName(QStringLiteral("positionText"));
    _seekBar = new MaterialSeekBar(engine, timeRow);
    _durationLabel = timeLabel(timeRow);
    _durationLabel->setObjectName(QStringLiteral("durationText"));
    times->addWidget(_positionLabel);
    // The stretch factor gives the seek bar the width the two labels leave over.
    times->addWidget(_seekBar, 1);
    times->addWidget(_durationLabel);
    column->addWidget(timeRow);
    // From here until seekEnded, refreshTimes shows the dragged position, so position signals from
    // the engine cannot pull the label back under the user's hand.
    connect(_seekBar, &MaterialSeekBar::seekStarted, this, [this] { _dragging = true; });
    // The flag must be cleared before the refresh, or the label would still show the last drag
    // position instead of the engine's.
    connect(_seekBar, &MaterialSeekBar::seekEnded, this, [this] {
        _dragging = false;
        refreshTimes();
    });
    // Reports arriving outside a drag are stored too, but refreshTimes ignores them while
    // _dragging is false.
    connect(_seekBar, &MaterialSeekBar::positionChanged, this, [this](qint64 position) {
        _dragPositionMs = position;
        refreshTimes();
    });

    // Button row, from the right edge.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    _fullScreenButton = iconButton(QStringLiteral("fullScreen"), QStringLiteral("fullscreen"), 24, _panel);
    connect(_fullScreenButton, &QPushButton::clicked, this, [this] {
        WindowService::instance().setFullScreen(!WindowService::instance().isFullScreen());
        refreshFullScreenIcon();
    });
    buttons->addWidget(_fullScreenButton);
    QPushButton *fit = iconButton(QStringLiteral("fit"), QStringLiteral("video"), 24, _panel);
    // Any fit other than Contain goes back to Contain, so the button switches between two states
    // even if the cell held something else.
    connect(fit, &QPushButton::clicked, this, [] {
        StateCell<VideoFit> &cell = playerPreferences().videoFitProvider;
        cell.set(cell.value() == VideoFit::Contain ? VideoFit::Cover : VideoFit::Contain);
    });
    buttons->addWidget(fit);
    if (!_values.simpleMode) {
        QPushButton *settings = iconButton(QStringLiteral("settings"), QStringLiteral("setting"), 24, _panel);
        connect(settings, &QPushButton::clicked, this, [this] {
            if (_actions.onSettings)
                _actions.onSettings();
        });
        buttons->addWidget(settings);
    }
    buttons->addStretch(1);
    QPushButton *forward = iconButton(QStringLiteral("forward10"), QStringLiteral("chevron-right"), 30, _panel);
    connect(forward, &QPushButton::clicked, this, [this] { skip(10); });
    buttons->addWidget(forward);
    if (_values.hasNext) {
        QPushButton *next = iconButton(QStringLiteral("nextEpisode"), QStringLiteral("arrow-right"), 26, _panel);
        connect(next, &QPushButton::clicked, this, [this] {
            if (_actions.onNext)
                _actions.onNext();
        });
        buttons->addWidget(next);
    }
    // The pause icon is a placeholder; refreshPlayIcon at the end of the constructor sets the one
    // that matches the engine.
    _playButton = iconButton(QStringLiteral("playPause"), QStringLiteral("pause"), 40, _panel);
    connect(_playButton, &QPushButton::clicked, this, &ControlsOverlay::togglePlay);
    buttons->addWidget(_playButton);
    if (_values.hasPrevious) {
        QPushButton *previous = iconButton(QStringLiteral("previousEpisode"), QStringLiteral("arrow-left"), 26, _panel);
        connect(previous, &QPushButton::clicked, this, [this] {
            if (_actions.onPrevious)
                _actions.onPrevious();
        });
        buttons->addWidget(previous);
    }
    QPushButton *backward = iconButton(QStringLiteral("backward10"), QStringLiteral("chevron-left"), 30, _panel);
    connect(backward, &QPushButton::clicked, this, [this] { skip(-10); });
    buttons->addWidget(backward);
    buttons->addStretch(1);
    _volumeSlider = new QSlider(Qt::Horizontal, _panel);
    _volumeSlider->setObjectName(QStringLiteral("volumeSlider"));
    _volumeSlider->setLayoutDirection(Qt::LeftToRight);
    _volumeSlider->setRange(0, 100);
    _volumeSlider->setFixedWidth(120);
    _volumeSlider->setFocusPolicy(Qt::NoFocus);
    // Set before valueChanged is connected, so taking over the engine's volume does not write it
    // back. With no engine the slider starts at 100.
    _volumeSlider->setValue(engine ? engine->volume() : 100);
    _volumeOpacity = new QGraphicsOpacityEffect(_volumeSlider);
    // Starts both transparent and hidden: the first toggle then fades up from 0, and the layout
    // reserves no room for the slider until it is shown.
    _volumeOpacity->setOpacity(0);
    _volumeSlider->setGraphicsEffect(_volumeOpacity);
    _volumeSlider->hide();
    // Lets eventFilter see the pointer leaving the slider, which fades it out.
    _volumeSlider->installEventFilter(this);
    // Slider and engine follow each other, here and in the volumeChanged handler below. Both sides
    // compare values first, which stops a change from bouncing back and forth.
    connect(_volumeSlider, &QSlider::valueChanged, this, [this](int volume) {
        if (_engine && _engine->volume() != volume)
            _engine->setVolume(volume);
    });
    buttons->addWidget(_volumeSlider);
    _volumeButton = iconButton(QStringLiteral("volume"), QStringLiteral("broadcast"), 24, _panel);
    connect(_volumeButton, &QPushButton::clicked, this, &ControlsOverlay::toggleVolumeSlider);
    buttons->addWidget(_volumeButton);
    if (!_values.simpleMode) {
        QPushButton *lockButton = iconButton(QStringLiteral("lock"), QStringLiteral("password"), 24, _panel);
        connect(lockButton, &QPushButton::clicked, this, &ControlsOverlay::lock);
        buttons->addWidget(lockButton);
    }
    column->addLayout(buttons);

    // A child of the overlay rather than of the panel, because it must be visible while the lock
    // hides the panel. It belongs to no layout, so pressLockedArea positions it by hand.
    _unlockButton = iconButton(QStringLiteral("unlock"), QStringLiteral("unlock"), 36, this);
    _unlockButton->hide();
    connect(_unlockButton, &QPushButton::clicked, this, &ControlsOverlay::unlock);
    connect(&_unlockTimer, &QTimer::timeout, _unlockButton, &QWidget::hide);
    // Hiding goes through the shared cell, whose notifier leads to applyShown. The menus are
    // closed as well, so they are not still open when the controls return.
    connect(&_hideTimer, &QTimer::timeout, this, [this] {
        playerPreferences().showControlsProvider.set(false);
        _qualityMenuOpen = false;
        _audioMenuOpen = false;
        refreshMenus();
    });
    // The cells are shared, so changes made elsewhere in the program reach the overlay by the same
    // route as its own.
    connect(prefs.showControlsProvider.notifier(), &StateNotifier::changed, this, &ControlsOverlay::applyShown);
    connect(prefs.selectedAudioTypeProvider.notifier(), &StateNotifier::changed, this, &ControlsOverlay::refreshMenus);
    connect(prefs.selectedPlayQualityProvider.notifier(), &StateNotifier::changed, this, &ControlsOverlay::refreshMenus);
    connect(&WindowService::instance(), &WindowService::fullScreenChanged, this, &ControlsOverlay::refreshFullScreenIcon);
    if (engine) {
        connect(engine, &MediaEngine::positionChanged, this, &ControlsOverlay::refreshTimes);
        connect(engine, &MediaEngine::durationChanged, this, &ControlsOverlay::refreshTimes);
        connect(engine, &MediaEngine::playingChanged, this, &ControlsOverlay::refreshPlayIcon);
        connect(engine, &MediaEngine::volumeChanged, this, [this](int volume) {
            if (_volumeSlider->value() != volume)
                _volumeSlider->setValue(volume);
            refreshVolumeIcon();
        });
    }
    // Nothing has been signalled yet, so the current state is pulled once by hand. This has to
    // follow the creation of the labels, buttons and slider above.
    refreshTimes();
    refreshPlayIcon();
    refreshVolumeIcon();
    refreshFullScreenIcon();
    refreshMenus();
    applyShown();
}

// Returns null when the button was not built, for example "settings" in simple mode or
// "nextEpisode" when hasNext is false.
QPushButton *ControlsOverlay::button(const QString &name) const { return findChild<QPushButton *>(name); }

void ControlsOverlay::setTimersForTesting(int hideMs, int unlockMs) {
    _hideTimer.setInterval(hideMs);
    _unlockTimer.setInterval(unlockMs);
}

// Reads the shared cell, not the panel: under a lock this can be true while the panel is hidden.
bool ControlsOverlay::controlsShown() const { return playerPreferences().showControlsProvider.value(); }

bool ControlsOverlay::unlockVisible() const { return _unlockButton->isVisible(); }

// The movement that reveals the controls does not start the countdown; the next one does, and
// later ones restart it. With the 6 s default, a reveal at 0 s and a last movement at 1 s hide the
// controls at 7 s. While locked, movement has no effect.
void ControlsOverlay::showControls() {
    if (_locked)
        return;
    StateCell<bool> &shown = playerPreferences().showControlsProvider;
    if (_shownAtLastDraw && shown.value()) {
        _hideTimer.start();
    } else {
        _hideTimer.stop();
        shown.set(true);
    }
    // Remembers the outcome for the next movement, which uses it to choose between revealing and
    // restarting the countdown.
    _shownAtLastDraw = shown.value();
}

// Combines the cell with the lock: a true cell under a lock still gives a hidden panel. The
// overlay itself stays visible so that it can go on receiving the mouse. update() is needed
// because the gradients are painted on the overlay, not on the panel.
void ControlsOverlay::applyShown() {
    const bool shown = playerPreferences().showControlsProvider.value() && !_locked;
    _panel->setVisible(shown);
    _shownAtLastDraw = shown;
    update();
}

QString ControlsOverlay::positionText() const { return _positionLabel->text(); }
QString ControlsOverlay::durationText() const { return _durationLabel->text(); }

// Times are in milliseconds and the integer division drops the fraction, so 65900 ms is passed on
// as 65 seconds. Without an engine both values are 0.
void ControlsOverlay::refreshTimes() {
    const qint64 position = _dragging ? _dragPositionMs : (_engine ? _engine->position() : 0);
    _positionLabel->setText(PlayerControlsRules::formatTime(position / 1000));
    _durationLabel->setText(PlayerControlsRules::formatTime(_engine ? _engine->duration() / 1000 : 0));
}

// Opening one menu closes the other. refreshMenus must run before slideIn because it is what makes
// the row visible; closing has no animation.
void ControlsOverlay::toggleAudioMenu() {
    _audioMenuOpen = !_audioMenuOpen;
    if (_audioMenuOpen)
        _qualityMenuOpen = false;
    refreshMenus();
    if (_audioMenuOpen && _audioOptions)
        slideIn(_audioOptions);
}

void ControlsOverlay::toggleQualityMenu() {
    _qualityMenuOpen = !_qualityMenuOpen;
    if (_qualityMenuOpen)
        _audioMenuOpen = false;
    refreshMenus();
    if (_qualityMenuOpen && _qualityOptions)
        slideIn(_qualityOptions);
}

bool ControlsOverlay::closeMenus() {
    if (!_audioMenuOpen && !_qualityMenuOpen)
        return false;
    _audioMenuOpen = _qualityMenuOpen = false;
    refreshMenus();
    return true;
}

// Applies the open flags and the stored choices to the option rows. Audio is matched by button
// index, quality by comparing its text with the one derived from the preference. If no text
// matches, no quality is highlighted.
void ControlsOverlay::refreshMenus() {
    const PlayerPreferences &prefs = playerPreferences();
    if (_audioOptions) {
        _audioOptions->setVisible(_audioMenuOpen);
        for (int i = 0; i < _audioButtons.size(); ++i)
            styleOption(_audioButtons[i], prefs.selectedAudioTypeProvider.value() == i);
    }
    if (_qualityOptions) {
        _qualityOptions->setVisible(_qualityMenuOpen);
        const QString current = PlayerPreferences::qualityText(prefs.selectedPlayQualityProvider.value());
        for (int i = 0; i < _qualityButtons.size(); ++i)
            styleOption(_qualityButtons[i], _values.qualities.value(i) == current);
    }
}

// Takes signed seconds, negative for backward. The target comes from skipTarget, which gets both
// position and duration, rather than from plain addition here.
void ControlsOverlay::skip(int seconds) {
    if (!_engine)
        return;
    PlayerControlsRules::EngineState state;
    state.positionMs = _engine->position();
    state.durationMs = _engine->duration();
    _engine->seek(PlayerControlsRules::skipTarget(state, seconds));
}

// Leaves the icon alone; it changes when the engine reports playingChanged, so it shows the
// engine's real state and not the request.
void ControlsOverlay::togglePlay() {
    if (!_engine)
        return;
    if (_engine->playing())
        _engine->pause();
    else
        _engine->play();
}

void ControlsOverlay::refreshPlayIcon() {
    const bool playing = _engine && _engine->playing();
    _playButton->setIcon(QIcon(SvgIcon::pixmap(SvgIcon::assetPath(playing ? QStringLiteral("pause") : QStringLiteral("play")),
                                               QSize(40, 40), 2.0)));
}

// Silence is shown by dimming the same icon to 0.4. The effect is created on the first call and
// reused afterwards, as a widget holds one graphics effect at a time.
void ControlsOverlay::refreshVolumeIcon() {
    const bool silent = _engine && _engine->volume() == 0;
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(_volumeButton->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(_volumeButton);
        _volumeButton->setGraphicsEffect(effect);
    }
    effect->setOpacity(silent ? 0.4 : 1.0);
}

void ControlsOverlay::refreshFullScreenIcon() {
    const bool on = WindowService::instance().isFullScreen();
    _fullScreenButton->setIcon(QIcon(SvgIcon::pixmap(
        SvgIcon::assetPath(on ? QStringLiteral("fullscreen_exit") : QStringLiteral("fullscreen")), QSize(24, 24), 2.0)));
}

void ControlsOverlay::toggleVolumeSlider() { setVolumeSliderShown(!_volumeSlider->isVisible() || _volumeOpacity->opacity() < 0.5); }

// Fades from the current opacity instead of a fixed 0 or 1, so reversing halfway does not jump.
// The slider is shown before fading in, but hidden only once the fade out has finished, or the
// fade would never be seen.
void ControlsOverlay::setVolumeSliderShown(bool shown) {
    auto *fade = new QPropertyAnimation(_volumeOpacity, "opacity", this);
    fade->setDuration(300);
    fade->setStartValue(_volumeOpacity->opacity());
    fade->setEndValue(shown ? 1.0 : 0.0);
    if (shown)
        _volumeSlider->show();
    else
        connect(fade, &QPropertyAnimation::finished, _volumeSlider, &QWidget::hide);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// The flag is set before applyShown, which reads it to hide the panel. The shared cell is left as
// it was, and a running hide timer keeps counting.
void ControlsOverlay::lock() {
    _locked = true;
    _qualityMenuOpen = _audioMenuOpen = false;
    refreshMenus();
    applyShown();
}

// Presses on the locked overlay toggle the unlock button. Hiding it by hand also stops its timer,
// and showing it starts a fresh countdown.
void ControlsOverlay::pressLockedArea() {
    if (_unlockButton->isVisible()) {
        _unlockButton->hide();
        _unlockTimer.stop();
        return;
    }
    // Centred on each showing, so a resize in between is taken into account. The button is 52 px
    // wide (36 + 16), which puts it at x = 474 in a 1000 px overlay.
    _unlockButton->adjustSize();
    _unlockButton->move((width() - _unlockButton->width()) / 2, (height() - _unlockButton->height()) / 2);
    _unlockButton->show();
    _unlockButton->raise();
    _unlockTimer.start();
}

// The lock must be cleared first, since applyShown and showControls both test it. If the cell is
// still true, applyShown reveals the panel and showControls starts the countdown; if the hide
// timer ran out during the lock, showControls sets the cell again.
void ControlsOverlay::unlock() {
    _locked = false;
    _unlockButton->hide();
    _unlockTimer.stop();
    applyShown();
    showControls();
}

void ControlsOverlay::mouseMoveEvent(QMouseEvent *event) {
    showControls();
    QWidget::mouseMoveEvent(event);
}

// A press under the lock stops here; otherwise the base class ignores it and Qt offers it to the
// parent widget.
void ControlsOverlay::mousePressEvent(QMouseEvent *event) {
    if (_locked) {
        pressLockedArea();
        return;
    }
    QWidget::mousePressEvent(event);
}

// Qt delivers the second of two quick presses as a double click, so under the lock it has to count
// as a press too, or the unlock button would miss a toggle.
void ControlsOverlay::mouseDoubleClickEvent(QMouseEvent *event) {
    if (_locked) {
        pressLockedArea();
        return;
    }
    // A double click on the picture (not on a control) toggles full screen.
    WindowService::instance().setFullScreen(!WindowService::instance().isFullScreen());
    refreshFullScreenIcon();
    event->accept();
}

void ControlsOverlay::paintEvent(QPaintEvent *) {
    if (!_panel->isVisible())
        return;
    // Gradients behind the rows so white controls read over a bright picture.
    QPainter painter(this);
    // Black fades from alpha 150 at the top edge to nothing at 120 px. The lower shade does the
    // reverse over the last 170 px, so in a 720 px overlay it runs from y = 550 to 720.
    QLinearGradient topShade(0, 0, 0, 120);
    topShade.setColorAt(0, QColor(0, 0, 0, 150));
    topShade.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(QRect(0, 0, width(), 120), topShade);
    QLinearGradient bottomShade(0, height() - 170, 0, height());
    bottomShade.setColorAt(0, QColor(0, 0, 0, 0));
    bottomShade.setColorAt(1, QColor(0, 0, 0, 180));
    painter.fillRect(QRect(0, height() - 170, width(), 170), bottomShade);
}

// Observes without consuming: the event still goes on to the slider, which needs Leave for its own
// hover state.
bool ControlsOverlay::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _volumeSlider && event->type() == QEvent::Leave)
        setVolumeSliderShown(false);
    return QWidget::eventFilter(watched, event);
}

#include "moc_controls_overlay.cpp"

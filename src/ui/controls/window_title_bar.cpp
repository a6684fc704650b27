/*
 * Draws the bar and turns its buttons and mouse gestures into calls on the WindowService
 * singleton. Full-screen state comes back through the service's signal, and m_fullScreenFlag keeps
 * the copy that picks the button's icon. The mouse handlers share the press state: a press records
 * place and time, a long enough move starts one window drag, a release ends it, and a double click
 * is checked against the earlier press time.
 */
#include "window_title_bar.h"

#include "build_settings.h"
#include "platform/os/window_service.h"
#include "svg_icon.h"
#include "ui/style/style_constants.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyleHints>
#include <QToolButton>

namespace {
QToolButton *iconButton(const QString &asset, int size, QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // Without this a click on the bar could take the keyboard focus out of a text field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(size, size));
    if (!asset.isEmpty())
        button->setIcon(QIcon(SvgIcon::pixmap(asset, QSize(size, size), parent->devicePixelRatioF())));
    return button;
}
} // namespace

WindowTitleBar::WindowTitleBar(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WindowTitleBar"));
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(40);
    // One style sheet for the whole bar: it is on the way to the first frame,
    // and every sheet set on a widget of its own is parsed on its own.
    setStyleSheet(QStringLiteral("QLabel { color: white; } "
                                 "QToolButton { border: none; background: transparent; padding: 4px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 8, 4);
    row->setSpacing(4);

    auto *title = new QLabel(QStringLiteral("Tarnix v%1").arg(QLatin1String(BuildSettings::versionName)), this);
    title->setFont(StyleConstants::titleBarFont(14));
    row->addWidget(title);
    row->addStretch(1);

    m_minimize = iconButton(QStringLiteral("assets/images/minimize.svg"), 25, this);
    m_fullScreen = iconButton(QString(), 20, this); // its icon follows the window's state
    m_close = iconButton(QStringLiteral("assets/images/close.svg"), 25, this);
    row->addWidget(m_minimize);
    row->addWidget(m_fullScreen);
    row->addWidget(m_close);

    connect(m_minimize, &QToolButton::clicked, this, &WindowTitleBar::minimize);
    connect(m_fullScreen, &QToolButton::clicked, this, &WindowTitleBar::toggleFullScreen);
    connect(m_close, &QToolButton::clicked, this, [] { WindowService::instance().close(); });
    // The flag mirrors the window, however full screen was entered or left.
    connect(&WindowService::instance(), &WindowService::fullScreenChanged, this, [this](bool on) {
        m_fullScreenFlag = on;
        updateFullScreenIcon();
    });
    // The signal tells only of later changes, so the starting state is read once here.
    m_fullScreenFlag = WindowService::instance().isFullScreen();
    updateFullScreenIcon();
}

// Asks the service, not the flag, so a stale flag can't turn the request round. Flag and icon
// follow the requested state at once; the signal handler sets them again when the service reports
// a change.
void WindowTitleBar::toggleFullScreen() {
    const bool on = !WindowService::instance().isFullScreen();
    WindowService::instance().setFullScreen(on);
    m_fullScreenFlag = on;
    updateFullScreenIcon();
}

void WindowTitleBar::minimize() {
    // Goes through toggleFullScreen, not straight to the service, so flag and icon change along
    // with the window.
    if (WindowService::instance().isFullScreen())
        toggleFullScreen();
    WindowService::instance().minimize();
}

void WindowTitleBar::updateFullScreenIcon() {
    const QString asset = m_fullScreenFlag ? QStringLiteral("assets/images/fullscreen_exit.svg")
                                           : QStringLiteral("assets/images/fullscreen.svg");
    m_fullScreen->setIcon(QIcon(SvgIcon::pixmap(asset, QSize(20, 20), devicePixelRatioF())));
    // An icon made from a pixmap keeps no path, so the property is what names the icon now shown.
    m_fullScreen->setProperty("fullScreenIcon", asset);
}

void WindowTitleBar::mouseDoubleClickEvent(QMouseEvent *event) {
    const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // The second click's own press has already moved the first one's time into m_previousPress;
    // zero means there was none. Testing >= first keeps the unsigned subtraction from wrapping.
    // With a 400 ms interval, presses at 1000 and 1250 pass (250), while 1000 and 1500 don't.
    const bool bothOnTheBar = m_previousPress != 0 && event->timestamp() >= m_previousPress &&
                              event->timestamp() - m_previousPress <= interval;
    if (event->button() == Qt::LeftButton && bothOnTheBar) {
        m_previousPress = 0; // a third click starts a new pair
        WindowService::instance().toggleMaximized();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void WindowTitleBar::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        // The older time must move over before the new one replaces it, or a single press would
        // count as both clicks.
        m_previousPress = m_lastPress;
        m_lastPress = event->timestamp();
        m_pressed = true;
        // Cleared here as well as on release, so a release that never reaches the bar doesn't
        // block the next drag.
        m_dragStarted = false;
        m_pressAt = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void WindowTitleBar::mouseMoveEvent(QMouseEvent *event) {
    // The distance is the x and y travel added up: with a start distance of 10, a move of 6 across
    // and 4 down is enough. m_dragStarted keeps startDrag to one call per press.
    if (m_pressed && !m_dragStarted && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragStarted = true;
        WindowService::instance().startDrag();
    }
    QWidget::mouseMoveEvent(event);
}

void WindowTitleBar::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        m_pressed = m_dragStarted = false;
    QWidget::mouseReleaseEvent(event);
}

#include "moc_window_title_bar.cpp"

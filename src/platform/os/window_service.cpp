/*
 * Prepares the program's one window and carries out the window operations on it. setUp has to run
 * first, since it stores the window in m_window; before that, and once the window is destroyed,
 * the operations do nothing and isFullScreen answers false. State changes come back through the
 * event filter that setUp installs, which reports them as fullScreenChanged.
 */
#include "window_service.h"

#include "platform/os/window_resize_grips.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>

WindowService &WindowService::instance() {
    static WindowService service;
    return service;
}

QSize WindowService::minimumSize() {
    const int width = 1266;
    // 1266 * 9 / 16 is 712.125, so the minimum is 1266 x 712.
    return {width, static_cast<int>(std::lround(width * 9.0 / 16.0))};
}

QScreen *WindowService::screenUnderPointer() {
    if (QScreen *screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

void WindowService::setUp(QWidget *window) {
    m_window = window;
    window->setMinimumSize(minimumSize());
    window->resize(initialSize());
    // Changing window flags hides a widget that is already visible, so they are set before show().
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    window->setAttribute(Qt::WA_StyledBackground, true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(0xFF010102u));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->installEventFilter(this);
    new WindowResizeGrips(window);
    if (QScreen *screen = screenUnderPointer()) {
        const QRect frame = initialFrame(screen->availableGeometry());
        window->resize(frame.size());
        window->move(frame.topLeft());
    }
    window->show();
    window->activateWindow();
    window->raise();
}

QRect WindowService::initialFrame(const QRect &available) {
    // The minimum is applied last and wins over the screen: an area of 1280 x 680 bounds the size
    // to 1280 x 680, then the minimum raises it to 1280 x 712.
    QRect frame(QPoint(), initialSize().boundedTo(available.size()).expandedTo(minimumSize()));
    frame.moveCenter(available.center());
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    // Left and top are corrected last so they win when the frame is larger than the area; the
    // excess then hangs over the right or bottom edge.
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    return frame;
}

void WindowService::toggleMaximized() {
    if (!m_window || m_window->isFullScreen())
        return;
    if (m_window->isMaximized())
        m_window->showNormal();
    else
        m_window->showMaximized();
}

void WindowService::startResize(Qt::Edges edges) {
    if (m_window && m_window->windowHandle() && !m_window->isMaximized() && !m_window->isFullScreen())
        m_window->windowHandle()->startSystemResize(edges);
}

bool WindowService::isFullScreen() const { return m_window && m_window->isFullScreen(); }

void WindowService::setFullScreen(bool on) {
    // Without the equality test, switching full screen off would also restore a window that is
    // merely maximised.
    if (!m_window || on == m_window->isFullScreen())
        return;
    if (on)
        m_window->showFullScreen();
    else
        m_window->showNormal();
}

void WindowService::minimize() {
    if (m_window)
        m_window->showMinimized();
}

void WindowService::close() {
    if (m_window)
        m_window->close();
}

void WindowService::startDrag() {
    if (m_window && m_window->windowHandle())
        m_window->windowHandle()->startSystemMove();
}

bool WindowService::eventFilter(QObject *watched, QEvent *event) {
    // Maximising and minimising arrive here too, so listeners can receive the same value twice in
    // a row.
    if (watched == m_window && event->type() == QEvent::WindowStateChange)
        emit fullScreenChanged(m_window->isFullScreen());
    return QObject::eventFilter(watched, event);
}

#include "moc_window_service.cpp"

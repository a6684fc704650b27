#include "window_service.h"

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
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    window->setAttribute(Qt::WA_StyledBackground, true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(0xFF010102u));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->installEventFilter(this);
    if (QScreen *screen = screenUnderPointer()) {
        const QRect area = screen->availableGeometry();
        QRect frame(QPoint(), initialSize());
        frame.moveCenter(area.center());
        window->move(frame.topLeft());
    }
    window->show();
    window->activateWindow();
    window->raise();
}

bool WindowService::isFullScreen() const { return m_window && m_window->isFullScreen(); }

void WindowService::setFullScreen(bool on) {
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
    if (watched == m_window && event->type() == QEvent::WindowStateChange)
        emit fullScreenChanged(m_window->isFullScreen());
    return QObject::eventFilter(watched, event);
}

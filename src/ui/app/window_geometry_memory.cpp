/*
 * Keeps the window's geometry in the local store and puts it back at the next run. restore reads
 * the record, fits it into a current screen and only then starts listening to the window through
 * an event filter. From there each move, resize or state change restarts a short timer, and save
 * writes the record when it runs out or when the window closes first.
 */
#include "ui/app/window_geometry_memory.h"

#include "core/store/local_storage_core.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

WindowGeometryMemory::WindowGeometryMemory(QWidget *window, QObject *parent) : QObject(parent), _window(window) {
    // Moving and resizing send many events: one save when they settle.
    _saveTimer.setSingleShot(true);
    _saveTimer.setInterval(400);
    connect(&_saveTimer, &QTimer::timeout, this, &WindowGeometryMemory::save);
}

// The lower bounds are capped at the available size because std::clamp needs its low limit not to
// exceed its high one. For example, 1200x900 at (1800, 100) with a minimum of 800x600, fitted into
// 1366x728 at (0, 0), becomes 1200x728 at (166, 0).
QRect WindowGeometryMemory::fitted(const QRect &saved, const QRect &available, const QSize &minimum) {
    const int width = std::clamp(saved.width(), std::min(minimum.width(), available.width()), available.width());
    const int height = std::clamp(saved.height(), std::min(minimum.height(), available.height()), available.height());
    const int x = std::clamp(saved.x(), available.left(), available.left() + available.width() - width);
    const int y = std::clamp(saved.y(), available.top(), available.top() + available.height() - height);
    return {x, y, width, height};
}

QCoro::Task<void> WindowGeometryMemory::restore() {
    // This object or the window may be destroyed while the read is suspended, so both are checked
    // before any member is used again.
    QPointer<WindowGeometryMemory> self(this);
    nlohmann::ordered_json saved;
    try {
        saved = co_await LocalStorageCore().read(storeKey);
    } catch (const std::exception &) {
        // A failed read is treated like a missing record: the window keeps its geometry, and
        // following still starts below.
        saved = nullptr;
    }
    if (!self || !_window)
        co_return;
    if (saved.is_object() && saved.value("w", 0) > 0 && saved.value("h", 0) > 0) {
        const QRect frame(saved.value("x", 0), saved.value("y", 0), saved.value("w", 0), saved.value("h", 0));
        // The frame's centre picks the screen; when no screen contains that point, the primary one
        // takes the window.
        QScreen *screen = QGuiApplication::screenAt(frame.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            _window->setGeometry(fitted(frame, screen->availableGeometry(), _window->minimumSize()));
            if (saved.value("maximized", false))
                _window->showMaximized();
        }
    }
    // Following starts only after the read, so changes made while it was pending cannot overwrite
    // the stored record.
    _following = true;
    _window->installEventFilter(this);
}

bool WindowGeometryMemory::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _window && _following &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
        _saveTimer.start();
    // A save still waiting on the timer is written at once, as the timer might not get to fire
    // after the window closes.
    if (watched == _window && event->type() == QEvent::Close && _saveTimer.isActive()) {
        _saveTimer.stop();
        save();
    }
    return QObject::eventFilter(watched, event);
}

void WindowGeometryMemory::save() {
    // Leaves the previous record in place, so the last ordinary or maximised geometry survives
    // these states.
    if (!_window || _window->isFullScreen() || _window->isMinimized())
        return;
    const bool maximized = _window->isMaximized();
    // A maximised window stores its normal frame, so that leaving the maximised state in the next
    // run gives back the former size.
    const QRect frame = maximized ? _window->normalGeometry() : _window->geometry();
    nlohmann::ordered_json value = {{"x", frame.x()},     {"y", frame.y()},         {"w", frame.width()},
                                    {"h", frame.height()}, {"maximized", maximized}};
    LocalStorageCore().save(storeKey, std::move(value));
}

#include "moc_window_geometry_memory.cpp"

#include "ui/navigation/intent_guard.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>

namespace {
QPointer<IntentGuard> &current() {
    static QPointer<IntentGuard> guard;
    return guard;
}
// Watching from the application's first event on: a guard made at the first
// action would miss the click of that action.
void installGuard() { IntentGuard::instance(); }
} // namespace
Q_COREAPP_STARTUP_FUNCTION(installGuard)

IntentGuard &IntentGuard::instance() {
    if (!current())
        current() = new IntentGuard;
    return *current();
}

// Owned by the application object, whose events it watches.
IntentGuard::IntentGuard() : QObject(QCoreApplication::instance()) {
    _clickEnd.setSingleShot(true);
    _clickEnd.setInterval(80);
    connect(&_clickEnd, &QTimer::timeout, this, [this] { _inClick = false; });
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool IntentGuard::accept() { return instance().acceptNow(); }

bool IntentGuard::acceptNow() {
    if (!_inClick)
        return true;
    const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // The same click (nested actions) or a later, separate one: accepted.
    if (_accepted && _clickStamp > _acceptedStamp && _clickStamp - _acceptedStamp < interval)
        return false;
    _accepted = true;
    _acceptedStamp = _clickStamp;
    return true;
}

bool IntentGuard::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Each click reaches the window first and its widget after: the
        // stamp is the same for both, so recording it twice is harmless.
        _clickStamp = static_cast<QMouseEvent *>(event)->timestamp();
        _inClick = true;
        // What a click starts may run a moment later (a step posted to the
        // event loop, an answer from the loopback service): it still counts
        // as that click's.
        _clickEnd.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_intent_guard.cpp"

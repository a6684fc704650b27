/*
 * Keeps a stack of screens and shows the last one. m_entries holds the order and m_layout the
 * widgets, and the two must change together, which push() and dropTop() see to. Every change asks
 * IntentGuard first; replacing and restarting are built from dropTop() and push(). showTop() ends
 * each change by switching the visible screen and emitting routeChanged.
 */
#include "route_navigator.h"
#include "ui/navigation/intent_guard.h"

#include "route_table.h"

#include <QStackedLayout>

RouteNavigator::RouteNavigator(QWidget *parent) : QWidget(parent), m_layout(new QStackedLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
}

RouteNavigator *RouteNavigator::of(const QWidget *widget) {
    // The search starts at the parent, so a navigator passed in finds an enclosing one, not
    // itself.
    for (QObject *node = widget ? widget->parent() : nullptr; node; node = node->parent()) {
        if (auto *navigator = qobject_cast<RouteNavigator *>(node))
            return navigator;
    }
    return nullptr;
}

void RouteNavigator::push(const QString &name, const QVariantMap &arguments) {
    if (!IntentGuard::accept())
        return; // the second half of a double click
    RouteSettings settings{name, arguments};
    QWidget *screen = generateRoute(settings);
    m_layout->addWidget(screen);
    // The settings are moved only now, after generateRoute() has read them.
    m_entries.push_back({std::move(settings), screen});
    showTop();
}

void RouteNavigator::pushReplacement(const QString &name, const QVariantMap &arguments) {
    if (!IntentGuard::accept())
        return; // checked before the current screen goes
    // On an empty stack this is a plain push. The guard is asked again inside push() and agrees,
    // because nested actions carry the same click stamp.
    if (!m_entries.empty())
        dropTop();
    push(name, arguments);
}

bool RouteNavigator::replaceIfCurrent(const QWidget *screen, const QString &name, const QVariantMap &arguments) {
    // A late request from a screen that has since been covered or replaced changes nothing.
    if (m_entries.empty() || m_entries.back().screen != screen)
        return false;
    pushReplacement(name, arguments);
    return true;
}

bool RouteNavigator::restartWith(const QWidget *screen, const QString &name, const QVariantMap &arguments) {
    // The guard comes last because accept() records the action; a request that fails the other
    // tests must not use up the click.
    if (m_entries.empty() || m_entries.back().screen != screen || !IntentGuard::accept())
        return false;
    // A stack of A, B, C shrinks to A, which pushReplacement() then swaps for the new route.
    // dropTop() emits nothing, so listeners hear of one change only.
    while (m_entries.size() > 1)
        dropTop();
    pushReplacement(name, arguments);
    return true;
}

bool RouteNavigator::pop() {
    // The bottom route is never popped, so the view is not left empty.
    if (m_entries.size() <= 1 || !IntentGuard::accept())
        return false;
    dropTop();
    showTop();
    return true;
}

// The screen goes later: the caller may be that screen, still on the stack.
void RouteNavigator::dropTop() {
    // Copied, since pop_back() destroys the stored entry. Hiding the screen keeps it from showing
    // until the event loop deletes it.
    Entry old = m_entries.back();
    m_entries.pop_back();
    if (old.screen) {
        m_layout->removeWidget(old.screen);
        old.screen->hide();
        old.screen->deleteLater();
    }
}

QString RouteNavigator::currentName() const { return m_entries.empty() ? QString() : m_entries.back().settings.name; }

// Null for an empty stack, and also when the top screen was deleted elsewhere, as QPointer clears
// itself.
QWidget *RouteNavigator::currentScreen() const { return m_entries.empty() ? nullptr : m_entries.back().screen.data(); }

QStringList RouteNavigator::names() const {
    QStringList list;
    for (const Entry &entry : m_entries)
        list << entry.settings.name;
    return list;
}

// Runs after m_entries is updated, so a listener of routeChanged can already read the new stack.
void RouteNavigator::showTop() {
    if (QWidget *top = currentScreen()) {
        m_layout->setCurrentWidget(top);
        top->setFocus();
    }
    emit routeChanged(currentName());
}

#include "moc_route_navigator.cpp"
